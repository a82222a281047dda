/*
 * Turns a mesh renderer into the list of coloured meshes to draw for one frame. Of first binds the
 * renderer, which finds its model, animator and attachment host once and caches them, then poses
 * the model's nodes and places each shape under its node. Placement and Posed call each other up
 * the chain of hosts, and the frame number kept in a binding stops a model from being posed twice
 * in one frame. Whatever cannot be found falls back to the renderer's plain mesh or its own
 * matrix.
 */
#include "platform/graphics/RenderParts.h"

#include "platform/animation/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/ModelAsset.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
// The first hit wins: the object itself, then its direct children, then its parent. Deeper
// descendants and siblings are not searched, and without a hit the model is posed with no
// animation.
Animator* FindAnimator(GameObject& object) {
    if (auto* a = object.GetComponent<Animator>())
        return a;
    for (const auto& child : object.Children())
        if (auto* a = child->GetComponent<Animator>())
            return a;
    if (GameObject* parent = object.Parent())
        return parent->GetComponent<Animator>();
    return nullptr;
}
}  // namespace

float RenderParts::Brightness(const GameObject& object) {
    // A 64-bit mix of the id (splitmix's finaliser), folded into 0..1.
    std::uint64_t h = object.InstanceId() + 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    // The low 16 bits pick the shade: 0 gives 0.95 and 65535 gives 1.05. The id is the only input,
    // so an object keeps its shade from frame to frame.
    const float unit = static_cast<float>(h & 0xFFFFu) / 65535.0f;
    return 0.95f + 0.1f * unit;
}

void RenderParts::Reset() {
    bindings.clear();
    models.clear();
}

void RenderParts::Prune(long long frame) {
    // At most one sweep per 60 frames: after a sweep at frame 100, calls up to frame 159 return
    // here.
    if (frame - lastPrune < 60)
        return;
    lastPrune = frame;
    for (auto it = bindings.begin(); it != bindings.end();) {
        // Besides renderers that are gone, this drops those not bound for more than 60 frames; one
        // that is drawn again later simply gets a new binding.
        if (it->second.self.Get() != it->first || frame - it->second.seenFrame > 60)
            it = bindings.erase(it);
        else
            ++it;
    }
}

const ModelAsset* RenderParts::LoadModel(MeshRenderer& renderer) {
    const std::string& name = renderer.Model();
    if (auto it = models.find(name); it != models.end()) {
        // An empty Ref is a model that failed (and was logged); one whose asset is gone belonged
        // to a content library since replaced, and is loaded again.
        if (it->second.Get() != nullptr || !it->second.WasSet())
            return it->second.Get();
        models.erase(it);
    }
    std::string error;
    DataAsset* asset = renderer.engine().Content().Asset(name, error);
    auto* model = dynamic_cast<ModelAsset*>(asset);
    // The cast gives null both for a missing asset and for one of another type, so `asset` has to
    // be tested first to log the right reason.
    if (asset == nullptr) {
        Log::Warning("mesh renderer on '{}': model '{}' cannot be loaded ({}); drawing its plain mesh",
                     renderer.gameObject().Name(), name, error);
    } else if (model == nullptr) {
        Log::Warning("mesh renderer on '{}': asset '{}' is a {}, not a ModelAsset; drawing its plain mesh",
                     renderer.gameObject().Name(), name, asset->Type().Name());
    } else if (model->Shapes().empty()) {
        Log::Warning("mesh renderer on '{}': model '{}' has no shapes; drawing its plain mesh",
                     renderer.gameObject().Name(), name);
        model = nullptr;
    }
    // Failures are stored too, as an empty Ref, so later renderers of the same name get null
    // without another load or warning.
    models[name] = Ref<ModelAsset>(model);
    return model;
}

