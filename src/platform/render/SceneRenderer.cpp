#include "platform/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/DirectionalLight.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/PrimitiveMesh.h"
#include "platform/graphics/RenderPalette.h"
#include "platform/graphics/RenderParts.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/log/Log.h"
#include "platform/render/AnnulusShaper.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShadowFrustum.h"

namespace Platform {

namespace {
// Searching the scene for the light or a tagged camera object walks every object, so it happens
// every half second at most while a cached one is still fine.
constexpr long long researchFrames = 30;

// Lighting is worked out per vertex: primitive shapes look the same either way, and in software
// rendering the per-pixel work is what the frame time is made of. Discs and rings arrive already
// shaped (AnnulusShaper): the shader has no branches and no trigonometry, which keeps the driver's
// compile of it, part of the wait for the first frame, short. What must be per pixel is little: the
// shadow map's test (the floor is two triangles), the floor's tiles, the trims of walls and cover,
// and the soft edge of a blob shadow. The sun's share of the colour (vDirect) is kept apart from the
// rest (vColor) so that the shadow can take it away.
const char* vertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmissive;  // rgb added light, a: flash 0..1
layout(location = 11) in vec4 aExtra;     // x glow, w unlit
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;    // world to shadow-map coordinates
uniform vec3 uLightDirection;  // the way the light travels, world space
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uSky;             // ambient from above
uniform vec3 uGround;          // ambient from below
uniform vec3 uEye;             // camera position, world space
uniform vec4 uSurface;         // this batch: x floor tiles (on large tops), y trims and dark feet, z rim light, w blob
out vec4 vColor;               // ambient, emissive and rim; a: alpha
out vec4 vDirect;              // the sun's share; a: flash
out vec3 vWorld;
out vec3 vLocal;
out vec3 vSize;                // the object's size along its own axes, world units
out vec4 vShadow;
out vec2 vSurface;             // x tiles, y trims, as they apply to this object
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vWorld = world.xyz;
    vLocal = aPosition;
    vSize = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
    vShadow = uShadowMatrix * world;
    float lit = 1.0 - aExtra.w;
    float boost = 1.0 + aExtra.x;
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    // Rim light on round shapes: the silhouette of each of a crowd stands out from the next and
    // from the floor. Shots and coins, which glow, keep their own colour.
    float facing = max(dot(n, normalize(uEye - world.xyz)), 0.0);
    float rim = pow(1.0 - facing, 3.0) * uSurface.z * lit * (1.0 - step(0.01, dot(aEmissive.rgb, vec3(1.0))));
    vec3 base = aColor.rgb * mix(vec3(1.0), ambient, lit);
    vColor = vec4(base * boost + aEmissive.rgb + rim * (0.35 + 0.5 * uLightColor), aColor.a);
    vDirect = vec4(aColor.rgb * uLightColor * (diffuse * lit * boost), clamp(aEmissive.a, 0.0, 1.0));
    float large = step(3.0, min(vSize.x, vSize.z));
    vSurface = vec2(uSurface.x * large * step(0.9, n.y), uSurface.y * step(0.3, min(vSize.x, min(vSize.y, vSize.z))));
}
)";

const char* fragmentShader = R"(
in vec4 vColor;
in vec4 vDirect;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vSize;
in vec4 vShadow;
in vec2 vSurface;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uSurface;
uniform vec2 uShadowTexel;  // x: one texel in map coordinates; y: 1 with a shadow map, 0 without
out vec4 fragColor;
void main() {
    vec3 p = vShadow.xyz;
    float lit = 1.0;
    if (uShadowTexel.y > 0.5) {
        // One filtered tap: the sampler compares the four nearest texels and blends the results
        // (2x2 percentage-closer filtering). Four taps cost a fifth more of the frame in software.
        p.z -= 0.0008;
        lit = texture(uShadowMap, p);
    }
    vec3 color = vColor.rgb + vDirect.rgb * lit;
    float shade = 1.0;
    if (vSurface.x > 0.5) {
        // One-unit tiles in world space with a seam between them and every other tile a shade
        // darker: distances and speeds on the floor read at a glance.
        vec2 cell = vWorld.xz;
        vec2 edge = abs(fract(cell) - 0.5);
        vec2 width = fwidth(cell) * 1.5 + 0.02;
        float seam = max(smoothstep(0.5 - width.x, 0.5, edge.x), smoothstep(0.5 - width.y, 0.5, edge.y));
        vec2 tile = floor(cell);
        float checker = mod(tile.x + tile.y, 2.0);
        shade = (1.0 - 0.05 * checker) * (1.0 - 0.22 * seam);
    }
    else if (vSurface.y > 0.5) {
        // Walls and cover: a light bevel along every edge and a darker foot where they meet the floor.
        vec3 d = (0.5 - abs(vLocal)) * vSize;
        float edge = d.x + d.y + d.z - min(d.x, min(d.y, d.z)) - max(d.x, max(d.y, d.z));
        float bevel = 1.0 - smoothstep(0.03, 0.09, edge);
        float foot = smoothstep(0.0, 0.45, vWorld.y);
        shade = mix(0.55, 1.0, foot) * (1.0 + 0.35 * bevel);
    }
    color *= shade;
    color = mix(color, vec3(1.0), vDirect.a);
    float alpha = vColor.a;
    if (uSurface.w > 0.5)
        alpha *= 1.0 - smoothstep(0.1, 0.5, length(vLocal.xz));
    fragColor = vec4(min(color, vec3(1.0)), alpha);
}
)";

