#pragma once
// The in-level HUD: the level label, the kill-progress slider, the coin text, the weapon card and the
// slide-ins of the top bar. The menu manager shows it when a level has loaded and hides it while a
// scene loads and when a level ends.
//
// Lifecycle:
//   Awake      creates the slider-fill routine object
//   OnEnable   shows the movement stick, shows the balance, plays the three slide-ins, enables the hero
//   OnDisable  releases the movement stick's pointer (the hero stops) and hides the stick
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/MoveToTweenAnimation.h"

namespace Platform {
class FloatingJoystick;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace Platform
namespace CoroutineHandler {
template <typename... Args>
class CoroutineObject;
}
namespace UI {
class UI_UsedWeaponInfo;
}
class GamePlayManager;
class Player;
class PowerUpProgressBar;

class RuntimePanel : public Platform::Component {
    GA_COMPONENT(RuntimePanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<RuntimePanel>& t);
    RuntimePanel();
    ~RuntimePanel() override;

    /// Activates the panel's object.
    void Show();
    /// Deactivates it.
    void Close();
    /// The level label: "Lvl " and the number; the second label, when set, the bare number.
    void SetLvlTxt(int currLvl);
    /// Restarts the slider fill towards `progressValue` (0..1, clamped); the slider never goes down.
    void SetRuntimeProgressBar(float progressValue);
    /// Empties the progress slider and its bar and clears the wave text.
    void ResetRuntimePanel();
    /// Enables the hero's input and actions.
    void EnablePlayer();
    /// Pays the current level's collected coins once more (saved) and reports "double_mid_level".
    void UpdateCoins();

    /// The weapon card; null when the layout has none.
    UI::UI_UsedWeaponInfo* WeaponBarInfo() const;
    /// The last progress target told, clamped to 0..1; 0 until the first kill.
    float ProgressValue() const { return progressValue; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine FillProgresSlider(float target);

    Platform::Ref<Platform::FloatingJoystick> floatingJoystick;
    Platform::Ref<Platform::Text> waveNoText;
    Platform::Ref<PowerUpProgressBar> powerUpProgressBar;
    Platform::Ref<UI::UI_UsedWeaponInfo> weaponBarInfo;
    Platform::Ref<Platform::Image> progressBar;
    Platform::Ref<Platform::Slider> progressSlider;
    Platform::Ref<Platform::GameObject> progressFillEdge;
    Platform::Ref<Platform::Text> coinsText;
    Platform::Ref<Player> player;
    Platform::Ref<Platform::Text> currLvlTxt;
    Platform::Ref<Platform::Text> nextLvlTxt;
    Platform::Ref<GamePlayManager> gamePlayManager;
    MoveToTweenAnimation progresBarShowAnimation;
    MoveToTweenAnimation pauseButtonShowAnimation;
    MoveToTweenAnimation coinsShowAnimation;

    // Never started by the game; stopping it does nothing.
    Platform::RoutineHandle fillProgresBarRutine;
    std::unique_ptr<CoroutineHandler::CoroutineObject<float>> fillProgresSliderRutine;
    float progressValue = 0;
};
