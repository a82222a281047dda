#pragma once
// Easing curves for tweens: each maps a tween's time fraction 0..1 to its value fraction, 0 at the
// start and 1 at the end. Back and Elastic overshoot on the way (values outside 0..1).
namespace Platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curve's value at time fraction `t` (clamped to 0..1).
float EaseValue(Ease ease, float t);

}  // namespace Platform