// The shadow map's depth: casters only, seen from the light.
const char* shadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

const char* shadowFragmentShader = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Per instance: model matrix, normal matrix, colour, emissive, extra (glow, inner radius, arc, unlit).
constexpr int instanceFloats = 16 + 9 + 4 + 4 + 4;
// The extra block starts at float 16 + 9 + 4 + 4 = 33 with the glow, which puts the inner radius
// at 34, the arc at 35 and the unlit flag at 36.
constexpr int innerSlot = 34, arcSlot = 35;  // read by the annulus shaper, not by the shader

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer, so offsets have to be passed as pointers.
const void* At(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

constexpr std::size_t drawOrder[] = {
    static_cast<std::size_t>(MeshRenderer::Mesh::Cube),
    static_cast<std::size_t>(MeshRenderer::Mesh::Sphere),
    static_cast<std::size_t>(MeshRenderer::Mesh::Capsule),
    static_cast<std::size_t>(MeshRenderer::Mesh::Cylinder),
    static_cast<std::size_t>(MeshRenderer::Mesh::Cone),
    static_cast<std::size_t>(MeshRenderer::Mesh::RoundedBox),
    static_cast<std::size_t>(MeshRenderer::Mesh::Tapered),
    static_cast<std::size_t>(MeshRenderer::Mesh::Dome),
    static_cast<std::size_t>(MeshRenderer::Mesh::Wedge),
    static_cast<std::size_t>(MeshRenderer::MeshCount),      // the coarse sphere
    static_cast<std::size_t>(MeshRenderer::MeshCount) + 1,  // the coarse capsule
    static_cast<std::size_t>(MeshRenderer::Mesh::Disc),
    static_cast<std::size_t>(MeshRenderer::Mesh::Ring),
    static_cast<std::size_t>(MeshRenderer::Mesh::Plane),
};
static_assert(std::size(drawOrder) == MeshRenderer::MeshCount + 2);

bool IsFlat(MeshRenderer::Mesh kind) {
    return kind == MeshRenderer::Mesh::Plane || kind == MeshRenderer::Mesh::Disc ||
           kind == MeshRenderer::Mesh::Ring;
}

// Shots and small parts are a few pixels across: they are drawn with coarse copies of the sphere and
// the capsule, which in software rendering is most of what a crowd of them costs (every vertex goes
// through both the shadow pass and the scene pass on the driver's one vertex thread).
constexpr std::size_t coarseSphere = static_cast<std::size_t>(MeshRenderer::MeshCount);
constexpr std::size_t coarseCapsule = coarseSphere + 1;
constexpr std::size_t batchCount = coarseCapsule + 1;
constexpr float coarseBelow = 0.6f;  // the longest of a shape's scales (world units per mesh unit)

PrimitiveMesh CoarseRoundBody(float halfHeight) {
    constexpr int segments = 10, rings = 6;
    constexpr float pi = 3.14159265358979f;
    PrimitiveMesh mesh;
    std::vector<std::pair<float, float>> lats;  // (latitude, y shift)
    for (int r = 0; r <= rings; ++r) {
        const float lat = -pi / 2 + pi * static_cast<float>(r) / rings;
        if (halfHeight > 0 && r == rings / 2) {
            lats.emplace_back(lat, -halfHeight);
            lats.emplace_back(lat, halfHeight);
        } else {
            lats.emplace_back(lat, lat < 0 ? -halfHeight : halfHeight);
        }
    }
    for (const auto& [lat, shift] : lats)
        for (int c = 0; c <= segments; ++c) {
            const float lon = 2 * pi * static_cast<float>(c) / segments;
            const glm::vec3 n(std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat));
            mesh.vertices.push_back({n * 0.5f + glm::vec3(0, shift, 0), n});
        }
    auto triangle = [&mesh](int a, int b, int c) {
        const auto& v = mesh.vertices;
        const glm::vec3 pa = v[static_cast<std::size_t>(a)].position,
                        pb = v[static_cast<std::size_t>(b)].position,
                        pc = v[static_cast<std::size_t>(c)].position;
        if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-7f)
            return;  // the poles' slivers
        // Outward as PrimitiveMesh winds: cross(b - a, c - a) along the normal.
        if (glm::dot(glm::cross(pb - pa, pc - pa), v[static_cast<std::size_t>(a)].normal +
                                                       v[static_cast<std::size_t>(b)].normal +
                                                       v[static_cast<std::size_t>(c)].normal) < 0)
            std::swap(b, c);
        for (int k : {a, b, c})
            mesh.indices.push_back(static_cast<std::uint16_t>(k));
    };
    const int columns = segments + 1;
    for (int r = 0; r + 1 < static_cast<int>(lats.size()); ++r)
        for (int c = 0; c < segments; ++c) {
            const int a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
            triangle(a, b, e);
            triangle(a, e, d);
        }
    return mesh;
}

