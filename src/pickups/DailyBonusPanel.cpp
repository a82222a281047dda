/*
 * Decides on waking whether a timed coin bonus is due, counts it up on screen and pays it when
 * asked. Awake either deactivates the object or saves the current moment, and Start then launches
 * the CountCoins routine, which draws each step through ShowCount. ClaimCoins does the paying and
 * sets isClaimed, which blocks a second payment. DoCoinCollectingUIAnimation is display only and
 * never touches the balance.
 */
#include "pickups/DailyBonusPanel.h"

#include <chrono>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "pickups/UICoin.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/services/Device.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "ui/StartPanel.h"

void DailyBonusPanel::Describe(Platform::TypeBuilder<DailyBonusPanel>& t) {
    t.Field("dailyBonusIntervalTime", &DailyBonusPanel::dailyBonusIntervalTime);
    t.Field("totalCoins", &DailyBonusPanel::totalCoins);
    t.Field("counterDuration", &DailyBonusPanel::counterDuration);
    t.Field("coinsText", &DailyBonusPanel::coinsText);
    t.Field("totalCoinsText", &DailyBonusPanel::totalCoinsText);
    t.Field("coinsMultiplierText", &DailyBonusPanel::coinsMultiplierText);
    t.Field("noOfCoinsInUIAnimation", &DailyBonusPanel::noOfCoinsInUIAnimation);
    t.Field("coinPrefab", &DailyBonusPanel::coinPrefab);
    t.Field("animationCoinTarget", &DailyBonusPanel::animationCoinTarget);
    t.Field("gamePlayManager", &DailyBonusPanel::gamePlayManager);
    t.Field("startPanel", &DailyBonusPanel::startPanel);
    t.Operation("ClaimCoins", &DailyBonusPanel::ClaimCoins);
    t.Operation("DoCoinCollectingUIAnimation", &DailyBonusPanel::DoCoinCollectingUIAnimation);
}

void DailyBonusPanel::Awake() {
    const auto now = engine().GetSystem<Platform::Device>().Now();
    // With no saved moment the optional is empty, so the check is skipped and the bonus is due at
    // once.
    if (const std::optional<std::chrono::system_clock::time_point> last =
            GameDataManager::GetDateTime(SaveKeys::LastRewardedTime)) {
        // Fractions of an hour are kept: after 23 h 30 min the value is 23.5, below an interval of
        // 24, so the panel hides; at exactly 24.0 it shows.
        const double hours = std::chrono::duration<double, std::ratio<3600>>(now - *last).count();
        if (hours < static_cast<double>(dailyBonusIntervalTime)) {
            gameObject().SetActive(false);
            return;
        }
    }
    // Reached only when the bonus is due. A hidden panel must not write the moment, or each early
    // visit would push the next bonus further away.
    GameDataManager::SetDateTime(SaveKeys::LastRewardedTime, now);
}

void DailyBonusPanel::Start() {
    coinsAvailable = totalCoins;
    StartRoutine(CountCoins(totalCoins));
}

void DailyBonusPanel::ShowCount(int shown) {
    const std::string text = std::to_string(shown);
    if (Platform::Text* label = coinsText.Get())
        label->SetText(text);
    if (Platform::Text* label = totalCoinsText.Get())
        label->SetText(text);
}

// "countCoins": the amount counts up over counterDuration of game time, one step a frame.
Platform::Routine DailyBonusPanel::CountCoins(int coins) {
    if (Platform::Text* label = coinsMultiplierText.Get())
        label->SetText("x");
    const Platform::Time& time = engine().time();
    float elapsed = 0;
    // A counterDuration of 0 or less skips the loop, so the division inside never sees zero and
    // the full amount appears at once.
    while (elapsed < counterDuration) {
        // The cast drops the fraction: 100 coins over 1 second at 0.256 s elapsed show 25. The
        // first pass shows 0.
        ShowCount(static_cast<int>(elapsed / counterDuration * static_cast<float>(coins)));
        co_await Platform::NextFrame{};
        elapsed += time.deltaTime;
    }
    // The loop's last step usually falls short of the total, so the exact amount is written once
    // more here.
    ShowCount(coins);
}

void DailyBonusPanel::ClaimCoins() {
    if (isClaimed)
        return;
    Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    if (currency == nullptr) {
        Platform::Log::Error("DailyBonusPanel '{}': no CurrencyManager; the bonus is not paid",
                             gameObject().Name());
        return;
    }
    // Set only after the manager is found, so a press that failed for want of one can be repeated.
    isClaimed = true;
    DoCoinCollectingUIAnimation();
    currency->AddCoins(totalCoins, true);
    // Raised after the payment, so a listener that reads the balance finds the bonus in it.
    OnCoinsClaimed.Raise(totalCoins);
    gameObject().SetActive(false);
}

void DailyBonusPanel::DoCoinCollectingUIAnimation() {
    const UICoin* prefab = coinPrefab.Get();
    if (prefab == nullptr) {
        Platform::Log::Warning("DailyBonusPanel '{}': coinPrefab is not set; no coins fly",
                               gameObject().Name());
        return;
    }
    const glm::vec2 screen = engine().GetSystem<Platform::UiSystem>().ScreenSize();
    Platform::Random& random = engine().random();
    // The copies go under the panel's parent, not the panel itself: ClaimCoins deactivates the
    // panel right after this call, and its children would vanish with it.
    Platform::GameObject* parent = gameObject().transform().Parent() != nullptr
                                       ? &gameObject().transform().Parent()->gameObject()
                                       : nullptr;
    for (int i = 0; i < noOfCoinsInUIAnimation; ++i) {
        // Percentages of the screen size that keep the coins around the middle: a = 50 on a screen
        // 1920 wide gives x = 960.
        const float a = static_cast<float>(random.RangeInclusive(31, 70));
        const float b = static_cast<float>(random.RangeInclusive(30, 74));
        // A whole-degree turn about the z axis; it stops at 359 because 360 would be the same as
        // 0.
        const float c = static_cast<float>(random.RangeInclusive(0, 359));
        const glm::vec3 position{a / 100.0f * screen.x, b / 100.0f * screen.y, 0.0f};
        const glm::quat rotation = glm::angleAxis(glm::radians(c), glm::vec3{0.0f, 0.0f, 1.0f});
        Platform::GameObject& copy = engine().Instantiate(prefab->gameObject(), position, rotation, parent);
        if (UICoin* coin = copy.GetComponent<UICoin>())
            coin->SetTarget(animationCoinTarget.Get());
    }
}

GA_REGISTER_COMPONENT(DailyBonusPanel)
