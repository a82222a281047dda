/*
 * Holds a value within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Setters pass through Clamped, then UpdateVisuals; SetValue adds the change event on
 * top, and SetRange and SetNormalizedValue go through SetValue.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GA_REGISTER_COMPONENT(Slider)

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value);
    t.Operation("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
    Selectable::Awake();
    // The range is put in order before the value is clamped, as a clamp needs its lower bound not
    // above its upper one. No change event is raised here.
    if (maxValue < minValue) {
        Log::Warning("slider '{}': maxValue {} is below minValue {}; using {}..{}", gameObject().Name(),
                     maxValue, minValue, minValue, minValue);
        maxValue = minValue;
    }
    value = Clamped(value);
}

void Slider::OnEnable() {
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    if (std::isnan(v)) {
        Log::Warning("slider '{}': value is not a number; keeping {}", gameObject().Name(), value);
        return value;
    }
    v = glm::clamp(v, minValue, maxValue);
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float before = value;
    SetValueWithoutNotify(v);
    // Compares the stored results, not the argument: asking for 12 on a 0..10 slider already at 10
    // raises nothing. Listeners run after the visuals are up to date.
    if (value != before)
        OnValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue <= minValue)
        return 0;
    return (value - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue + (maxValue - minValue) * glm::clamp(v, 0.0f, 1.0f));
}

void Slider::SetRange(float min, float max) {
    if (max < min) {
        Log::Warning("slider '{}': range {}..{} is reversed; using {}..{}", gameObject().Name(), min, max,
                     max, min);
        std::swap(min, max);
    }
    // Both bounds are stored before the value is set again, so it is clamped to the new range: 8
    // in a new range 0..5 becomes 5 and raises the event. An unchanged value still redraws, since
    // its fraction may differ.
    minValue = min;
    maxValue = max;
    SetValue(value);
}

void Slider::SetDirection(Direction d) {
    direction = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // The fill spans the whole cross axis and grows from the starting side: at 0.3 it covers
        // 0..0.3, or 0.7..1 when reversed.
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        if (fill->AnchorMin() != lo)
            fill->SetAnchorMin(lo);
        if (fill->AnchorMax() != hi)
            fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle to one point along the axis, so its length there comes from
        // its sizeDelta alone.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        if (handle->AnchorMin() != lo)
            handle->SetAnchorMin(lo);
        if (handle->AnchorMax() != hi)
            handle->SetAnchorMax(hi);
    }
}

}  // namespace Platform