// The batch a shape is drawn in: its mesh kind, or a coarse copy for small round ones.
std::size_t BatchOf(MeshRenderer::Mesh kind, const glm::mat4& world) {
    const float longest = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                    glm::length(glm::vec3(world[2]))});
    if (longest <= coarseBelow && kind == MeshRenderer::Mesh::Sphere)
        return coarseSphere;
    if (longest <= coarseBelow && kind == MeshRenderer::Mesh::Capsule)
        return coarseCapsule;
    return static_cast<std::size_t>(kind);
}

// The mesh kind a batch draws, for its shading.
MeshRenderer::Mesh KindOf(std::size_t batch) {
    if (batch == coarseSphere)
        return MeshRenderer::Mesh::Sphere;
    if (batch == coarseCapsule)
        return MeshRenderer::Mesh::Capsule;
    return static_cast<MeshRenderer::Mesh>(batch);
}
}  // namespace

struct SceneRenderer::Shading {
    GlProgram program;
    int viewProjection = -1, lightDirection = -1, lightColor = -1, sky = -1, ground = -1;
    int shadowMatrix = -1, shadowMap = -1, shadowTexel = -1, eye = -1, surface = -1;

    bool Build(bool gles, std::string& error) {
        if (!program.Build("scene", vertexShader, fragmentShader, gles, error))
            return false;
        viewProjection = program.Uniform("uViewProjection");
        lightDirection = program.Uniform("uLightDirection");
        lightColor = program.Uniform("uLightColor");
        sky = program.Uniform("uSky");
        ground = program.Uniform("uGround");
        shadowMatrix = program.Uniform("uShadowMatrix");
        shadowMap = program.Uniform("uShadowMap");
        shadowTexel = program.Uniform("uShadowTexel");
        eye = program.Uniform("uEye");
        surface = program.Uniform("uSurface");
        return true;
    }
};

// The sun's shadow map: a depth texture the size of mapSize squared over the arena, compared in the
// sampler (hardware filtering makes each of the shader's taps a 2x2 test).
struct SceneRenderer::ShadowMap {
    static constexpr int mapSize = 1024;
    GlProgram program;
    int viewProjection = -1;
    GLuint texture = 0, framebuffer = 0;

    ~ShadowMap() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }

    // False (and nothing left bound) when the driver cannot render to a depth texture.
    bool Build(bool gles, std::string& error) {
        if (!program.Build("shadow", shadowVertexShader, shadowFragmentShader, gles, error))
            return false;
        viewProjection = program.Uniform("uViewProjection");
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, mapSize, mapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            error = "a depth texture cannot be drawn to (framebuffer status " + std::to_string(status) + ")";
            return false;
        }
        return true;
    }
};

