#pragma once
// Draws its object as one primitive mesh in a flat colour, lit by the scene's directional light.
// Headless nothing is drawn, but every value, the property block included, is kept and readable, so
// game code that flashes or tints renderers behaves and tests the same with or without a window.
//
// Meshes, in the object's local space (scale the object to size them):
//   Cube      1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   height 2 along y, diameter 1, centred
//   Cylinder  height 2 along y, diameter 1, centred
//   Plane     1 x 1 in x/z, facing +y
//   Disc      diameter 1 in x/z, facing +y
//   Ring      a disc with a hole of `innerRadius` (fraction of the outer radius)
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5
// Shader properties the built-in shader reads (see docs/rendering.md):
//   "_FlashAmount"  0..1 blends the colour toward white (the hit flash)
//   "_Glow"         >= 0 brightens the colour by that many times its own brightness
//   "_Arc1"         Disc and Ring only: degrees of the circle drawn, clockwise from +z (360 all)
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/graphics/MaterialPropertyBlock.h"

namespace Platform {

class MeshRenderer : public Component {
    GA_COMPONENT(MeshRenderer, Component)
public:
    enum class Mesh {
        Cube = 0,
        Sphere = 1,
        Capsule = 2,
        Cylinder = 3,
        Plane = 4,
        Disc = 5,
        Ring = 6,
        Cone = 7
    };
    static constexpr int MeshCount = 8;

    static constexpr std::string_view FlashProperty = "_FlashAmount";
    static constexpr std::string_view GlowProperty = "_Glow";
    static constexpr std::string_view ArcProperty = "_Arc1";

    static void Describe(TypeBuilder<MeshRenderer>& t);

    Mesh GetMesh() const { return mesh; }
    void SetMesh(Mesh value) { mesh = value; }
    /// Display RGBA 0..1; alpha below 1 draws the mesh see-through.
    const glm::vec4& Color() const { return color; }
    /// Sets the colour; a palette name given in content no longer applies to this renderer.
    void SetColor(const glm::vec4& value);
    /// Light the surface gives off by itself (display RGB), added after lighting.
    const glm::vec3& Emissive() const { return emissive; }
    void SetEmissive(const glm::vec3& value) { emissive = value; }
    /// A hidden renderer keeps its state but is not drawn.
    bool Visible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    /// Ring only: radius of the hole as a fraction of the outer radius, 0..1.
    float InnerRadius() const { return innerRadius; }
    void SetInnerRadius(float value);
    /// Visible, enabled and on an active object: the window draws it.
    bool IsDrawn() const { return visible && IsActiveAndEnabled(); }

    // ---- per-renderer shader properties ----
    void SetFloat(std::string_view name, float value) { properties.SetFloat(name, value); }
    /// The property, or 0 when it was never set.
    float GetFloat(std::string_view name) const { return properties.GetFloat(name); }
    bool HasFloat(std::string_view name) const { return properties.HasFloat(name); }
    /// Copies this renderer's properties into `out`.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = properties; }
    /// Replaces this renderer's properties with `block`'s.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties = block; }
    const MaterialPropertyBlock& PropertyBlock() const { return properties; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Mesh mesh = Mesh::Cube;
    glm::vec4 color{1.0f};
    std::string palette;  // a RenderPalette name; when set it gives the colour on waking
    glm::vec3 emissive{0.0f};
    bool visible = true;
    float innerRadius = 0.7f;
    MaterialPropertyBlock properties;  // run-time only: a copied object starts without overrides
};

}  // namespace Platform

GA_ENUM_NAMES(Platform::MeshRenderer::Mesh, {"Cube", Platform::MeshRenderer::Mesh::Cube},
              {"Sphere", Platform::MeshRenderer::Mesh::Sphere},
              {"Capsule", Platform::MeshRenderer::Mesh::Capsule},
              {"Cylinder", Platform::MeshRenderer::Mesh::Cylinder},
              {"Plane", Platform::MeshRenderer::Mesh::Plane}, {"Disc", Platform::MeshRenderer::Mesh::Disc},
              {"Ring", Platform::MeshRenderer::Mesh::Ring}, {"Cone", Platform::MeshRenderer::Mesh::Cone})
