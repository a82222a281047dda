/*
 * Runs the talent choice from deal to close. Show fetches an offer, freezes time, resets the
 * controls and deals; a card's click arrives through the subscriptions made in Awake and goes to
 * OnCardClick, which records the pick and starts the animation whose completion calls Close. The
 * cards, the buttons and the layout group are reused between openings, so whatever the animation
 * changes has to be undone by the next Show. An empty card list switches off the freezing and
 * dealing paths throughout.
 */
#include "boosters/talents/SelectTalentPanel.h"

#include <string>
#include <utility>

#include "analytics/AnalyticsManager.h"
#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentCardViewerUI.h"
#include "boosters/talents/TalentsManager.h"
#include "flow/GamePlayManager.h"
#include "flow/TimeManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/LevelData.h"
#include "game_data/LevelsDataController.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"

namespace Boosters::Talents::UI {

namespace {
// Show sets the scale back to 1 before the card is dealt again.
constexpr float ChosenCardScale = 1.1f;
}

void SelectTalentPanel::Describe(Platform::TypeBuilder<SelectTalentPanel>& t) {
    t.Field("allTalentViewerUI", &SelectTalentPanel::allTalentViewerUI);
    t.Field("changeButton", &SelectTalentPanel::changeButton);
    t.Field("changeButtonDisableBgImage", &SelectTalentPanel::changeButtonDisableBgImage);
    t.Field("upgradeButton", &SelectTalentPanel::upgradeButton);
    t.Field("upgradeButtonDisableBgImage", &SelectTalentPanel::upgradeButtonDisableBgImage);
    t.Field("nowLevelText", &SelectTalentPanel::nowLevelText);
    t.Field("priceChangeTalentText", &SelectTalentPanel::priceChangeTalentText);
    t.Field("priceChangeTalent", &SelectTalentPanel::priceChangeTalent);
    t.Field("durationSelectAnimation", &SelectTalentPanel::durationSelectAnimation);
    t.Field("midleTargetMovePos", &SelectTalentPanel::midleTargetMovePos);
    t.Field("layoutGroupTalentCards", &SelectTalentPanel::layoutGroupTalentCards);
    t.Operation("Show", &SelectTalentPanel::Show);
    t.Operation("Close", &SelectTalentPanel::Close);
    t.Operation("ChangeButton", &SelectTalentPanel::ChangeButton);
}

// The cards are subscribed to when the panel wakes, which its first Show does: the panel starts
// hidden, and a panel object that never opened has nothing to hear.
void SelectTalentPanel::Awake() {
    // Both ends are accepted, and a value outside is replaced rather than clamped: 3.5 becomes
    // 0.5, not 3.
    if (durationSelectAnimation < 0.0f || durationSelectAnimation > 3.0f) {
        Platform::Log::Warning(
            "SelectTalentPanel '{}': durationSelectAnimation {} is outside 0..3; using 0.5",
            gameObject().Name(), durationSelectAnimation);
        durationSelectAnimation = 0.5f;
    }
    for (const auto& card : allTalentViewerUI) {
        if (TalentCardViewerUI* live = card.Get()) {
            // The handler keeps raw pointers to the panel and the card, so it must not outlive
            // either. The id is stored beside a reference to the card so that OnDestroy can remove
            // the handler.
            const Platform::SubscriptionId id =
                live->OnClick.Subscribe([this, live](Talent& talent) { OnCardClick(*live, talent); });
            cardSubscriptions.emplace_back(live, id);
        }
    }
    if (Platform::Text* price = priceChangeTalentText.Get())
        price->SetText(std::to_string(priceChangeTalent));
}

void SelectTalentPanel::OnEnable() {
    // The flag keeps the panel to one subscription at a time; a second one would overwrite the
    // stored id and leave the first impossible to remove.
    if (!HasCards() || timeScaleSubscribed)
        return;
    // Setting the scale to 0 may raise this same event again; the test for a nonzero scale lets
    // that nested call end at once instead of recursing.
    timeScaleSubscription = TimeManager::OnChangeTimeScale.Subscribe([](float scale) {
        // The game stays frozen while the offer is open.
        if (scale != 0.0f)
            TimeManager::SetTimeScale(0);
    });
    timeScaleSubscribed = true;
}

void SelectTalentPanel::OnDisable() {
    if (timeScaleSubscribed)
        TimeManager::OnChangeTimeScale.Unsubscribe(timeScaleSubscription);
    timeScaleSubscribed = false;
}

void SelectTalentPanel::OnDestroy() {
    // A card may be gone before the panel; its reference then yields null and there is nothing
    // left to unsubscribe from.
    for (const auto& [card, id] : cardSubscriptions)
        if (TalentCardViewerUI* live = card.Get())
            live->OnClick.Unsubscribe(id);
    cardSubscriptions.clear();
    // The sequence's completion callback captures this panel, so it must not fire after the panel
    // is destroyed.
    selectTalentSequence.Kill();
}

void SelectTalentPanel::Show() {
    if (!HasCards()) {
        gameObject().SetActive(true);
        return;
    }
    // The offer is fetched before anything is changed, so the early return below leaves the time
    // scale and the panel's visibility as they were.
    TalentsManager* manager = TalentsManager::Instance();
    std::vector<Talent*> offer = manager != nullptr
                                     ? manager->GetRandomTalents(static_cast<int>(allTalentViewerUI.size()))
                                     : std::vector<Talent*>{};
    if (offer.empty()) {
        Platform::Log::Warning(
            "SelectTalentPanel '{}': no talent to offer{}; the panel stays closed and the "
            "level's talent stays owed",
            gameObject().Name(), manager == nullptr ? " (no TalentsManager)" : "");
        return;
    }
    // Directly, not through the time utility: the panel answers the utility's notification itself.
    engine().time().timeScale = 0.0f;
    gameObject().SetActive(true);
    SetButtonEnabled(upgradeButton.Get(), upgradeButtonDisableBgImage.Get(), true);
    SetButtonEnabled(changeButton.Get(), changeButtonDisableBgImage.Get(), true);
    if (Platform::Text* level = nowLevelText.Get())
        level->SetText("Level " + std::to_string(CurrentLevel()));
    // The choice animation switches the layout group off and moves a card out of the row;
    // switching it on again lets the group place the cards once more.
    if (Platform::HorizontalLayoutGroup* layout = layoutGroupTalentCards.Get())
        layout->SetEnabled(true);
    // Undoes the previous choice on each card: clicks allowed again, effect stopped, scale back to
    // 1. The cards that were hidden are shown again by Deal.
    for (const auto& card : allTalentViewerUI) {
        TalentCardViewerUI* live = card.Get();
        if (live == nullptr)
            continue;
        if (Platform::Button* button = live->Button())
            button->SetInteractable(true);
        if (Platform::ParticleEffect* effect = live->SelectEffect())
            effect->Stop();
        live->transform().SetLocalScale(glm::vec3(1.0f));
    }
    Deal(std::move(offer));
}

void SelectTalentPanel::Deal(std::vector<Talent*> offer) {
    nowTalents = std::move(offer);
    for (std::size_t i = 0; i < allTalentViewerUI.size(); ++i) {
        TalentCardViewerUI* card = allTalentViewerUI[i].Get();
        // Card i shows talent i. With three cards and two talents, index 2 is skipped, which keeps
        // the read inside the offer; an unset card leaves its talent in the list but undisplayed.
        if (card == nullptr || i >= nowTalents.size())
            continue;
        card->Init(*nowTalents[i]);
        card->gameObject().SetActive(true);
    }
}

void SelectTalentPanel::ChangeButton() {
    if (!HasCards())
        return;
    TalentsManager* manager = TalentsManager::Instance();
    std::vector<Talent*> offer = manager != nullptr
                                     ? manager->GetRandomTalents(static_cast<int>(allTalentViewerUI.size()))
                                     : std::vector<Talent*>{};
    // An empty result keeps the current cards and talents in place. The re-deal still counts as
    // used, since the button is disabled and the event sent either way.
    if (!offer.empty())
        Deal(std::move(offer));
    SetButtonEnabled(changeButton.Get(), changeButtonDisableBgImage.Get(), false);
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->ChangeTalaentsListForAdEvent(CurrentLevel());
}

void SelectTalentPanel::OnCardClick(TalentCardViewerUI& card, Talent& talent) {
    // Read once, so that the saved record and the analytics event name the same level whatever the
    // calls in between do.
    const int level = CurrentLevel();
    GameDataManager::GetLevelsDataController().UpdateLevelsData(
        LevelData{"Level " + std::to_string(level), true});
    if (TalentsManager* manager = TalentsManager::Instance())
        manager->AddTalentToPlayer(talent);
    // Disabled before the animation starts, so that a re-deal cannot swap the talents while the
    // chosen card is moving.
    SetButtonEnabled(upgradeButton.Get(), upgradeButtonDisableBgImage.Get(), false);
    SetButtonEnabled(changeButton.Get(), changeButtonDisableBgImage.Get(), false);
    PlayChoiceAnimation(&card);
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SelectTalentEvent(level, talent.NameTalent());
}

void SelectTalentPanel::PlayChoiceAnimation(TalentCardViewerUI* chosen) {
    if (chosen == nullptr)
        return;
    // A sequence still running would otherwise reach its own completion and close the panel in the
    // middle of the new one.
    selectTalentSequence.Kill();
    // An active layout group would keep placing the card in the row, against the move below.
    if (Platform::HorizontalLayoutGroup* layout = layoutGroupTalentCards.Get())
        layout->SetEnabled(false);
    // The growth is appended and the move inserted at time 0, so they run side by side; the
    // interval then follows. With a duration of 0.5 the card takes 0.5 s, the wait is 0.5 + 1.0 =
    // 1.5 s, and the panel closes after 2 s.
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    for (const auto& card : allTalentViewerUI) {
        TalentCardViewerUI* live = card.Get();
        if (live == nullptr)
            continue;
        if (Platform::Button* button = live->Button())
            button->SetInteractable(false);
        // The other cards are hidden at once and add nothing to the sequence.
        if (live != chosen) {
            live->gameObject().SetActive(false);
            continue;
        }
        if (Platform::ParticleEffect* effect = live->SelectEffect())
            effect->Play();
        sequence.Append(
            Platform::Tweens::DOScale(live->transform(), ChosenCardScale, durationSelectAnimation));
        // Without a target object the card moves to where it already is, so it just grows in
        // place.
        const glm::vec3 middle =
            midleTargetMovePos ? midleTargetMovePos->transform().Position() : live->transform().Position();
        sequence.Insert(0, Platform::Tweens::DOMove(live->transform(), middle, durationSelectAnimation));
    }
    // The game is frozen: the choice plays on unscaled time.
    sequence.AppendInterval(durationSelectAnimation + 1.0f).SetUpdate(true).OnComplete([this] { Close(); });
    selectTalentSequence = sequence;
}

void SelectTalentPanel::Close() {
    gameObject().SetActive(false);
    if (HasCards())  // a panel without cards never froze the game
        engine().time().timeScale = 1.0f;
}

void SelectTalentPanel::SetButtonEnabled(Platform::Button* button, Platform::GameObject* disabledOverlay,
                                         bool enabled) {
    // Button and overlay are checked separately, so a layout may supply either one alone; the
    // overlay shows exactly when the button is disabled.
    if (button != nullptr)
        button->SetInteractable(enabled);
    if (disabledOverlay != nullptr)
        disabledOverlay->SetActive(!enabled);
}

// Prefers the running game's level; without a game manager it takes the saved number, or 1 when
// none is stored.
int SelectTalentPanel::CurrentLevel() {
    if (const GamePlayManager* game = GamePlayManager::Instance())
        return game->GetCurrLevel();
    return GameDataManager::GetInt(SaveKeys::LevelNo, 1);
}

GA_REGISTER_COMPONENT(SelectTalentPanel)

}  // namespace Boosters::Talents::UI
