/*
 * Shows an owned talent as an icon and a level, from either its asset or its saved record. The
 * record form lets the base look the asset up and fills the widgets itself only when that lookup
 * finds nothing.
 */
#include "boosters/talents/TalentSmallCardViewerUI.h"

#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Boosters::Talents::UI {

void TalentSmallCardViewerUI::Describe(Platform::TypeBuilder<TalentSmallCardViewerUI>& t) {
    t.Field("iconImg", &TalentSmallCardViewerUI::iconImg);
    t.Field("levelText", &TalentSmallCardViewerUI::levelText);
    t.Field("neutralIcon", &TalentSmallCardViewerUI::neutralIcon);
}

void TalentSmallCardViewerUI::Init(Talent& shown) {
    TalentViewerUI_Base::Init(shown);
    if (Platform::Image* icon = iconImg.Get())
        icon->SetSprite(shown.Icon());
    if (Platform::Text* level = levelText.Get())
        level->SetText("Lvl " + std::to_string(shown.GetLevel()));
}

void TalentSmallCardViewerUI::Init(const TalentData& talentData) {
    // When the asset exists, the base calls the virtual Init(Talent&), which lands in the override
    // above and has already set both widgets on return.
    TalentViewerUI_Base::Init(talentData);
    // The base resets talent when the lookup fails, so this test also holds for a card that showed
    // another talent before.
    if (talent)
        return;
    // A talent taken in an earlier version of the game: the saved record still counts, so show it.
    if (Platform::Image* icon = iconImg.Get())
        icon->SetSprite(neutralIcon);
    if (Platform::Text* level = levelText.Get())
        level->SetText("Lvl " + std::to_string(talentData.Level));
}

GA_REGISTER_COMPONENT(TalentSmallCardViewerUI)

}  // namespace Boosters::Talents::UI