// One instance as the GPU reads it, 37 floats or 148 bytes without gaps: model matrix at 0, normal
// matrix at 16, colour at 25, emissive and flash at 29, extra at 33. Both matrices are stored
// column by column.
struct SceneRenderer::Instance {
    float data[instanceFloats];
};

struct SceneRenderer::MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    GLsizeiptr instanceCapacity = 0;  // bytes
    // The shadow pass's casters go to a buffer of their own: writing over one that a draw of this
    // frame still reads makes a software driver finish that draw first.
    GLuint shadowInstances = 0;
    GLsizeiptr shadowCapacity = 0;  // bytes
    GLsizeiptr vertexCapacity = 0;  // bytes; grows for shaped annuli
    bool flat = false;
    // Discs and rings: every renderer draws its own shaped copy of the annulus.
    std::unique_ptr<AnnulusShaper> shaper;
    std::vector<PrimitiveMesh::Vertex> shaped;  // this frame's, every renderer's copy in turn

    ~MeshBuffers() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteBuffers(1, &instances);
        glDeleteBuffers(1, &shadowInstances);
        glDeleteVertexArrays(1, &vao);
    }
};

SceneRenderer::SceneRenderer() : opaque(batchCount), transparent(batchCount), casters(batchCount) {}

// Defined here, where Shading, Instance and MeshBuffers are complete types; the header only
// declares them, and the unique_ptr members could not delete them there.
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialize(bool gles, std::string& error) {
    shading = std::make_unique<Shading>();
    if (!shading->Build(gles, error))
        return false;
    // Shadows come from a depth texture when the driver can draw into one; otherwise (or with
    // GUNARENA_DEPTH_TEXTURES=0, to see the fallback) each small thing gets a soft dark disc.
    // GUNARENA_SHADOWS=blobs asks for the discs on any driver: a software rasterizer on a busy
    // machine pays for the map much more than for the discs, because its frame waits for the map.
    const char* depthTextures = std::getenv("GUNARENA_DEPTH_TEXTURES");
    const char* asked = std::getenv("GUNARENA_SHADOWS");
    const std::string shadows = asked != nullptr ? asked : "";
    shadowKind = ShadowKind::Blobs;
    if (depthTextures != nullptr && std::string(depthTextures) == "0") {
        Log::Info("scene: depth textures are off (GUNARENA_DEPTH_TEXTURES=0); shadows are blobs");
    } else if (shadows == "blobs") {
        Log::Info("scene: GUNARENA_SHADOWS=blobs; shadows are blobs");
    } else {
        auto map = std::make_unique<ShadowMap>();
        std::string why;
        if (map->Build(gles, why)) {
            shadowMap = std::move(map);
            shadowKind = ShadowKind::Map;
        } else {
            Log::Warning("scene: no shadow map ({}); shadows are blobs", why);
        }
    }

    for (std::size_t k = 0; k < batchCount; ++k) {
        const auto kind = KindOf(k);
        const PrimitiveMesh mesh = k == coarseSphere    ? CoarseRoundBody(0.0f)
                                   : k == coarseCapsule ? CoarseRoundBody(0.5f)
                                                        : PrimitiveMesh::Build(kind);
        auto buffers = std::make_unique<MeshBuffers>();
        buffers->flat = IsFlat(kind);
        if (kind == MeshRenderer::Mesh::Disc || kind == MeshRenderer::Mesh::Ring)
            buffers->shaper = std::make_unique<AnnulusShaper>(mesh.vertices);
        buffers->indexCount = static_cast<GLsizei>(mesh.indices.size());
        glGenVertexArrays(1, &buffers->vao);
        glBindVertexArray(buffers->vao);
        glGenBuffers(1, &buffers->vertices);
        glBindBuffer(GL_ARRAY_BUFFER, buffers->vertices);
        buffers->vertexCapacity =
            static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(PrimitiveMesh::Vertex));
        glBufferData(GL_ARRAY_BUFFER, buffers->vertexCapacity, mesh.vertices.data(),
                     buffers->shaper ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex),
                              At(offsetof(PrimitiveMesh::Vertex, normal)));
        glGenBuffers(1, &buffers->indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &buffers->shadowInstances);
        glGenBuffers(1, &buffers->instances);
        glBindBuffer(GL_ARRAY_BUFFER, buffers->instances);
        for (GLuint a = 2; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        meshes.push_back(std::move(buffers));
    }
    return true;
}