RenderParts::Binding& RenderParts::Bind(MeshRenderer& renderer, long long frame) {
    // References into an unordered_map survive insertions, so this one stays good while Placement
    // binds a host and adds its entry. Only erasing ends it, which Prune and Reset do.
    Binding& b = bindings[&renderer];
    // A new renderer, another one where a gone one was, or a model whose content was replaced.
    if (b.self.Get() != &renderer || (b.model.WasSet() && b.model.Get() == nullptr))
        b = Binding{};
    b.seenFrame = frame;
    if (b.bound)
        return b;
    // Set before the lookups, so one that fails is not repeated, nor its warning logged, on every
    // frame.
    b.bound = true;
    b.self = Ref<MeshRenderer>(&renderer);
    GameObject& object = renderer.gameObject();
    b.brightness = Brightness(object);
    if (!renderer.Model().empty()) {
        if (const ModelAsset* model = LoadModel(renderer)) {
            b.model = Ref<ModelAsset>(const_cast<ModelAsset*>(model));
            b.animator = Ref<Animator>(FindAnimator(object));
        }
    }
    if (!renderer.AttachTo().empty()) {
        GameObject* child = &object;
        // `child` trails `above` by one level. For a barrel under a gun under a hero with the
        // model, the search ends with `above` at the hero and `child` at the gun, the object
        // Placement measures from.
        for (GameObject* above = object.Parent(); above != nullptr; child = above, above = above->Parent()) {
            for (MeshRenderer* candidate : above->GetComponents<MeshRenderer>()) {
                if (candidate->Model().empty() || LoadModel(*candidate) == nullptr)
                    continue;
                // LoadModel has just succeeded, so the map holds a live model under this name.
                const int node = models[candidate->Model()]->FindNode(renderer.AttachTo());
                if (node < 0) {
                    Log::Warning(
                        "mesh renderer on '{}': model '{}' has no node '{}' to attach to; drawing it "
                        "at its own place",
                        object.Name(), candidate->Model(), renderer.AttachTo());
                } else {
                    b.host = Ref<MeshRenderer>(candidate);
                    b.hostChild = Ref<GameObject>(child);
                    b.hostNode = node;
                }
                // The nearest usable model ends the search even when it lacks the node; models
                // further up are not tried.
                return b;
            }
        }
        Log::Warning(
            "mesh renderer on '{}': no model above it to attach to '{}'; drawing it at its own place",
            object.Name(), renderer.AttachTo());
    }
    return b;
}

const std::vector<glm::mat4>& RenderParts::Posed(Binding& b, MeshRenderer& renderer, long long frame) {
    if (b.posedFrame == frame)
        return b.nodes;
    // Marked before the work, so a call that comes back here through Placement in the same frame
    // returns instead of recursing.
    b.posedFrame = frame;
    const ModelAsset* model = b.model.Get();
    const Pose* pose = nullptr;
    // A disabled animator is passed over, which leaves `pose` null for NodeMatrices.
    if (Animator* animator = b.animator.Get(); animator != nullptr && animator->IsActiveAndEnabled()) {
        animator->SamplePose(b.pose);
        pose = &b.pose;
    }
    model->NodeMatrices(pose, b.nodes);
    const glm::mat4 world = Placement(b, renderer, frame);
    for (glm::mat4& m : b.nodes)
        m = world * m;
    return b.nodes;
}

glm::mat4 RenderParts::Placement(Binding& b, MeshRenderer& renderer, long long frame) {
    const glm::mat4 own = renderer.transform().LocalToWorld();
    MeshRenderer* host = b.host.Get();
    GameObject* child = b.hostChild.Get();
    if (host == nullptr || child == nullptr || host == &renderer)
        return own;
    // The host may come later in the draw order or not be drawn at all, so it is bound here on
    // demand. This also renews its seenFrame and keeps Prune from dropping it.
    Binding& hb = Bind(*host, frame);
    if (!hb.model || hb.host.Get() == &renderer)
        return own;
    const auto& nodes = Posed(hb, *host, frame);
    // The index was found when this renderer was bound, while the host's model may have been
    // loaded anew since, so it is checked against the current node count.
    if (b.hostNode < 0 || static_cast<std::size_t>(b.hostNode) >= nodes.size())
        return own;
    // The renderer keeps its place relative to the host's child it hangs under (a firearm's parts
    // relative to the firearm), and that child is moved from the host object into the node.
    return nodes[static_cast<std::size_t>(b.hostNode)] * glm::inverse(child->transform().LocalToWorld()) *
           own;
}

const std::vector<RenderParts::Part>& RenderParts::Of(MeshRenderer& renderer, long long frame) {
    parts.clear();
    Binding& b = Bind(renderer, frame);
    const glm::vec4 color = renderer.Color();
    const ModelAsset* model = b.model.Get();
    if (model == nullptr) {
        parts.push_back({renderer.GetMesh(), Placement(b, renderer, frame), color});
        return parts;
    }
    const auto& nodes = Posed(b, renderer, frame);
    const glm::vec3 shade = glm::vec3(b.brightness);
    for (const ModelAsset::Shape& s : model->Shapes()) {
        glm::vec4 c = s.color;
        // Tinted shapes take the renderer's colour and the object's shade: a channel of 0.8 with a
        // renderer colour of 0.5 and brightness 1.05 gives 0.42. Other shapes keep their own RGB
        // but still take the alpha, so fading a renderer fades its whole model.
        if (s.tint)
            c *= glm::vec4(glm::vec3(color) * shade, color.a);
        else
            c.a *= color.a;
        parts.push_back({s.mesh, nodes[static_cast<std::size_t>(s.node)] * s.local, c});
    }
    return parts;
}

}  // namespace Platform
