#pragma once
// A character or prop built from primitive shapes: a tree of nodes addressed by slash paths
// ("hips/torso/armR"), each a pivot transform with shapes drawn relative to it. Content form:
//
//   {"type": "ModelAsset", "fields": {"nodes": [
//     {"path": "hips", "position": [0, -0.1, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "shapes": [{"mesh": "RoundedBox", "offset": [0, 0.2, 0], "rotation": [0, 0, 0],
//                  "scale": [0.5, 0.4, 0.3], "palette": "Hero", "color": [1, 1, 1, 1], "tint": true}]},
//     ...]}}
//
// Rotations are Euler degrees applied about x, then y, then z. A shape's colour is its palette
// name's when it has one, else `color`; a tinted shape multiplies it by the renderer's own colour,
// so that content and game code that colour the renderer (a role, a hit tint) colour the model.
// Nodes may come in any order; a node whose parent path is missing hangs from the model's root.
// Models are drawn by the window only: headless nothing of this is used per frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/graphics/MeshRenderer.h"

namespace Platform {

class Pose;

struct ModelShapeData {
    static void Describe(TypeBuilder<ModelShapeData>& t) {
        t.Field("mesh", &ModelShapeData::mesh);
        t.Field("offset", &ModelShapeData::offset);
        t.Field("rotation", &ModelShapeData::rotation);
        t.Field("scale", &ModelShapeData::scale);
        t.Field("color", &ModelShapeData::color);
        t.Field("palette", &ModelShapeData::palette);
        t.Field("tint", &ModelShapeData::tint);
    }
    MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Cube;
    glm::vec3 offset{0.0f};    ///< from the node's pivot, in the node's space
    glm::vec3 rotation{0.0f};  ///< Euler degrees, x then y then z
    glm::vec3 scale{1.0f};     ///< the mesh's size (meshes are about one unit across)
    glm::vec4 color{1.0f};     ///< display RGBA; unused when `palette` names a colour
    std::string palette;       ///< a RenderPalette name; empty for `color`
    bool tint = false;         ///< multiply by the renderer's colour
};

struct ModelNodeData {
    static void Describe(TypeBuilder<ModelNodeData>& t) {
        t.Field("path", &ModelNodeData::path);
        t.Field("position", &ModelNodeData::position);
        t.Field("rotation", &ModelNodeData::rotation);
        t.Field("scale", &ModelNodeData::scale);
        t.Field("shapes", &ModelNodeData::shapes);
    }
    std::string path;          ///< "hips/torso": its parent is the node "hips"
    glm::vec3 position{0.0f};  ///< the pivot, in the parent's space
    glm::vec3 rotation{0.0f};  ///< Euler degrees, x then y then z
    glm::vec3 scale{1.0f};
    std::vector<ModelShapeData> shapes;
};

class ModelAsset : public DataAsset {
    GA_ASSET(ModelAsset, DataAsset)
public:
    static void Describe(TypeBuilder<ModelAsset>& t) { t.Field("nodes", &ModelAsset::nodes); }

    /// A node ready to pose: parents always come before their children.
    struct Node {
        std::string path;
        int parent = -1;  ///< index into Nodes(); -1: the model's root
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    /// A shape ready to draw: its matrix in its node's space and its resolved colour.
    struct Shape {
        int node = 0;  ///< index into Nodes()
        MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Cube;
        glm::mat4 local{1.0f};
        glm::vec4 color{1.0f};
        bool tint = false;
    };

    /// The nodes as content gives them (OnLoaded builds Nodes() and Shapes() from them).
    std::vector<ModelNodeData> nodes;

    /// Resolves parents, rotations and colours; logs what it had to repair, naming the model.
    void OnLoaded() override;
    /// Rebuilds Nodes() and Shapes() from `nodes` (tests and tools that fill `nodes` in code).
    void Compile();

    const std::vector<Node>& Nodes() const { return compiled; }
    const std::vector<Shape>& Shapes() const { return shapes; }
    /// Index of a node by path; -1 when the model has none.
    int FindNode(std::string_view path) const;

    /// Every node's matrix in the model's space with `pose` laid over the rest (nullptr: the rest):
    /// rest position + offset, rest rotation * offset, rest scale * offset. `out` gets one matrix
    /// per node, by index, and keeps its storage from call to call.
    void NodeMatrices(const Pose* pose, std::vector<glm::mat4>& out) const;

    /// Rotation from Euler degrees applied about x, then y, then z.
    static glm::quat EulerXYZ(const glm::vec3& degrees);

private:
    std::vector<Node> compiled;
    std::vector<Shape> shapes;
};

}  // namespace Platform
