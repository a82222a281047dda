/*
 * Draws a stat as a row of images by giving the first n cells one sprite and the others another;
 * the sprites are read when a fill runs, so SetSprites alone repaints nothing.
 */
#include "ui/CellBar.h"

#include <utility>

#include "platform/ui/Image.h"

namespace UI {

void CellBar::Describe(Platform::TypeBuilder<CellBar>& t) {
    t.Field("cellsImages", &CellBar::cellsImages);
    t.Field("fillSprite", &CellBar::fillSprite);
    t.Field("emptySprite", &CellBar::emptySprite);
    t.Operation("Fill", &CellBar::Fill);
    t.Operation("FullFill", &CellBar::FullFill);
}

void CellBar::SetSprites(std::string fill, std::string empty) {
    fillSprite = std::move(fill);
    emptySprite = std::move(empty);
}

void CellBar::Fill(int countFillCell) {
    // The cast keeps the comparison signed: as an unsigned number, a count of -1 would be huge and
    // fill the bar.
    if (countFillCell > static_cast<int>(cellsImages.size())) {
        FullFill();
        return;
    }
    // With 5 cells and a count of 3, indexes 0 to 2 get the fill sprite, 3 and 4 the empty one.
    for (std::size_t i = 0; i < cellsImages.size(); ++i) {
        if (Platform::Image* cell = cellsImages[i].Get())
            cell->SetSprite(static_cast<int>(i) < countFillCell ? fillSprite : emptySprite);
    }
}

void CellBar::FullFill() {
    for (const auto& entry : cellsImages) {
        if (Platform::Image* cell = entry.Get())
            cell->SetSprite(fillSprite);
    }
}

GA_REGISTER_COMPONENT(CellBar)

}  // namespace UI
