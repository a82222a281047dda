#pragma once
// The triangles of each MeshRenderer mesh, built on the CPU once and handed to the GPU by the window.
// Triangles wind so that cross(b - a, c - a) points out of the surface, in the engine's own
// coordinates. Disc and Ring share one flat annulus between radii 0.25 and 0.5 whose inner rim the
// window moves to each renderer's inner radius (the centre, for a disc) and whose rim it cuts at the
// "_Arc1" angle.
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