// Tries the main camera, then the tagged object, then a fixed pose. As a side effect it sets
// `background`, which BackgroundColor returns and DrawCollected clears with; without a main camera
// that is the palette's colour.
CameraView SceneRenderer::CurrentView(Engine& engine, glm::ivec2 viewport) {
    // A minimised window may report 0 by 0 pixels; at least 1 by 1 keeps a width to height ratio
    // finite.
    const glm::vec2 pixels = glm::max(glm::vec2(viewport), glm::vec2(1.0f));
    background = RenderPalette::Background;
    // The main camera is global, so one that belongs to another engine is passed over here.
    if (Camera* camera = Camera::Main(); camera != nullptr && &camera->engine() == &engine) {
        CameraView v = camera->View();
        v.pixelSize = pixels;
        background = camera->BackgroundColor();
        return v.Sanitized();
    }
    // A scene may tag its camera object before it has a camera component: use its pose with the
    // default lens rather than show nothing.
    GameObject* tagged = taggedCamera.Get();
    const long long frame = engine.time().frameCount;
    // The search time starts at -1000, so the first call may search at once: 0 - (-1000) is at
    // least 30. Until the next search is due, a cached object that has become inactive still
    // supplies its pose.
    if ((tagged == nullptr || !tagged->ActiveInHierarchy()) && frame - lastCameraSearch >= researchFrames) {
        lastCameraSearch = frame;
        tagged = nullptr;
        engine.ForEachLiveObject([&](GameObject& go) {
            if (go.CompareTag(Camera::MainCameraTag))
                tagged = &go;
            return tagged == nullptr;
        });
        taggedCamera = tagged;
    }
    CameraView v;
    if (tagged != nullptr) {
        v.position = tagged->transform().Position();
        v.rotation = tagged->transform().Rotation();
    } else {
        // Stands 12 up and 10 back and looks along the negated position, which points straight at
        // the origin.
        v.position = {0.0f, 12.0f, -10.0f};
        v.rotation = Math::LookRotation(-v.position);
    }
    v.pixelSize = pixels;
    return v.Sanitized();
}

glm::vec4 SceneRenderer::BackgroundColor() const {
    return background;
}

// Refreshes the cached light at most every 30 frames while it is usable and every 5 while it is
// not. With the last search at frame 100, a light that goes out at frame 103 is looked for again
// at 105.
void SceneRenderer::FindLight(Engine& engine) {
    DirectionalLight* current = light.Get();
    const long long frame = engine.time().frameCount;
    const bool usable = current != nullptr && current->IsActiveAndEnabled();
    // A light that went out is replaced within a few frames; a scene without any is not searched
    // every frame.
    if (frame - lastLightSearch < (usable ? researchFrames : 5))
        return;
    lastLightSearch = frame;
    light = engine.FindObjectOfType<DirectionalLight>();
}

