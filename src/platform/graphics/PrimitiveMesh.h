#pragma once
// The triangles of each MeshRenderer mesh, built on the CPU once and handed to the GPU by the window.
// Triangles wind so that cross(b - a, c - a) points out of the surface, in the engine's own
// coordinates; Disc and Ring share one flat disc (the window cuts the hole and the arc per renderer).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/graphics/MeshRenderer.h"

namespace Platform {

struct PrimitiveMesh {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;  ///< unit length
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;  ///< three per triangle

    /// The mesh of `kind`, sized as MeshRenderer.h lists (unknown kinds give the cube).
    static PrimitiveMesh Build(MeshRenderer::Mesh kind);
    /// Half the size of `kind`'s bounding box.
    static glm::vec3 HalfExtents(MeshRenderer::Mesh kind);
};

}  // namespace Platform
