/*
 * Turns the node and shape data of a loaded model into two flat lists that are cheap to pose and
 * draw. Compile runs on load and orders nodes so that a parent precedes its children; shapes then
 * refer to nodes by index in that order. NodeMatrices relies on the order to place the whole tree
 * in one pass, and FindNode gives indices into the same list. Bad content is logged and then left
 * out or replaced, so loading carries on.
 */
#include "platform/graphics/ModelAsset.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <unordered_map>

#include "platform/animation/Pose.h"
#include "platform/graphics/RenderPalette.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_ASSET(ModelAsset)

namespace {
// "hips/torso/armR" gives "hips/torso"; "hips" has no slash and gives an empty view, which Compile
// takes as a node at the root. The result points into the caller's characters.
std::string_view ParentPath(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Equals translation * rotation * scale: scaling the rotation's columns applies scale first, along
// the object's own axes, and the last column holds the position.
glm::mat4 Compose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// Rejects infinities as well as NaN.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Turns about x first, then y, then z, all about fixed axes, as the rightmost factor acts first.
// With (90, 90, 0), +y goes to +z and then to +x.
glm::quat ModelAsset::EulerXYZ(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.z, glm::vec3(0, 0, 1)) * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
           glm::angleAxis(r.x, glm::vec3(1, 0, 0));
}

void ModelAsset::OnLoaded() {
    Compile();
}

void ModelAsset::Compile() {
    // Both lists are rebuilt from `nodes`, so node indices obtained before a Compile may no longer
    // match.
    compiled.clear();
    shapes.clear();
    const std::string& name = AssetName();
    // Shallower paths first, so that every parent is placed before its children; content order is
    // kept among nodes of the same depth.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ModelNodeData& n = nodes[i];
        // A slash at either end would upset the depth count and the parent lookup: "/hips" would
        // count as depth 1 with an empty parent.
        if (n.path.empty() || n.path.front() == '/' || n.path.back() == '/') {
            Log::Warning(
                "model '{}': node {} has the path '{}'; leaving it out (paths read like \"hips/torso\")",
                name, i, n.path);
            continue;
        }
        order.push_back(i);
    }
    auto depth = [&](std::size_t i) { return std::count(nodes[i].path.begin(), nodes[i].path.end(), '/'); };
    // Stability also decides duplicates: equal paths have equal depth, so the one kept below is
    // the first in content.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth(a) < depth(b); });

    std::unordered_map<std::string, int> byPath;
    std::vector<std::size_t> source;  // compiled index -> index into `nodes`
    for (std::size_t i : order) {
        const ModelNodeData& n = nodes[i];
        // The later duplicate never enters `source`, so its shapes are dropped along with it.
        if (byPath.count(n.path) != 0) {
            Log::Warning("model '{}': node '{}' appears twice; keeping the first", name, n.path);
            continue;
        }
        Node node;
        node.path = n.path;
        const std::string_view parent = ParentPath(n.path);
        if (!parent.empty()) {
            // Only the direct parent is looked up: with "a" and "a/b/c" but no "a/b", the last
            // hangs from the root, not from "a".
            if (auto it = byPath.find(std::string(parent)); it != byPath.end()) {
                node.parent = it->second;
            } else {
                Log::Warning(
                    "model '{}': node '{}' has no parent node '{}'; hanging it from the model's root", name,
                    n.path, parent);
            }
        }
        // One bad component discards position, rotation and scale together, but the node stays so
        // that its children still find their parent.
        if (!Finite(n.position) || !Finite(n.rotation) || !Finite(n.scale)) {
            Log::Warning(
                "model '{}': node '{}' has a value that is not a number; using its rest at the pivot", name,
                n.path);
        } else {
            node.position = n.position;
            node.rotation = EulerXYZ(n.rotation);
            node.scale = n.scale;
        }
        compiled.push_back(std::move(node));
        source.push_back(i);
        // Reads the path from the stored node because `node` has just been moved from.
        byPath.emplace(compiled.back().path, static_cast<int>(compiled.size() - 1));
    }

    for (std::size_t c = 0; c < compiled.size(); ++c) {
        const ModelNodeData& n = nodes[source[c]];
        for (std::size_t s = 0; s < n.shapes.size(); ++s) {
            const ModelShapeData& d = n.shapes[s];
            Shape shape;
            shape.node = static_cast<int>(c);
            const int kind = static_cast<int>(d.mesh);
            shape.mesh = d.mesh;
            if (kind < 0 || kind >= MeshRenderer::MeshCount) {
                Log::Warning("model '{}': shape {} of '{}' has an unknown mesh {}; drawing a cube", name, s,
                             n.path, kind);
                shape.mesh = MeshRenderer::Mesh::Cube;
            }
            if (!Finite(d.offset) || !Finite(d.rotation) || !Finite(d.scale)) {
                Log::Warning("model '{}': shape {} of '{}' has a value that is not a number; leaving it out",
                             name, s, n.path);
                continue;
            }
            // Relative to the node, so it holds for any pose.
            shape.local = Compose(d.offset, EulerXYZ(d.rotation), d.scale);
            shape.color = d.color;
            if (!d.palette.empty() && !RenderPalette::Find(d.palette, shape.color)) {
                Log::Warning("model '{}': shape {} of '{}': no palette colour named '{}'; using its color",
                             name, s, n.path, d.palette);
            }
            shape.tint = d.tint;
            shapes.push_back(shape);
        }
    }
}

// Matches the full path exactly; -1 when there is none. The index also fits the matrices from
// NodeMatrices.
int ModelAsset::FindNode(std::string_view path) const {
    for (std::size_t i = 0; i < compiled.size(); ++i)
        if (compiled[i].path == path)
            return static_cast<int>(i);
    return -1;
}

// Fills `out` with one model-space matrix per compiled node. A null pose, or a node the pose does
// not mention, gives the rest placement.
void ModelAsset::NodeMatrices(const Pose* pose, std::vector<glm::mat4>& out) const {
    out.resize(compiled.size());
    for (std::size_t i = 0; i < compiled.size(); ++i) {
        const Node& n = compiled[i];
        glm::mat4 local;
        const NodeOffset* offset = pose != nullptr ? pose->Find(n.path) : nullptr;
        // Offsets build on the rest values: positions add, the rotation turns about the node's own
        // rested axes, and scales multiply, so rest 2 with offset 0.5 gives 1.
        if (offset != nullptr)
            local = Compose(n.position + offset->position, n.rotation * offset->rotation,
                            n.scale * offset->scale);
        else
            local = Compose(n.position, n.rotation, n.scale);
        // The parent's matrix is already final here because Compile gives parents lower indices.
        out[i] = n.parent < 0 ? local : out[static_cast<std::size_t>(n.parent)] * local;
    }
}

}  // namespace Platform