void SceneRenderer::Collect(Engine& engine) {
    for (auto& list : opaque)
        list.clear();
    for (auto& list : transparent)
        list.clear();
    blobs.clear();
    for (auto& list : casters)
        list.clear();
    stats = {};
    casterLo = glm::vec3(1e30f);
    casterHi = glm::vec3(-1e30f);

    if (&engine != partsEngine) {
        parts.Reset();
        partsEngine = &engine;
    }
    const long long frameNo = engine.time().frameCount;
    parts.Prune(frameNo);

    auto fill = [](Instance& inst, const glm::mat4& model, const glm::mat3& normal, const glm::vec4& color,
                   const glm::vec4& emissive, const glm::vec4& extra) {
        float* d = inst.data;
        std::memcpy(d, glm::value_ptr(model), 16 * sizeof(float));
        std::memcpy(d + 16, glm::value_ptr(normal), 9 * sizeof(float));
        std::memcpy(d + 25, glm::value_ptr(color), 4 * sizeof(float));
        std::memcpy(d + 29, glm::value_ptr(emissive), 4 * sizeof(float));
        std::memcpy(d + 33, glm::value_ptr(extra), 4 * sizeof(float));
    };

    for (MeshRenderer* r : RenderWorld::Renderers()) {
        if (&r->engine() != &engine || !r->Visible())
            continue;
        const glm::vec4 color = r->Color();
        if (color.a <= 0.001f)
            continue;
        const int kind = static_cast<int>(r->GetMesh());
        if (kind < 0 || kind >= MeshRenderer::MeshCount)
            continue;
        const glm::mat4 model = r->transform().LocalToWorld();
        const auto& block = r->PropertyBlock();
        float flash = 0, glow = 0, arc = 360;
        if (!block.IsEmpty()) {
            flash = glm::clamp(block.GetFloat(MeshRenderer::FlashProperty), 0.0f, 1.0f);
            glow = std::max(block.GetFloat(MeshRenderer::GlowProperty), 0.0f);
            arc = block.GetFloat(MeshRenderer::ArcProperty, 360.0f);
        }
        const float inner = r->GetMesh() == MeshRenderer::Mesh::Ring ? r->InnerRadius() : 0.0f;
        // Its own mesh, or one instance per shape of its model, each in the batch of its mesh kind.
        for (const RenderParts::Part& part : parts.Of(*r, frameNo)) {
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(part.world));
            Instance inst;
            fill(inst, part.world, normal, part.color, glm::vec4(r->Emissive(), flash),
                 glm::vec4(glow, inner, arc, 0.0f));
            const std::size_t batch = BatchOf(part.mesh, part.world);
            (part.color.a < 0.999f ? transparent : opaque)[batch].push_back(inst);
            // Meshes span at most −1..1 on each of their own axes: this box holds the whole of it.
            const glm::vec3 at(part.world[3]);
            const glm::vec3 reach = glm::abs(glm::vec3(part.world[0])) + glm::abs(glm::vec3(part.world[1])) +
                                    glm::abs(glm::vec3(part.world[2]));
            if (part.color.a >= 0.999f) {
                casterLo = glm::min(casterLo, at - reach);
                casterHi = glm::max(casterHi, at + reach);
                // The floor's slab and whatever lies flat on it would only fill the shadow map
                // with depth that shades nothing.
                if (at.y + reach.y > floorHeight + 0.05f)
                    casters[batch].push_back(inst);
            }
        }
        ++stats.renderers;
        const glm::vec3 centre(model[3]);
        if (shadowKind == ShadowKind::Blobs && !IsFlat(r->GetMesh())) {
            // A soft disc on the floor under each small thing (a character's parts, a shot), fainter
            // the higher it is; walls and cover are too big for one and need none.
            const float radius =
                0.5f * std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
            const float height = centre.y - floorHeight;
            if (radius >= 0.05f && radius <= 1.5f && height > -0.5f && height < 5.0f) {
                const float size = 2.0f * radius * 1.6f + 0.15f * std::max(height, 0.0f);
                const glm::mat4 disc = glm::scale(
                    glm::translate(glm::mat4(1.0f), glm::vec3(centre.x, floorHeight + 0.02f, centre.z)),
                    glm::vec3(size, 1.0f, size));
                Instance blob;
                const float alpha = 0.5f * color.a * glm::clamp(1.0f - height / 5.0f, 0.2f, 1.0f);
                fill(blob, disc, glm::mat3(1.0f), glm::vec4(0.0f, 0.0f, 0.0f, alpha), glm::vec4(0.0f),
                     glm::vec4(0, 0, 360, 1));
                blobs.push_back(blob);
            }
        }
    }

    auto& spheres = transparent[static_cast<std::size_t>(MeshRenderer::Mesh::Sphere)];
    for (ParticleEffect* e : RenderWorld::Effects()) {
        if (&e->engine() != &engine || !e->IsPlaying())
            continue;
        const int n = e->ParticleCount();
        for (int i = 0; i < n; ++i) {
            ParticleEffect::Particle p;
            if (!e->Sample(i, p) || p.size <= 0 || p.color.a <= 0.01f)
                continue;
            const glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1.0f), p.position), glm::vec3(p.size));
            Instance inst;
            fill(inst, model, glm::mat3(1.0f), p.color, glm::vec4(0.0f), glm::vec4(0, 0, 360, 1));
            spheres.push_back(inst);
            ++stats.particles;
        }
    }
}

