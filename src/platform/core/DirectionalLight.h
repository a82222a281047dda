#pragma once
// A light that shines from one direction over the whole scene, like the sun: the scene object's
// forward axis is the direction. Only active, enabled lights light the scene; the renderer uses the
// first one it finds. Headless games keep them as plain data.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class DirectionalLight : public Component {
    GA_COMPONENT(DirectionalLight, Component)
public:
    static void Describe(TypeBuilder<DirectionalLight>& t);

    /// Linear RGB colour of the light, each channel 0..1.
    const glm::vec3& Color() const { return color; }
    void SetColor(const glm::vec3& value) { color = value; }
    /// Brightness multiplier; 1 is the designers' normal daylight, 0 is off.
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }

private:
    glm::vec3 color{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
};

}  // namespace Platform
