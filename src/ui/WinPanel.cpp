/*
 * Runs one opening of the win panel at a time. OnEnable clears the two request flags, copies the
 * session's coins into totalCoin and starts the first count; the counts, the texts and the ad
 * reward then work from that copy. Both count routines write totalCoinCount, so whoever starts one
 * stops the other first. DoubleCoin sets isDoubleCoinsRequested, which keeps later ad loads from
 * turning the button on again. EnableShareScreen has to run before the panel is disabled, because
 * OnDisable reads isShareScreenEnabled to decide whether the HUD comes back now.
 */
#include "ui/WinPanel.h"

#include <cmath>
#include <sstream>
#include <string>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/RateItPanel.h"
#include "ui/RuntimePanel.h"

namespace {

void SetText(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    if (Platform::Text* label = text.Get())
        label->SetText(value);
}

void SetText(const Platform::Ref<Platform::Text>& text, int value) {
    SetText(text, std::to_string(value));
}

// A multiplier as a number: 1 as "1", 1.5 as "1.5".
std::string NumberText(float value) {
    // A stream drops trailing zeros, where std::to_string would turn 1.5 into "1.500000".
    std::ostringstream out;
    out << value;
    return out.str();
}

// Coins shown `elapsed` seconds into a count of `duration` seconds from `from` up by `difference`.
int CountStep(float elapsed, float duration, int difference, int from) {
    // Fractions are cut, not rounded: 0.25 s into a 1 s count from 100 up by 50 is 112.5 and shows
    // 112. A duration of 0 is never divided by, since the callers' loops do not run then.
    return static_cast<int>(
        std::trunc(elapsed / duration * static_cast<float>(difference) + static_cast<float>(from)));
}

}  // namespace

void WinPanel::Describe(Platform::TypeBuilder<WinPanel>& t) {
    t.Field("gamePlayManager", &WinPanel::gamePlayManager);
    t.Field("runtimePanel", &WinPanel::runtimePanel);
    t.Field("collectedCoinCount", &WinPanel::collectedCoinCount);
    t.Field("totalCoinCount", &WinPanel::totalCoinCount);
    t.Field("levelCompletedText", &WinPanel::levelCompletedText);
    t.Field("multiplierText", &WinPanel::multiplierText);
    t.Field("_2XCoinText", &WinPanel::_2XCoinText);
    t.Field("collectedCoinCountDuration", &WinPanel::collectedCoinCountDuration);
    t.Field("multiplierCoinCountDuration", &WinPanel::multiplierCoinCountDuration);
    t.Field("winSoundDelay", &WinPanel::winSoundDelay);
    t.Field("winSound", &WinPanel::winSound);
    t.Field("coinSound", &WinPanel::coinSound);
    t.Field("titleStarEffect", &WinPanel::titleStarEffect);
    t.Field("coinsEffect", &WinPanel::coinsEffect);
    t.Field("rateItPanel", &WinPanel::rateItPanel);
    t.Field("getDoubleCoinsButton", &WinPanel::getDoubleCoinsButton);
    t.Field("commingSoonScreen", &WinPanel::commingSoonScreen);
    t.Operation("DoubleCoin", &WinPanel::DoubleCoin);
    t.Operation("EnableShareScreen", &WinPanel::EnableShareScreen);
    t.Operation("CountMultiplierTotalCoin", &WinPanel::CountMultiplierTotalCoin);
}

Ads::BaseRewardAd* WinPanel::DoubleCoinsAd() {
    Ads::AdsManager* ads = Ads::AdsManager::Instance();
    if (ads == nullptr || ads->AdMobManager() == nullptr)
        return nullptr;
    return ads->AdMobManager()->RewardDoubleOnLevelCompletedAd();
}

void WinPanel::Start() {
    if (Ads::BaseRewardAd* ad = DoubleCoinsAd()) {
        // The ad is remembered because the subscription id belongs to this very object; OnDestroy
        // unsubscribes from it without asking the ads manager again, which may be gone by then.
        listenedAd = ad;
        adLoadedSubscription = ad->OnAdLoaded.Subscribe([this] { OnDoubleCoinsAdLoaded(); });
    }
}

