/*
 * Fills the offer card from a talent asset and turns a tap on it into an OnClick event. Init
 * stores the talent through the base class before it writes the widgets, and SelectTalentButton
 * later reads that stored talent to know what to announce.
 */
#include "boosters/talents/TalentCardViewerUI.h"

#include <string>

#include "boosters/talents/Talent.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Boosters::Talents::UI {

void TalentCardViewerUI::Describe(Platform::TypeBuilder<TalentCardViewerUI>& t) {
    t.Field("titleTxt", &TalentCardViewerUI::titleTxt);
    t.Field("iconImg", &TalentCardViewerUI::iconImg);
    t.Field("descriptionText", &TalentCardViewerUI::descriptionText);
    t.Field("button", &TalentCardViewerUI::button);
    t.Field("levelText", &TalentCardViewerUI::levelText);
    t.Field("selectEffect", &TalentCardViewerUI::selectEffect);
    // The layout binds the button's click to this operation, so a rename here has to be matched
    // there.
    t.Operation("SelectTalentButton", &TalentCardViewerUI::SelectTalentButton);
}

void TalentCardViewerUI::Init(Talent& shown) {
    TalentViewerUI_Base::Init(shown);
    // Each widget reference is tested on its own, so a card laid out without a title or level
    // still fills the parts it has.
    if (Platform::Text* title = titleTxt.Get())
        title->SetText(shown.NameTalent());
    if (Platform::Image* icon = iconImg.Get())
        icon->SetSprite(shown.Icon());
    if (Platform::Text* description = descriptionText.Get())
        description->SetText(shown.ShortDescription());
    if (Platform::Text* level = levelText.Get())
        level->SetText("Lvl " + std::to_string(shown.GetNextLevel()));
}

// The card only announces the choice; recording the pick is left to whoever listens to OnClick.
void TalentCardViewerUI::SelectTalentButton() {
    if (Talent* shown = talent.Get())
        OnClick.Raise(*shown);
}

Platform::Button* TalentCardViewerUI::Button() const {
    return button.Get();
}

Platform::ParticleEffect* TalentCardViewerUI::SelectEffect() const {
    return selectEffect.Get();
}

GA_REGISTER_COMPONENT(TalentCardViewerUI)

}  // namespace Boosters::Talents::UI
