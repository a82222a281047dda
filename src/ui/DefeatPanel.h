#pragma once
// The defeat panel: what the failed attempt earned, the coins collected and the enemies destroyed in
// the level, over a hidden (and reset) HUD. Its controls are bound in the layout: replay runs the
// hero's ResetPlayer then the session controller's ReloadCurrScene, menu runs ResetPlayer then
// LoadMenuScene; the panel itself has no operations beyond Open.
//
// Lifecycle:
//   OnEnable  closes and resets the runtime panel, fills the two figures from the level statistics
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GamePlayManager;
class RuntimePanel;
namespace Platform {
class AudioSource;
class Text;
}  // namespace Platform

class DefeatPanel : public Platform::Component {
    GA_COMPONENT(DefeatPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<DefeatPanel>& t);

    /// Shows the collected coins again.
    void Open();

protected:
    void OnEnable() override;

private:
    // designer-set
    Platform::Ref<RuntimePanel> runtimePanel;
    Platform::Ref<::GamePlayManager> gamePlayManager;
    Platform::Ref<Platform::Text> coinCountText;
    Platform::Ref<Platform::Text> countMonsterDestroyedText;
    Platform::Ref<Platform::AudioSource> coinSound;  // kept for the layout; not played
    float winSoundDelay = 0.1f;                      // kept for the layout; not read

    int collectedCoins = 0;
    int totalAvailableCoins = 0;  // the balance when the panel opened
};