void WinPanel::OnDestroy() {
    if (Ads::BaseRewardAd* ad = listenedAd.Get())
        ad->OnAdLoaded.Unsubscribe(adLoadedSubscription);
    listenedAd.Reset();
}

void WinPanel::OnEnable() {
    isShareScreenEnabled = false;
    isDoubleCoinsRequested = false;
    if (RuntimePanel* hud = runtimePanel.Get()) {
        hud->Close();
        hud->ResetRuntimePanel();
    }

    // Copied once per opening, so the amount shown and the amount paid stay the same even if the
    // session data changes while the panel is open.
    totalCoin = GameDataManager::GetGameSessionData().LevelSessionData().CountGetCoins();
    coinMultiplierLevel = 1;
    SetText(multiplierText, "x" + NumberText(coinMultiplierLevel));
    // The level number has already moved on to the next level: the one won is one before it.
    const GamePlayManager* game = gamePlayManager.Get();
    if (game == nullptr)
        game = GamePlayManager::Instance();
    // With the counter at 6 the text shows 5; without a session controller it shows 0.
    SetText(levelCompletedText, game != nullptr ? game->GetCurrLevel() - 1 : 0);
    SetText(_2XCoinText, 2 * totalCoin);

    if (Platform::ParticleEffect* effect = titleStarEffect.Get())
        effect->Play();
    if (Platform::ParticleEffect* effect = coinsEffect.Get())
        effect->Play();
    if (Platform::AudioSource* sound = winSound.Get())
        sound->Play();
    // A count left from an earlier opening would go on writing the same texts beside the new one.
    StopRoutine(collectedCoinCountRoutine);
    StopRoutine(multipliedCoinCountRoutine);
    collectedCoinCountRoutine = StartRoutine(CollectedCoinCount());

    const Ads::AdsManager* ads = Ads::AdsManager::Instance();
    // Without a ready ad the button starts off; OnDoubleCoinsAdLoaded turns it on if one loads
    // while the panel is open.
    SetDoubleCoinsButtonInteractable(ads != nullptr && ads->IsAdReady(Ads::AdType::DoubleOnLevelCompletedAd));
}

void WinPanel::OnDisable() {
    // Closed by its control, not torn down with the canvas.
    if (IsBeingDestroyed())
        return;
    if (isShareScreenEnabled)
        return;  // the rating prompt gives the HUD back when it closes
    if (RuntimePanel* hud = runtimePanel.Get())
        hud->Show();
}

void WinPanel::SetDoubleCoinsButtonInteractable(bool value) {
    if (Platform::Button* button = getDoubleCoinsButton.Get())
        button->SetInteractable(value);
}

void WinPanel::OnDoubleCoinsAdLoaded() {
    // The ad loads again after every show: once this opening's request is made, the button stays off.
    if (isDoubleCoinsRequested || !gameObject().ActiveInHierarchy())
        return;
    Platform::Button* button = getDoubleCoinsButton.Get();
    if (button != nullptr && !button->Interactable())
        button->SetInteractable(true);
}

Platform::Routine WinPanel::CollectedCoinCount() {
    const Platform::Time& time = engine().time();
    float elapsed = 0;
    float tickTimer = 0;
    // The clock reading is kept as a double and only the difference is narrowed to float, so short
    // frames are not lost to rounding late in a long session.
    double lastTime = time.time;
    while (elapsed < collectedCoinCountDuration) {
        const int shown = CountStep(elapsed, collectedCoinCountDuration, totalCoin, 0);
        SetText(collectedCoinCount, shown);
        SetText(totalCoinCount, shown);
        // The timer is tested before this frame's time is added and restarts from 0, so the gap
        // between sounds is a whole number of frames. With 0.04 s frames and a delay of 0.1 s, the
        // first sound comes at 0.16 s and the next ones 0.12 s apart.
        if (tickTimer > winSoundDelay) {
            if (Platform::AudioSource* sound = coinSound.Get())
                sound->Play();
            tickTimer = 0;
        }
        tickTimer += static_cast<float>(time.time - lastTime);
        lastTime = time.time;
        co_await Platform::NextFrame{};
        // Read after the wait, so it is the length of the frame just begun.
        elapsed += time.deltaTime;
    }
    // The last step inside the loop lies before the full duration and can show less than the
    // total; this writes the exact end value, also when the duration is 0.
    SetText(collectedCoinCount, totalCoin);
    SetText(totalCoinCount, totalCoin);
}

