#pragma once
// A value between a minimum and a maximum shown by a fill rectangle (its anchors span the filled
// part of the slider's area) and an optional handle at the fill's edge. The game drives its sliders
// from code (progress, magazine, loading); they do not follow drags.
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Slider : public Selectable {
    GA_COMPONENT(Slider, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    static void Describe(TypeBuilder<Slider>& t);

    /// Raised with the new value whenever SetValue changes it.
    Event<Slider, float> OnValueChanged{this};

    float Value() const { return value; }
    /// Clamps to the range (and rounds when wholeNumbers), updates the fill and raises
    /// OnValueChanged if the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float v);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    /// Sets the range; the value is clamped into it.
    void SetRange(float min, float max);
    Direction GetDirection() const { return direction; }
    void SetDirection(Direction d);

    RectTransform* FillRect() const { return fillRect.Get(); }
    RectTransform* HandleRect() const { return handleRect.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float Clamped(float v) const;
    void UpdateVisuals();

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
};

}  // namespace Platform

GA_ENUM_NAMES(Platform::Slider::Direction, {"LeftToRight", Platform::Slider::Direction::LeftToRight},
              {"RightToLeft", Platform::Slider::Direction::RightToLeft},
              {"BottomToTop", Platform::Slider::Direction::BottomToTop},
              {"TopToBottom", Platform::Slider::Direction::TopToBottom})
