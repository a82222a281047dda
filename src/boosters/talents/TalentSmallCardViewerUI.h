#pragma once
// The small card of the owned-talents viewer: the talent's icon and its owned level.
#include <string>

#include "boosters/talents/TalentViewerUI_Base.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Boosters::Talents::UI {

class TalentSmallCardViewerUI : public TalentViewerUI_Base {
    GA_COMPONENT(TalentSmallCardViewerUI, TalentViewerUI_Base)
public:
    static void Describe(Platform::TypeBuilder<TalentSmallCardViewerUI>& t);

    /// Icon and "Lvl " + the owned level.
    void Init(Talent& talent) override;
    /// As the base; a record whose talent the catalogue no longer has shows `neutralIcon` and the
    /// record's own level.
    void Init(const TalentData& talentData) override;

    Platform::Ref<Platform::Image> iconImg;
    Platform::Ref<Platform::Text> levelText;
    /// Sprite of a card whose talent is unknown (empty: a plain picture).
    std::string neutralIcon;
};

}  // namespace Boosters::Talents::UI
