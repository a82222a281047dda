/*
 * Runs the revive offer as a race between a countdown routine and a button press that leads to an
 * ad. Show starts the countdown and decides once whether the button can be pressed. If the count
 * runs out, StartTimer goes to GiveUp; if the button is pressed, the outcome is left to
 * OnReviveAdResult.
 */
#include "ui/RevivePanel.h"

#include <string>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "flow/CoroutineObject.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace UI {

void RevivePanel::Describe(Platform::TypeBuilder<RevivePanel>& t) {
    t.Field("duration", &RevivePanel::duration);
    t.Field("timerText", &RevivePanel::timerText);
    t.Field("reviveButton", &RevivePanel::reviveButton);
    t.Operation("Show", &RevivePanel::Show);
    t.Operation("Close", &RevivePanel::Close);
    t.Operation("ReviveButton", &RevivePanel::ReviveButton);
}

// The routine object is built here and not in Show, so Show and ReviveButton can use it without a
// null check.
RevivePanel::RevivePanel()
    : startTimerRoutine(
          std::make_unique<CoroutineHandler::CoroutineObject<>>(*this, [this] { return StartTimer(); })) {}

// Defaulted here because the header only forward-declares CoroutineObject, and unique_ptr needs
// the whole type to delete it.
RevivePanel::~RevivePanel() = default;

void RevivePanel::Show() {
    gameObject().SetActive(true);
    startTimerRoutine->Start();
    if (Platform::Button* button = reviveButton.Get()) {
        const Ads::AdsManager* ads = Ads::AdsManager::Instance();
        // Readiness is read once: an ad that finishes loading during the countdown does not enable
        // the button.
        button->SetInteractable(ads != nullptr && ads->IsAdReady(Ads::AdType::ReviveAd));
    }
}

void RevivePanel::Close() {
    gameObject().SetActive(false);
}

int RevivePanel::Duration() const {
    // Clamps the designer's value: 0 becomes 1 and 90 becomes 60, each with a warning, while 5
    // passes unchanged.
    if (duration < kMinDuration || duration > kMaxDuration) {
        Platform::Log::Warning("RevivePanel.duration {} is outside {}..{}; using {}", duration, kMinDuration,
                               kMaxDuration, duration < kMinDuration ? kMinDuration : kMaxDuration);
        return duration < kMinDuration ? kMinDuration : kMaxDuration;
    }
    return duration;
}

Platform::Routine RevivePanel::StartTimer() {
    // With a duration of 5 the text shows 5, 4, 3, 2, 1 for a second each; 0 is never shown.
    for (int remaining = Duration(); remaining > 0; --remaining) {
        if (Platform::Text* text = timerText.Get())
            text->SetText(std::to_string(remaining));
        co_await Platform::WaitRealSeconds{1.0f};
    }
    GiveUp();
}

void RevivePanel::ReviveButton() {
    startTimerRoutine->Stop();
    Ads::AdsManager* ads = Ads::AdsManager::Instance();
    if (ads == nullptr) {
        Platform::Log::Warning("RevivePanel: no ads facade; the revive offer is lost");
        // A missing facade is turned into a Failed result, so it ends the offer by the same path
        // as an ad that failed.
        OnReviveAdResult(Ads::AdsResultData(Ads::AdsResult::Failed, "no ads facade"));
        return;
    }
    ads->ShowReviveAd([this](const Ads::AdsResultData& result) { OnReviveAdResult(result); });
}

void RevivePanel::OnReviveAdResult(const Ads::AdsResultData& result) {
    if (result.Result() != Ads::AdsResult::Completed) {
        GiveUp();
        return;
    }
    if (GamePlayManager* game = GamePlayManager::Instance())
        game->Revive();
    Close();
}

void RevivePanel::GiveUp() {
    // The flag goes first, so that the game-over step takes the defeat path instead of offering the
    // revive again.
    GameDataManager::GetGameSessionData().SetIsPlayerHasUseRevive(false);
    if (GamePlayManager* game = GamePlayManager::Instance())
        game->GameOver();
    Close();
}

GA_REGISTER_COMPONENT(RevivePanel)

}  // namespace UI
