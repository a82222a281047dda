#pragma once
// The talent offer at the start of a level that still owes one: the game stands frozen (time scale 0)
// while a row of random talent cards is shown; the player may re-deal once, for free, and taps a card.
// The chosen talent is recorded at once; the card then flies to the middle of the screen and grows on
// unscaled time, and the panel closes and lets time run again (scale 1).
//
// While the panel is open any other time scale set through the time utility is set back to 0.
// With nothing to offer (no talents manager or an empty catalogue) the panel does not open: the
// game never stands frozen with nothing to choose, and the level's talent stays owed.
//
// Until the first scene's layout gives the panel its cards, a panel without cards only shows and hides
// its object, without freezing the game (what the session controller and the bot rely on meanwhile).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Sequence.h"

namespace Platform {
class Button;
class GameObject;
class HorizontalLayoutGroup;
class Text;
class Transform;
}  // namespace Platform

namespace Boosters::Talents {
class Talent;
}

namespace Boosters::Talents::UI {

class TalentCardViewerUI;

class SelectTalentPanel : public Platform::Component {
    GA_COMPONENT(SelectTalentPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<SelectTalentPanel>& t);

    /// Freezes the game, opens the panel and deals one random talent per card. Nothing (a warning)
    /// when there is nothing to offer.
    void Show();
    /// Hides the panel and sets the time scale to 1 (a panel without cards only hides).
    void Close();
    /// Deals again (once: the change button is then disabled); charges nothing and shows no ad.
    void ChangeButton();

    /// The talents dealt, card by card.
    const std::vector<Talent*>& NowTalents() const { return nowTalents; }
    /// The choice animation is running.
    bool IsChoosing() const { return selectTalentSequence.IsActive(); }

    std::vector<Platform::Ref<TalentCardViewerUI>> allTalentViewerUI;
    Platform::Ref<Platform::Button> changeButton;
    Platform::Ref<Platform::GameObject> changeButtonDisableBgImage;
    Platform::Ref<Platform::Button> upgradeButton;
    Platform::Ref<Platform::GameObject> upgradeButtonDisableBgImage;
    Platform::Ref<Platform::Text> nowLevelText;
    Platform::Ref<Platform::Text> priceChangeTalentText;
    /// Shown on the change button; nothing is charged.
    int priceChangeTalent = 0;
    /// Seconds the chosen card takes to reach the middle, 0..3.
    float durationSelectAnimation = 0.5f;
    /// The point the chosen card flies to (its object's position).
    Platform::Ref<Platform::GameObject> midleTargetMovePos;
    Platform::Ref<Platform::HorizontalLayoutGroup> layoutGroupTalentCards;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool HasCards() const { return !allTalentViewerUI.empty(); }
    void Deal(std::vector<Talent*> offer);
    void OnCardClick(TalentCardViewerUI& card, Talent& talent);
    void PlayChoiceAnimation(TalentCardViewerUI* chosen);
    static void SetButtonEnabled(Platform::Button* button, Platform::GameObject* disabledOverlay,
                                 bool enabled);
    static int CurrentLevel();

    std::vector<Talent*> nowTalents;
    std::vector<std::pair<Platform::Ref<TalentCardViewerUI>, Platform::SubscriptionId>> cardSubscriptions;
    Platform::SubscriptionId timeScaleSubscription = 0;
    bool timeScaleSubscribed = false;
    Platform::Sequence selectTalentSequence;
};

}  // namespace Boosters::Talents::UI
