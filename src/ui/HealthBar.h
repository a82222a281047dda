#pragma once
// A health bar. An enemy carries its own on a world-space canvas that turns to face the camera, with
// a trailing bar that slides down after a hit to show the damage just taken; the hero's bar lives on
// the HUD canvas and follows him on screen, with his health as a number.
//
// The front bar shows health / total as its x scale (or a slider's value when there is no front
// bar), always within 0..1: a total of 0 or less, or none set yet, shows an empty bar. The trailing
// bar moves on scaled time, so it stalls while the game is paused.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {
class Camera;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace Platform

class HealthBar : public Platform::Component {
    GA_COMPONENT(HealthBar, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<HealthBar>& t);

    /// Sets the health a full bar stands for and, for the hero's bar, its height above the target in
    /// world units; `isUpdateBar` shows a full bar at once.
    void SetTotalHealth(float totalHealth, float yOffset, bool isUpdateBar);
    /// Shows `health` of the total; an enemy bar's trailing bar starts sliding towards it.
    void SetHealth(float health);
    /// The transform the hero's bar follows on screen; nullptr stops following.
    void SetTarget(Platform::Transform* value);
    /// Hides the bar's images (front, trailing, background); the object stays active.
    void HideHealthBar();

    float TotalHealth() const { return totalHealth; }
    /// The last health told (SetHealth, or the total when SetTotalHealth showed a full bar).
    float ShownHealth() const { return shownHealth; }
    /// The height above the target given by the last SetTotalHealth.
    float YOffset() const { return offsetHeight.y; }
    /// The front bar's fraction, 0..1.
    float Fraction() const { return Fraction(shownHealth); }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float Fraction(float health) const;
    void ShowFraction(float fraction);
    Platform::Routine AsyncHealthBar(float fraction);
    void FollowTarget();
    void FaceCamera();

    // designer-set
    Platform::Ref<Platform::GameObject> firstBar;  // its transform
    Platform::Ref<Platform::Slider> slider;
    Platform::Ref<Platform::GameObject> secondBar;  // its transform
    Platform::Ref<Platform::Image> bgImage;
    float barFillSpeed = 0.5f;  ///< x-scale units per second the trailing bar catches up at
    bool isPlayer = false;
    Platform::Ref<Platform::GameObject> target;  // its transform
    Platform::Ref<Platform::Text> healthText;

    // run time
    glm::vec3 offsetHeight{0.0f};  ///< only y is used
    float totalHealth = 0;
    float shownHealth = 0;
    Platform::RoutineHandle asyncHealthBar;
    Platform::Ref<Platform::Camera> mainCamera;
};
