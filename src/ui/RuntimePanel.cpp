/*
 * Drives the HUD during a level. Enabling the panel turns on the stick, the balance text, the
 * slide-ins and the hero. Progress comes in as a fraction through SetRuntimeProgressBar, which
 * stores it and lets a routine move the slider frame by frame. Awake has to run before that fill
 * can start, since it creates the routine object, and ResetRuntimePanel stops the routine before
 * it empties the widgets.
 */
#include "ui/RuntimePanel.h"

#include <algorithm>
#include <string>

#include "economy/CurrencyManager.h"
#include "flow/CoroutineObject.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "pickups/PowerUpProgressBar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/log/Log.h"
#include "platform/services/FirebaseAnalytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "ui/UI_UsedWeaponInfo.h"

// The strings are the names a layout binds to, so a spelling such as progresBarShowAnimation has
// to stay as it is even if the C++ member is renamed.
void RuntimePanel::Describe(Platform::TypeBuilder<RuntimePanel>& t) {
    t.Field("floatingJoystick", &RuntimePanel::floatingJoystick);
    t.Field("waveNoText", &RuntimePanel::waveNoText);
    t.Field("powerUpProgressBar", &RuntimePanel::powerUpProgressBar);
    t.Field("weaponBarInfo", &RuntimePanel::weaponBarInfo);
    t.Field("progressBar", &RuntimePanel::progressBar);
    t.Field("progressSlider", &RuntimePanel::progressSlider);
    t.Field("progressFillEdge", &RuntimePanel::progressFillEdge);
    t.Field("coinsText", &RuntimePanel::coinsText);
    t.Field("player", &RuntimePanel::player);
    t.Field("currLvlTxt", &RuntimePanel::currLvlTxt);
    t.Field("nextLvlTxt", &RuntimePanel::nextLvlTxt);
    t.Field("gamePlayManager", &RuntimePanel::gamePlayManager);
    t.Field("progresBarShowAnimation", &RuntimePanel::progresBarShowAnimation);
    t.Field("pauseButtonShowAnimation", &RuntimePanel::pauseButtonShowAnimation);
    t.Field("coinsShowAnimation", &RuntimePanel::coinsShowAnimation);
    t.Operation("Show", &RuntimePanel::Show);
    t.Operation("Close", &RuntimePanel::Close);
    t.Operation("SetLvlTxt", &RuntimePanel::SetLvlTxt);
    t.Operation("SetRuntimeProgressBar", &RuntimePanel::SetRuntimeProgressBar);
    t.Operation("ResetRuntimePanel", &RuntimePanel::ResetRuntimePanel);
    t.Operation("EnablePlayer", &RuntimePanel::EnablePlayer);
    t.Operation("UpdateCoins", &RuntimePanel::UpdateCoins);
}

RuntimePanel::RuntimePanel() = default;
// Defaulted in this file because CoroutineObject is only forward-declared in the header, and
// destroying the unique_ptr needs its full type.
RuntimePanel::~RuntimePanel() = default;

void RuntimePanel::Awake() {
    fillProgresSliderRutine = std::make_unique<CoroutineHandler::CoroutineObject<float>>(
        *this, [this](float target) { return FillProgresSlider(target); });
}

void RuntimePanel::OnEnable() {
    if (Platform::FloatingJoystick* stick = floatingJoystick.Get())
        stick->gameObject().SetActive(true);
    if (Platform::Text* text = coinsText.Get()) {
        // Without a currency manager the text keeps whatever it held before.
        if (Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance())
            text->SetText(std::to_string(currency->GetCoins()));
    }
    progresBarShowAnimation.Play();
    pauseButtonShowAnimation.Play();
    coinsShowAnimation.Play();
    // A scene load leaves the hero disabled; showing the HUD is what lets him play again.
    EnablePlayer();
}

