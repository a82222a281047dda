#pragma once
// A pose: per-node offsets that an animator lays over a model's rest transforms, by node path
// ("hips/torso/armR"). Final local transform of a node: rest position + offset position, rest
// rotation * offset rotation, rest scale * offset scale. A node without an entry keeps its rest.
// A pose holds a dozen nodes or so and is meant to be reused frame after frame: Clear() keeps the
// storage, so filling it again allocates nothing once it has seen as many nodes.
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct NodeOffset {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

class Pose {
public:
    /// Empties the pose (every node back at rest), keeping its storage.
    void Clear() { count = 0; }
    /// The offset of a node, added as identity when the pose has none yet.
    NodeOffset& At(std::string_view path) {
        for (std::size_t i = 0; i < count; ++i)
            if (entries[i].path == path)
                return entries[i].offset;
        if (count == entries.size())
            entries.emplace_back();
        Entry& e = entries[count++];
        e.path.assign(path.data(), path.size());
        e.offset = NodeOffset{};
        return e.offset;
    }
    /// The offset of a node; nullptr when the pose has none for it.
    const NodeOffset* Find(std::string_view path) const {
        for (std::size_t i = 0; i < count; ++i)
            if (entries[i].path == path)
                return &entries[i].offset;
        return nullptr;
    }
    /// Number of nodes with an offset.
    std::size_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    /// The i-th node with an offset (0 <= i < Size()), in the order they were added.
    std::string_view PathAt(std::size_t i) const { return entries[i].path; }
    const NodeOffset& OffsetAt(std::size_t i) const { return entries[i].offset; }

private:
    struct Entry {
        std::string path;
        NodeOffset offset;
    };
    std::vector<Entry> entries;  // the first `count` are in use; the rest keep their storage
    std::size_t count = 0;
};

}  // namespace Platform