void SceneRenderer::DrawBatch(MeshBuffers& mesh, const std::vector<Instance>& instances, bool depthOnly) {
    if (instances.empty())
        return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, depthOnly ? mesh.shadowInstances : mesh.instances);
    GLsizeiptr& capacity = depthOnly ? mesh.shadowCapacity : mesh.instanceCapacity;
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    // Flat meshes are seen from both sides (a marker on a slope, a plane tilted as a wall); the
    // shadow pass sets its own culling.
    if (!depthOnly) {
        if (mesh.flat)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
    }

    if (!mesh.shaper) {
        PointInstanceAttributes(0);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
        ++stats.drawCalls;
        return;
    }

    // A disc or ring per draw, each with its own shaped annulus. The vertex layout stays the one
    // every other batch uses, so the driver draws them with the vertex stage it already compiled.
    mesh.shaped.clear();
    for (const Instance& inst : instances)
        mesh.shaper->Shape(inst.data[innerSlot], inst.data[arcSlot], mesh.shaped);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    const auto vertexBytes = static_cast<GLsizeiptr>(mesh.shaped.size() * sizeof(PrimitiveMesh::Vertex));
    if (vertexBytes > mesh.vertexCapacity) {
        mesh.vertexCapacity = std::max<GLsizeiptr>(vertexBytes, mesh.vertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, mesh.vertexCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, mesh.shaped.data());
    const std::size_t perInstance = mesh.shaper->VertexCount() * sizeof(PrimitiveMesh::Vertex);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex), At(i * perInstance));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex),
                              At(i * perInstance + offsetof(PrimitiveMesh::Vertex, normal)));
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
        PointInstanceAttributes(i * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
        ++stats.drawCalls;
    }
}

void SceneRenderer::PointInstanceAttributes(std::size_t offset) {
    const GLsizei stride = sizeof(Instance);
    auto at = [offset](int floats) { return At(offset + static_cast<std::size_t>(floats) * sizeof(float)); };
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(static_cast<GLuint>(6 + c), 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(29));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(33));
}

void SceneRenderer::Draw(Engine& engine, const CameraView& view, glm::ivec2 viewport) {
    Collect(engine);
    FindLight(engine);
    viewProjection = view.ViewProjection();
    eye = view.position;
    lightDirection = Math::Euler({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1);
    lightColor = glm::vec3(1.0f);
    if (DirectionalLight* sun = light.Get(); sun != nullptr && sun->IsActiveAndEnabled()) {
        lightDirection = sun->transform().Forward();
        lightColor = sun->Color() * std::max(sun->Intensity(), 0.0f);
    }
    lightDirection = Math::SafeNormalize(lightDirection);
    FitShadow(view);
    DrawCollected(viewport);
}

void SceneRenderer::FitShadow(const CameraView& view) {
    if (shadowKind != ShadowKind::Map)
        return;
    glm::vec3 lo = casterLo, hi = casterHi;
    if (lo.x > hi.x) {
        lo = hi = glm::vec3(0.0f);
    }
    // A scene with a ground reaching the horizon is cut to the part round the camera, so that the
    // map's texels stay small on the arena.
    const glm::vec3 focus(view.position.x, 0.0f, view.position.z);
    const glm::vec3 reach(maxShadowReach, 30.0f, maxShadowReach);
    lo = glm::clamp(lo, focus - reach, focus + reach);
    hi = glm::clamp(hi, focus - reach, focus + reach);
    shadowFrustum = ShadowFrustum::Fit(lo, hi, lightDirection, ShadowMap::mapSize);
}

void SceneRenderer::Prepare(glm::ivec2 viewport) {
    // A speck in the middle of the view: small, but on screen, so that it goes through every stage
    // of the driver's pipeline.
    for (auto& list : opaque)
        list.clear();
    for (auto& list : transparent)
        list.clear();
    Instance inst;
    const glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(0.02f));
    const float* m = glm::value_ptr(model);
    std::copy(m, m + 16, inst.data);
    const glm::mat3 normal(1.0f);
    const float* n = glm::value_ptr(normal);
    std::copy(n, n + 9, inst.data + 16);
    const float rest[] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 360, 0};  // colour, emissive, extra
    std::copy(std::begin(rest), std::end(rest), inst.data + 25);
    const auto cube = static_cast<std::size_t>(MeshRenderer::Mesh::Cube);
    opaque[cube].push_back(inst);
    inst.data[28] = 0.5f;  // alpha
    transparent[cube].push_back(inst);
    viewProjection = glm::mat4(1.0f);
    lightDirection = glm::vec3(0.0f, -1.0f, 0.0f);
    lightColor = glm::vec3(1.0f);
    const auto plane = static_cast<std::size_t>(MeshRenderer::Mesh::Plane);
    casters[cube].push_back(inst);
    opaque[plane].push_back(inst);  // the floor's tiles
    blobs.push_back(inst);
    shadowFrustum = ShadowFrustum::Fit(glm::vec3(-1.0f), glm::vec3(1.0f), lightDirection, 16);
    DrawCollected(viewport);
    opaque[cube].clear();
    transparent[cube].clear();
    opaque[plane].clear();
    casters[cube].clear();
    blobs.clear();
    stats = {};
}

