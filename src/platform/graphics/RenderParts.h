#pragma once
// What the window draws each mesh renderer as, frame by frame: its own mesh at its object, or, with
// a model, one part per shape of the model, posed by the character's animator; a renderer attached
// to a node of the model above it follows that node. It keeps, per renderer, what it found once (the
// loaded model, the animator, the renderer it hangs from), and per frame each model's node matrices,
// so a model is posed once per frame however many renderers hang from it.
//
// Only the window uses it: nothing here runs headless, and it only reads the scene (sampling a
// pose changes nothing the game computes). A model that cannot be loaded is logged once by name and
// its renderers draw their plain mesh.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation/Pose.h"
#include "platform/core/Object.h"
#include "platform/graphics/MeshRenderer.h"

namespace Platform {

class Animator;
class Engine;
class GameObject;
class ModelAsset;

class RenderParts {
public:
    struct Part {
        MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Cube;
        glm::mat4 world{1.0f};
        glm::vec4 color{1.0f};  ///< display RGBA, the renderer's own colour applied
    };

    /// The parts `renderer` is drawn as in frame `frame` (the engine's frame count). The list is
    /// valid until the next call.
    const std::vector<Part>& Of(MeshRenderer& renderer, long long frame);
    /// Forgets every renderer and model (another engine is drawn, or its content was replaced).
    void Reset();
    /// Drops what it keeps for renderers that are gone; cheap to call every frame.
    void Prune(long long frame);

    /// The factor on a model's tinted colours, 0.95..1.05 by the object's id, so that the members
    /// of a crowd differ a little in shade.
    static float Brightness(const GameObject& object);

private:
    struct Binding {
        Ref<MeshRenderer> self;
        Ref<ModelAsset> model;  // empty: draws its mesh
        Ref<Animator> animator;
        Ref<MeshRenderer> host;     // the renderer above whose model it hangs from (attachTo)
        Ref<GameObject> hostChild;  // the host object's child on the way down to this renderer
        int hostNode = -1;
        bool bound = false;
        float brightness = 1.0f;
        Pose pose;
        std::vector<glm::mat4> nodes;  // model space to world, by node, for frame `posedFrame`
        long long posedFrame = -1;
        long long seenFrame = -1;
    };

    Binding& Bind(MeshRenderer& renderer, long long frame);
    const ModelAsset* LoadModel(MeshRenderer& renderer);
    // The node matrices of a bound model renderer, posed once per frame.
    const std::vector<glm::mat4>& Posed(Binding& b, MeshRenderer& renderer, long long frame);
    // Where a renderer is drawn: its object's matrix, or its place under the host's node.
    glm::mat4 Placement(Binding& b, MeshRenderer& renderer, long long frame);

    std::unordered_map<const MeshRenderer*, Binding> bindings;
    std::unordered_map<std::string, Ref<ModelAsset>> models;  // loaded by name; empty Ref: failed
    std::vector<Part> parts;
    long long lastPrune = -1;
};

}  // namespace Platform