void RuntimePanel::OnDisable() {
    if (Platform::FloatingJoystick* stick = floatingJoystick.Get()) {
        // Lifting the finger first resets the stick, so the hero stops where he is.
        stick->ReleasePointer();
        stick->gameObject().SetActive(false);
    }
}

void RuntimePanel::Show() {
    gameObject().SetActive(true);
}

void RuntimePanel::Close() {
    gameObject().SetActive(false);
}

void RuntimePanel::SetLvlTxt(int currLvl) {
    if (Platform::Text* text = currLvlTxt.Get())
        text->SetText("Lvl " + std::to_string(currLvl));
    if (Platform::Text* text = nextLvlTxt.Get())
        text->SetText(std::to_string(currLvl));
}

void RuntimePanel::SetRuntimeProgressBar(float value) {
    // A slider fraction: a count gone wrong must not overfill it.
    progressValue = std::clamp(value, 0.0f, 1.0f);
    // Before Awake, or while the panel is inactive, only the stored value changes. The slider
    // catches up at the next call made while the panel is active.
    if (fillProgresSliderRutine && IsActiveAndEnabled())
        fillProgresSliderRutine->Start(progressValue);
}

Platform::Routine RuntimePanel::FillProgresSlider(float target) {
    // The small tolerance lets the loop end without an exact float match: for a target of 0.5, any
    // slider value from 0.499 up counts as reached.
    const float threshold = target - 0.001f;
    for (;;) {
        // Looked up again each frame, because the slider may be destroyed while the routine waits.
        Platform::Slider* slider = progressSlider.Get();
        if (slider == nullptr)
            co_return;
        const float value = slider->Value();
        // This test also keeps the slider from moving back: at 0.6 with a target of 0.5 the loop
        // ends on its first pass.
        if (value >= threshold)
            break;
        // At most one whole slider per second of game time, and never past the target.
        slider->SetValue(std::min(target, value + engine().time().deltaTime));
        // One step per frame: from 0.49 towards 0.5 with a frame of 0.02 seconds, the step is cut
        // to 0.5 and the next pass ends the loop. Going from 0.2 to 0.5 takes about 0.3 seconds.
        co_await Platform::NextFrame{};
    }
    // Reached only when the fill is complete; a missing slider returns earlier and leaves the edge
    // as it was.
    if (Platform::GameObject* edge = progressFillEdge.Get())
        edge->SetActive(false);
}

void RuntimePanel::ResetRuntimePanel() {
    // The fill is stopped first, or it would push the emptied slider up again towards the old
    // target on the next frame.
    if (fillProgresSliderRutine)
        fillProgresSliderRutine->Stop();
    StopRoutine(fillProgresBarRutine);
    progressValue = 0;
    if (Platform::Image* bar = progressBar.Get())
        bar->SetFillAmount(0);
    if (Platform::Slider* slider = progressSlider.Get())
        slider->SetValue(0);
    if (Platform::Text* text = waveNoText.Get())
        text->SetText("");
}

void RuntimePanel::EnablePlayer() {
    // A hero set in the layout wins; the global instance is only the fallback.
    Player* hero = player.Get();
    if (hero == nullptr)
        hero = Player::Instance();
    if (hero != nullptr)
        hero->EnablePlayer(true);
}

void RuntimePanel::UpdateCoins() {
    // The amount is whatever the level session holds at this moment, so the call has to come while
    // that data still describes the level being paid for.
    const int collected = GameDataManager::GetGameSessionData().LevelSessionData().CountGetCoins();
    if (Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance())
        currency->AddCoins(collected, true);
    else
        Platform::Log::Error(
            "RuntimePanel.UpdateCoins: no CurrencyManager in the scene; the coins are not paid");
    // Logged on both branches, so the event counts the requests and not the payments made.
    Platform::FirebaseAnalytics::Of(engine()).LogEvent("double_mid_level");
}

UI::UI_UsedWeaponInfo* RuntimePanel::WeaponBarInfo() const {
    return weaponBarInfo.Get();
}

GA_REGISTER_COMPONENT(RuntimePanel)
