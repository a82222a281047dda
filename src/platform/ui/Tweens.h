#pragma once
// The tween verbs: each makes a tween of one value of a transform or widget towards `end` over
// `seconds` (see Tween.h for timing, eases and loops). Positions of widgets on a screen canvas are
// screen pixels in world space; anchored positions and sizes are canvas units.
#include <functional>
#include <glm/glm.hpp>

#include "platform/ui/Sequence.h"
#include "platform/ui/Tween.h"

namespace Platform {

class Graphic;
class Image;
class Object;
class RectTransform;
class Slider;
class Transform;

namespace Tweens {

/// World position.
Tween DOMove(Transform& transform, const glm::vec3& end, float seconds);
Tween DOLocalMove(Transform& transform, const glm::vec3& end, float seconds);
/// Local scale.
Tween DOScale(Transform& transform, const glm::vec3& end, float seconds);
Tween DOScale(Transform& transform, float end, float seconds);
Tween DOAnchorPos(RectTransform& rect, glm::vec2 end, float seconds);
Tween DOAnchorPosX(RectTransform& rect, float end, float seconds);
Tween DOAnchorPosY(RectTransform& rect, float end, float seconds);
Tween DOSizeDelta(RectTransform& rect, glm::vec2 end, float seconds);
Tween DOFillAmount(Image& image, float end, float seconds);
/// The slider's value, raising OnValueChanged as it moves.
Tween DOValue(Slider& slider, float end, float seconds);
/// The graphic's alpha; DOColor its whole colour.
Tween DOFade(Graphic& graphic, float end, float seconds);
Tween DOColor(Graphic& graphic, const glm::vec4& end, float seconds);
/// Any float through a getter and a setter. With a `target`, the tween stops when it is destroyed
/// and Kill(target) reaches it; without one the getter and setter must outlive the tween.
Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
         float seconds);

/// An empty sequence of the current engine.
Sequence NewSequence();

/// Kills (with `complete`: completes) every tween that drives `target` (for transform tweens, its
/// object); returns how many.
int Kill(const Object& target, bool complete = false);
bool IsTweening(const Object& target);

}  // namespace Tweens
}  // namespace Platform
