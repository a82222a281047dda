#pragma once
// Draws the live scene of one engine as the main camera sees it: every drawn MeshRenderer as its
// primitive mesh, lit by the first active directional light (or a default sun), and every playing
// particle effect. It only reads the scene; nothing it does changes what the game computes.
//
// Each mesh kind is one vertex buffer built at start-up and one instanced draw per frame for the
// opaque renderers of that kind, then one for the see-through ones (alpha below 1, drawn after
// every opaque one without writing depth), so the cost grows with kinds, not with objects. Discs and
// rings, which are few, are the exception: one draw each, of an annulus shaped for that renderer.
//
// The sun casts shadows: every opaque solid is drawn once more, first, into a depth map seen from
// the light and fitted to the arena (ShadowFrustum); where the driver has no depth textures, soft
// dark discs under each small thing stand in. The floor shows tiles, walls and cover a bevel and a
// dark foot, and round shapes a rim light, so that depth and position read at a glance.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/graphics/CameraView.h"
#include "platform/graphics/RenderParts.h"
#include "platform/render/ShadowFrustum.h"

namespace Platform {

class Engine;
class GameObject;
class DirectionalLight;
class GlProgram;

class SceneRenderer {
public:
    /// Per-frame figures for the developer overlay.
    struct Stats {
        int renderers = 0;  ///< drawn mesh renderers
        int particles = 0;
        int drawCalls = 0;
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds shaders and meshes in the current GL context; false with `error` when a shader fails.
    bool Initialize(bool gles, std::string& error);
    /// The view the frame will be drawn with: the main camera, else the object tagged "MainCamera",
    /// else a default view over the arena. `viewport` is the drawable size in pixels.
    CameraView CurrentView(Engine& engine, glm::ivec2 viewport);
    /// The colour the frame is cleared to (the main camera's background, else the palette's).
    glm::vec4 BackgroundColor() const;
    /// Draws the scene into the bound framebuffer (cleared first).
    void Draw(Engine& engine, const CameraView& view, glm::ivec2 viewport);
    /// Draws a speck in every pass Draw uses, so that the driver compiles now what the first frame
    /// would otherwise wait for. Leaves the framebuffer's contents undefined (the next Draw clears it).
    void Prepare(glm::ivec2 viewport);
    const Stats& LastStats() const { return stats; }

    /// How shadows are drawn, chosen by Initialize: a shadow map of the sun when the driver can draw
    /// into a depth texture (and GUNARENA_DEPTH_TEXTURES is not 0), else a soft disc under each small
    /// thing.
    enum class ShadowKind { Map, Blobs };
    ShadowKind Shadows() const { return shadowKind; }

private:
    struct Instance;
    struct MeshBuffers;

    void FindLight(Engine& engine);
    void Collect(Engine& engine);
    // Clears and draws what Collect gathered with the current view and light.
    void DrawCollected(glm::ivec2 viewport);
    // `depthOnly`: the shadow pass, whose program and culling are already set.
    void DrawBatch(MeshBuffers& mesh, const std::vector<Instance>& instances, bool depthOnly);
    // Fits the shadow map's box to what casts this frame (near the camera) and the light.
    void FitShadow(const CameraView& view);
    void DrawShadowMap();
    // Points the per-instance attributes at the instance buffer from `offset` bytes on.
    void PointInstanceAttributes(std::size_t offset);

    struct Shading;
    struct ShadowMap;

    std::unique_ptr<Shading> shading;
    std::unique_ptr<ShadowMap> shadowMap;  // null with blob shadows
    ShadowKind shadowKind = ShadowKind::Blobs;
    ShadowFrustum shadowFrustum;
    std::vector<Instance> blobs;                       // blob shadows, as planes, this frame
    glm::vec3 casterLo{0.0f}, casterHi{0.0f};          // world box of this frame's opaque meshes
    std::vector<std::unique_ptr<MeshBuffers>> meshes;  // by MeshRenderer::Mesh
    std::vector<std::vector<Instance>> opaque;         // by mesh kind, rebuilt each frame
    std::vector<std::vector<Instance>> transparent;
    std::vector<std::vector<Instance>> casters;  // by mesh kind: the opaque ones above the floor
    RenderParts parts;                           // what each renderer is drawn as (models posed once a frame)
    const Engine* partsEngine = nullptr;         // the engine `parts` knows the renderers of
    Ref<DirectionalLight> light;
    Ref<GameObject> taggedCamera;
    glm::vec4 background{0.0f};
    long long lastLightSearch = -1000;
    long long lastCameraSearch = -1000;
    Stats stats;
    glm::mat4 viewProjection{1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 eye{0.0f};
    // Blob shadows lie on a flat floor at this height (the top of the arenas' floor slab); the shadow map
    // covers at most this far from the camera on either side along x and z.
    static constexpr float floorHeight = 0.1f;
    static constexpr float maxShadowReach = 40.0f;
};

}  // namespace Platform
