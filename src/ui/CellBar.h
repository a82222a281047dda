#pragma once
// A stat bar drawn as a row of cells (the upgrade screens show a firearm's level this way): the first
// n cells show the fill sprite, the rest the empty one.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "ui/Bar_Base.h"

namespace Platform {
class Image;
}

namespace UI {

class CellBar : public Bars::Bar_Base {
    GA_COMPONENT(CellBar, Bars::Bar_Base)
public:
    static void Describe(Platform::TypeBuilder<CellBar>& t);

    /// Cells at index < countFillCell filled, the others empty; more than there are cells fills all,
    /// a count of 0 or less empties all.
    void Fill(int countFillCell);
    /// Every cell filled.
    void FullFill();

    /// Tests and screens that build a bar in code.
    void SetCells(std::vector<Platform::Ref<Platform::Image>> cells) { cellsImages = std::move(cells); }
    void SetSprites(std::string fill, std::string empty);

private:
    std::vector<Platform::Ref<Platform::Image>> cellsImages;
    std::string fillSprite;
    std::string emptySprite;
};

}  // namespace UI
