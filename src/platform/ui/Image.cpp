/*
 * Registers the image component with its fields and keeps fill amounts set through SetFillAmount
 * within 0..1.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_COMPONENT(Image)

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillAmount", &Image::fillAmount);
}

void Image::SetFillAmount(float value) {
    // NaN compares false with everything, so clamping cannot be relied on to bring it into range;
    // the last good amount stays.
    if (std::isnan(value)) {
        Log::Warning("image '{}': fill amount is not a number; keeping {}", gameObject().Name(), fillAmount);
        return;
    }
    fillAmount = glm::clamp(value, 0.0f, 1.0f);
}

}  // namespace Platform
