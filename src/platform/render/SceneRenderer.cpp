#include "platform/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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
#include "platform/graphics/RenderWorld.h"
#include "platform/log/Log.h"
#include "platform/render/AnnulusShaper.h"
#include "platform/render/GlProgram.h"

namespace Platform {

namespace {
// Searching the scene for the light or a tagged camera object walks every object, so it happens
// every half second at most while a cached one is still fine.
constexpr long long researchFrames = 30;

// Lighting is worked out per vertex: primitive shapes look the same either way, and in software
// rendering the per-pixel work is what the frame time is made of. Discs and rings arrive already
// shaped (AnnulusShaper): the shader has no branches and no trigonometry, which keeps the driver's
// compile of it, part of the wait for the first frame, short.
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
uniform vec3 uLightDirection;  // the way the light travels, world space
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uSky;             // ambient from above
uniform vec3 uGround;          // ambient from below
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    vec3 color = aColor.rgb;
    if (aExtra.w < 0.5) {
        vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color *= mix(uGround, uSky, n.y * 0.5 + 0.5) + uLightColor * diffuse;
    }
    color = color * (1.0 + aExtra.x) + aEmissive.rgb;
    color = mix(color, vec3(1.0), clamp(aEmissive.a, 0.0, 1.0));
    vColor = vec4(min(color, vec3(1.0)), aColor.a);
}
)";

const char* fragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Per instance: model matrix, normal matrix, colour, emissive, extra (glow, inner radius, arc, unlit).
constexpr int instanceFloats = 16 + 9 + 4 + 4 + 4;
constexpr int innerSlot = 34, arcSlot = 35;  // read by the annulus shaper, not by the shader

const void* At(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

constexpr std::size_t drawOrder[] = {
    static_cast<std::size_t>(MeshRenderer::Mesh::Cube),
    static_cast<std::size_t>(MeshRenderer::Mesh::Sphere),
    static_cast<std::size_t>(MeshRenderer::Mesh::Capsule),
    static_cast<std::size_t>(MeshRenderer::Mesh::Cylinder),
    static_cast<std::size_t>(MeshRenderer::Mesh::Cone),
    static_cast<std::size_t>(MeshRenderer::Mesh::Disc),
    static_cast<std::size_t>(MeshRenderer::Mesh::Ring),
    static_cast<std::size_t>(MeshRenderer::Mesh::Plane),
};
static_assert(std::size(drawOrder) == MeshRenderer::MeshCount);

bool IsFlat(MeshRenderer::Mesh kind) {
    return kind == MeshRenderer::Mesh::Plane || kind == MeshRenderer::Mesh::Disc ||
           kind == MeshRenderer::Mesh::Ring;
}
}  // namespace

struct SceneRenderer::Shading {
    GlProgram program;
    int viewProjection = -1, lightDirection = -1, lightColor = -1, sky = -1, ground = -1;

    bool Build(bool gles, std::string& error) {
        if (!program.Build("scene", vertexShader, fragmentShader, gles, error))
            return false;
        viewProjection = program.Uniform("uViewProjection");
        lightDirection = program.Uniform("uLightDirection");
        lightColor = program.Uniform("uLightColor");
        sky = program.Uniform("uSky");
        ground = program.Uniform("uGround");
        return true;
    }
};

struct SceneRenderer::Instance {
    float data[instanceFloats];
};

struct SceneRenderer::MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    GLsizeiptr instanceCapacity = 0;  // bytes
    GLsizeiptr vertexCapacity = 0;    // bytes; grows for shaped annuli
    bool flat = false;
    // Discs and rings: every renderer draws its own shaped copy of the annulus.
    std::unique_ptr<AnnulusShaper> shaper;
    std::vector<PrimitiveMesh::Vertex> shaped;  // this frame's, every renderer's copy in turn

    ~MeshBuffers() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteBuffers(1, &instances);
        glDeleteVertexArrays(1, &vao);
    }
};

SceneRenderer::SceneRenderer()
    : opaque(static_cast<std::size_t>(MeshRenderer::MeshCount)),
      transparent(static_cast<std::size_t>(MeshRenderer::MeshCount)) {}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialize(bool gles, std::string& error) {
    shading = std::make_unique<Shading>();
    if (!shading->Build(gles, error))
        return false;

    for (int k = 0; k < MeshRenderer::MeshCount; ++k) {
        const auto kind = static_cast<MeshRenderer::Mesh>(k);
        const PrimitiveMesh mesh = PrimitiveMesh::Build(kind);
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

CameraView SceneRenderer::CurrentView(Engine& engine, glm::ivec2 viewport) {
    const glm::vec2 pixels = glm::max(glm::vec2(viewport), glm::vec2(1.0f));
    background = RenderPalette::Background;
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
        v.position = {0.0f, 12.0f, -10.0f};
        v.rotation = Math::LookRotation(-v.position);
    }
    v.pixelSize = pixels;
    return v.Sanitized();
}

glm::vec4 SceneRenderer::BackgroundColor() const {
    return background;
}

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
    stats = {};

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
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        const auto& block = r->PropertyBlock();
        float flash = 0, glow = 0, arc = 360;
        if (!block.IsEmpty()) {
            flash = glm::clamp(block.GetFloat(MeshRenderer::FlashProperty), 0.0f, 1.0f);
            glow = std::max(block.GetFloat(MeshRenderer::GlowProperty), 0.0f);
            arc = block.GetFloat(MeshRenderer::ArcProperty, 360.0f);
        }
        const float inner = r->GetMesh() == MeshRenderer::Mesh::Ring ? r->InnerRadius() : 0.0f;
        Instance inst;
        fill(inst, model, normal, color, glm::vec4(r->Emissive(), flash), glm::vec4(glow, inner, arc, 0.0f));
        (color.a < 0.999f ? transparent : opaque)[static_cast<std::size_t>(kind)].push_back(inst);
        ++stats.renderers;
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

void SceneRenderer::DrawBatch(MeshBuffers& mesh, const std::vector<Instance>& instances) {
    if (instances.empty())
        return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    if (bytes > mesh.instanceCapacity) {
        mesh.instanceCapacity = std::max<GLsizeiptr>(bytes, mesh.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, mesh.instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    // Flat meshes are seen from both sides (a marker on a slope, a plane tilted as a wall).
    if (mesh.flat)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);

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
    lightDirection = Math::Euler({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1);
    lightColor = glm::vec3(1.0f);
    if (DirectionalLight* sun = light.Get(); sun != nullptr && sun->IsActiveAndEnabled()) {
        lightDirection = sun->transform().Forward();
        lightColor = sun->Color() * std::max(sun->Intensity(), 0.0f);
    }
    lightDirection = Math::SafeNormalize(lightDirection);
    DrawCollected(viewport);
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
    DrawCollected(viewport);
    opaque[cube].clear();
    transparent[cube].clear();
    stats = {};
}

void SceneRenderer::DrawCollected(glm::ivec2 viewport) {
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
    // A quarter of the light comes from the sky and ground, so shadowed sides keep their colour.
    glUniform3f(shading->lightColor, lightColor.r * 0.75f, lightColor.g * 0.75f, lightColor.b * 0.75f);
    glUniform3f(shading->sky, 0.45f, 0.47f, 0.52f);
    glUniform3f(shading->ground, 0.25f, 0.24f, 0.23f);

    // Big flat things last: whatever stands on the floor is drawn first and hides floor pixels
    // before they are shaded.
    for (std::size_t k : drawOrder)
        DrawBatch(*meshes[k], opaque[k]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (std::size_t k : drawOrder)
        DrawBatch(*meshes[k], transparent[k]);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace Platform
