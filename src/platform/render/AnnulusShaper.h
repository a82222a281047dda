#pragma once
// Shapes the flat annulus that discs and rings share (see PrimitiveMesh) for one renderer: the inner
// rim moves to the renderer's inner radius (onto the centre, for a disc) and every vertex past the
// arc slides back onto the arc's end. The cut edge stays exact because every triangle of the annulus
// spans one step of the rim.
//
// This runs on the CPU, per renderer, because discs and rings are few: done in the vertex shader, the
// trigonometry made up close to half of that shader's compile time in software rendering, which the
// first frame waits for. Needs no GL context.
#include <glm/glm.hpp>
#include <vector>

#include "platform/graphics/PrimitiveMesh.h"

namespace Platform {

class AnnulusShaper {
public:
    /// Takes the annulus as PrimitiveMesh builds it: rims at radius 0.25 and 0.5 in the xz plane.
    explicit AnnulusShaper(const std::vector<PrimitiveMesh::Vertex>& annulus);

    /// Appends the mesh's vertices, in its order, shaped for one renderer to `out`. `innerRadius` is
    /// the inner rim's share of the outer radius (0: a full disc); `arcDegrees` is how much of the
    /// circle is drawn, from +z towards +x. An arc outside 0..360 is clamped to it; one that is not a
    /// number draws the whole circle.
    void Shape(float innerRadius, float arcDegrees, std::vector<PrimitiveMesh::Vertex>& out) const;
    std::size_t VertexCount() const { return rim.size(); }

private:
    struct RimVertex {
        float degrees;        // from +z towards +x, 0..360
        glm::vec2 direction;  // (x, z) of the unit vector at that angle
        bool outer;
        glm::vec3 normal;
    };
    std::vector<RimVertex> rim;  // one per mesh vertex
};

}  // namespace Platform
