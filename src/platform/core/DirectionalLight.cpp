/*
 * Registers the light as a component kind, with colour and intensity as named fields.
 */
#include "platform/core/DirectionalLight.h"

namespace Platform {

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& t) {
    t.Field("color", &DirectionalLight::color);
    t.Field("intensity", &DirectionalLight::intensity);
}

GA_REGISTER_COMPONENT(DirectionalLight)

}  // namespace Platform
