#pragma once
// The HUD bar of a timed power-up: full when its time is set, emptying as the seconds pass, and
// asking its animator to "Close" once the time has run out (every frame, until the bar is hidden).
// Nothing in play starts it today; the hero's reset operations clear it.
#include <glm/glm.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class Image;
}  // namespace Platform

class PowerUpProgressBar : public Platform::Component {
    GA_COMPONENT(PowerUpProgressBar, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PowerUpProgressBar>& t);

    /// Total and remaining time = `time` seconds.
    void SetTotalTime(float time);
    /// Tints the bar image.
    void SetColor(const glm::vec4& color);
    /// Ends the bar now: no time left, fill 0, "Close" when the animator's object is active, then
    /// the bar's object hidden.
    void ClearPowerUpProgressBar();
    /// Hides the bar's object.
    void DisableProgressBar();

    float TotalTime() const { return totalTime; }
    /// Seconds left; below 0 once the bar has run out.
    float TimeLapsed() const { return timeLapsed; }

    // ---- designer-set fields ----
    Platform::Ref<Platform::Animator> animator;  ///< must define the trigger "Close"
    Platform::Ref<Platform::Image> progressBarImage;

    static constexpr const char* CloseTrigger = "Close";

protected:
    void Update() override;

private:
    void SetClose();

    float totalTime = 1;
    float timeLapsed = 0;
    int closeAnimationHash = Platform::Animator::StringToHash(CloseTrigger);
};
