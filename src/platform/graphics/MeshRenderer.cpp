/*
 * Keeps a renderer in RenderWorld's set while it is enabled, and makes its content values usable
 * before drawing. Describe binds the fields to their content names, Awake then checks what content
 * put in them, and OnEnable and OnDisable add and remove the object itself.
 */
#include "platform/graphics/MeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/graphics/RenderPalette.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("color", &MeshRenderer::color);
    t.Field("palette", &MeshRenderer::palette);
    t.Field("emissive", &MeshRenderer::emissive);
    t.Field("visible", &MeshRenderer::visible);
    t.Field("innerRadius", &MeshRenderer::innerRadius);
    t.Field("model", &MeshRenderer::model);
    t.Field("attachTo", &MeshRenderer::attachTo);
}

// Drops the palette name too, since Awake would otherwise replace a colour set before waking with
// the palette's.
void MeshRenderer::SetColor(const glm::vec4& value) {
    color = value;
    palette.clear();
}

void MeshRenderer::SetInnerRadius(float value) {
    // NaN is tested first because clamping does not bring it into range; the old radius stays.
    // Other values are clamped, so 1.5 becomes 1.
    if (std::isnan(value)) {
        Log::Warning("mesh renderer on '{}': inner radius is not a number; keeping {}", gameObject().Name(),
                     innerRadius);
        return;
    }
    innerRadius = glm::clamp(value, 0.0f, 1.0f);
}

void MeshRenderer::Awake() {
    const int kind = static_cast<int>(mesh);
    if (kind < 0 || kind >= MeshCount) {
        Log::Warning(
            "mesh renderer on '{}': unknown mesh {}; drawing a cube (use Cube, Sphere, Capsule, Cylinder, "
            "Plane, Disc, Ring, Cone, RoundedBox, Tapered, Dome or Wedge)",
            gameObject().Name(), kind);
        mesh = Mesh::Cube;
    }
    // Find is handed `color` to fill, so a known palette name wins over the colour given in
    // content.
    if (!palette.empty() && !RenderPalette::Find(palette, color)) {
        Log::Warning(
            "mesh renderer on '{}': no palette colour named '{}'; keeping its colour (names are in "
            "RenderPalette.h, e.g. Hero, Enemy, HeroShot, EnemyShot)",
            gameObject().Name(), palette);
    }
    // Unlike SetInnerRadius, this does not clamp: 1.5 from content becomes 0.7, not 1.
    if (std::isnan(innerRadius) || innerRadius < 0 || innerRadius > 1) {
        Log::Warning("mesh renderer on '{}': innerRadius {} is outside 0..1; using 0.7", gameObject().Name(),
                     innerRadius);
        innerRadius = 0.7f;
    }
}

void MeshRenderer::OnEnable() {
    RenderWorld::Add(*this);
}
void MeshRenderer::OnDisable() {
    RenderWorld::Remove(*this);
}

}  // namespace Platform
