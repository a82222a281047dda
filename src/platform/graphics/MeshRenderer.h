#pragma once
// Draws its object as one primitive mesh in a flat colour, lit by the scene's directional light, or,
// with a `model` (a ModelAsset of content, e.g. "Models/Hero"), as that model's shapes, posed by the
// character's animator. Only the window loads the model; headless it is a name and nothing more, and
// a model that cannot be loaded leaves the plain mesh drawn. A renderer with `attachTo` is drawn at
// that node of the model drawn by the nearest renderer above it (a firearm in the hero's hand).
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
//   RoundedBox  1 x 1 x 1, centred, edges rounded with radius 0.15
//   Tapered   height 1 along y, centred: diameter 1 at the bottom, 0.5 at the top
//   Dome      half a sphere: base diameter 1 at y = -0.5, crown at y = +0.5
//   Wedge     1 x 1 x 1, centred, cut from the bottom front edge (+z) to the top back edge (-z)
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
        Cone = 7,
        RoundedBox = 8,
        Tapered = 9,
        Dome = 10,
        Wedge = 11
    };
    static constexpr int MeshCount = 12;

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
    /// Content name of the model drawn instead of the mesh; empty for none.
    const std::string& Model() const { return model; }
    void SetModel(std::string value) { model = std::move(value); }
    /// Node path of the model above this renderer that it is drawn at ("hips/torso/armR/weapon");
    /// empty: drawn at its own object.
    const std::string& AttachTo() const { return attachTo; }
    void SetAttachTo(std::string value) { attachTo = std::move(value); }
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
    std::string model;                 // a ModelAsset's content name; empty: the mesh
    std::string attachTo;              // a node path of the model drawn above this renderer
    MaterialPropertyBlock properties;  // run-time only: a copied object starts without overrides
};

}  // namespace Platform

GA_ENUM_NAMES(Platform::MeshRenderer::Mesh, {"Cube", Platform::MeshRenderer::Mesh::Cube},
              {"Sphere", Platform::MeshRenderer::Mesh::Sphere},
              {"Capsule", Platform::MeshRenderer::Mesh::Capsule},
              {"Cylinder", Platform::MeshRenderer::Mesh::Cylinder},
              {"Plane", Platform::MeshRenderer::Mesh::Plane}, {"Disc", Platform::MeshRenderer::Mesh::Disc},
              {"Ring", Platform::MeshRenderer::Mesh::Ring}, {"Cone", Platform::MeshRenderer::Mesh::Cone},
              {"RoundedBox", Platform::MeshRenderer::Mesh::RoundedBox},
              {"Tapered", Platform::MeshRenderer::Mesh::Tapered},
              {"Dome", Platform::MeshRenderer::Mesh::Dome}, {"Wedge", Platform::MeshRenderer::Mesh::Wedge})