void SceneRenderer::DrawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap->framebuffer);
    glViewport(0, 0, ShadowMap::mapSize, ShadowMap::mapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both sides of every caster, pushed back by its slope: thin walls still cast, and lit faces
    // never shadow themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadowMap->program.Use();
    glUniformMatrix4fv(shadowMap->viewProjection, 1, GL_FALSE,
                       glm::value_ptr(shadowFrustum.ViewProjection()));
    for (std::size_t k : drawOrder) {
        // The floor and the marks on it cast nothing anybody could see.
        if (meshes[k]->flat || casters[k].empty())
            continue;
        DrawBatch(*meshes[k], casters[k], true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawCollected(glm::ivec2 viewport) {
    const bool mapped = shadowKind == ShadowKind::Map;
    if (mapped)
        DrawShadowMap();
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Engine space is left-handed and the view flips z into OpenGL's right-handed eye space, which
    // mirrors winding: outward triangles arrive clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    shading->program.Use();
    glUniformMatrix4fv(shading->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(shading->lightDirection, 1, glm::value_ptr(lightDirection));
    // A third of the light comes from the sky and ground, tinted by the sun, so shadowed sides keep
    // their colour and a season's light colours the shade as well.
    glUniform3f(shading->lightColor, lightColor.r * 0.8f, lightColor.g * 0.8f, lightColor.b * 0.8f);
    const float brightest = std::max({lightColor.r, lightColor.g, lightColor.b, 1e-3f});
    const glm::vec3 tint = glm::mix(glm::vec3(1.0f), lightColor / brightest, 0.6f);
    const glm::vec3 sky = glm::vec3(0.42f, 0.45f, 0.52f) * tint,
                    ground = glm::vec3(0.24f, 0.23f, 0.22f) * tint;
    glUniform3fv(shading->sky, 1, glm::value_ptr(sky));
    glUniform3fv(shading->ground, 1, glm::value_ptr(ground));
    glUniform3fv(shading->eye, 1, glm::value_ptr(eye));
    const glm::mat4 toMap = mapped ? shadowFrustum.TextureMatrix() : glm::mat4(0.0f);
    glUniformMatrix4fv(shading->shadowMatrix, 1, GL_FALSE, glm::value_ptr(toMap));
    glUniform2f(shading->shadowTexel, 1.0f / static_cast<float>(ShadowMap::mapSize), mapped ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mapped ? shadowMap->texture : 0);
    glUniform1i(shading->shadowMap, 0);

    auto surface = [this](std::size_t batch) {
        const auto mesh = KindOf(batch);
        if (mesh == MeshRenderer::Mesh::Plane)
            glUniform4f(shading->surface, 1, 0, 0, 0);
        else if (mesh == MeshRenderer::Mesh::Cube)  // the floor may be a slab
            glUniform4f(shading->surface, 1, 1, 0, 0);
        else if (IsFlat(mesh))
            glUniform4f(shading->surface, 0, 0, 0, 0);
        else
            glUniform4f(shading->surface, 0, 0, 0.9f, 0);
    };
    // Big flat things last: whatever stands on the floor is drawn first and hides floor pixels
    // before they are shaded.
    for (std::size_t k : drawOrder) {
        if (opaque[k].empty())
            continue;
        surface(k);
        DrawBatch(*meshes[k], opaque[k], false);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!blobs.empty()) {
        glUniform4f(shading->surface, 0, 0, 0, 1);
        DrawBatch(*meshes[static_cast<std::size_t>(MeshRenderer::Mesh::Plane)], blobs, false);
    }
    for (std::size_t k : drawOrder) {
        if (transparent[k].empty())
            continue;
        surface(k);
        DrawBatch(*meshes[k], transparent[k], false);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

}  // namespace Platform