void WinPanel::CountMultiplierTotalCoin() {
    // The first count also writes totalCoinCount and would overwrite the second one's numbers.
    StopRoutine(collectedCoinCountRoutine);
    StopRoutine(multipliedCoinCountRoutine);
    multipliedCoinCountRoutine = StartRoutine(MultipliedCoinCount());
}

Platform::Routine WinPanel::MultipliedCoinCount() {
    const Platform::Time& time = engine().time();
    // Part coins are dropped: 25 coins at 1.5 are 37.5 and become 37.
    const int multiplied = static_cast<int>(std::trunc(coinMultiplierLevel * static_cast<float>(totalCoin)));
    const int difference = multiplied - totalCoin;
    float elapsed = 0;
    // The difference does not change during the routine, so a gain of 10 coins or fewer skips the
    // animation and goes straight to the final value.
    while (elapsed < multiplierCoinCountDuration && difference > 10) {
        SetText(totalCoinCount, CountStep(elapsed, multiplierCoinCountDuration, difference, totalCoin));
        co_await Platform::NextFrame{};
        elapsed += time.deltaTime;
    }
    SetText(totalCoinCount, multiplied);
}

void WinPanel::DoubleCoin() {
    if (isDoubleCoinsRequested)
        return;  // one reward per opening
    Ads::AdsManager* ads = Ads::AdsManager::Instance();
    if (ads == nullptr) {
        Platform::Log::Error("WinPanel.DoubleCoin: no AdsManager; no ad is shown");
        return;
    }
    // Set before the ad is requested, so that a second tap or a load event arriving during the
    // request already finds it.
    isDoubleCoinsRequested = true;
    SetDoubleCoinsButtonInteractable(false);
    const int reward = totalCoin;
    // The reward is captured by value, since a new opening may change totalCoin before the ad
    // ends. The panel is captured as a Ref, since it may be destroyed by then: the coins are still
    // paid and only the event is left out.
    Platform::Ref<WinPanel> self = this;
    ads->ShowDoubleOnLevelCompletedAd([reward, self](const Ads::AdsResultData& data) {
        // Any other result pays nothing, and the button stays off until the next opening all the
        // same.
        if (data.Result() != Ads::AdsResult::Completed)
            return;
        Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
        if (currency == nullptr) {
            Platform::Log::Error("WinPanel.DoubleCoin: no CurrencyManager; the reward is not paid");
            return;
        }
        currency->AddCoins(reward, true);
        if (WinPanel* panel = self.Get())
            panel->OnDoubleCoinsPaid.Raise(reward);
    });
    const GamePlayManager* game = gamePlayManager.Get();
    if (game == nullptr)
        game = GamePlayManager::Instance();
    // Reported when the ad is requested, whatever its result turns out to be.
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->ClickGetDoubleCoinsRewardEvent(game != nullptr ? game->GetCurrLevel() : 0);
}

void WinPanel::EnableShareScreen() {
    if (GameDataManager::GetIsPlayerRatedIt())
        return;
    const GamePlayManager* game = gamePlayManager.Get();
    if (game == nullptr)
        game = GamePlayManager::Instance();
    // Without a session controller the level counts as 0, which never opens the prompt.
    const int level = game != nullptr ? game->GetCurrLevel() : 0;
    if (level != 6 && level != 11)
        return;
    UI::RateItPanel* prompt = rateItPanel.Get();
    if (prompt == nullptr) {
        Platform::Log::Warning("WinPanel '{}': no rating prompt set; it is not opened", gameObject().Name());
        return;
    }
    // Set only once the prompt is known to exist: with the flag set and no prompt to open,
    // OnDisable would leave the HUD hidden.
    isShareScreenEnabled = true;
    prompt->Open();
}

GA_REGISTER_COMPONENT(WinPanel)
