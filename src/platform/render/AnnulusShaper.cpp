/*
 * Precomputes angle, direction and rim side for each annulus vertex once, then Shape reuses them
 * to append one renderer's positions and normals without changing the stored rim.
 */
#include "platform/render/AnnulusShaper.h"

#include <cmath>

namespace Platform {

namespace {
constexpr float outerRadius = 0.5f;
// Between the mesh's two rims (0.25 and 0.5): which rim a vertex belongs to.
constexpr float rimSplit = 0.375f;
}  // namespace

AnnulusShaper::AnnulusShaper(const std::vector<PrimitiveMesh::Vertex>& annulus) {
    rim.reserve(annulus.size());
    for (const PrimitiveMesh::Vertex& v : annulus) {
        // With x passed first, the angle runs from +z towards +x; a vertex on -x gives -90, stored
        // as 270.
        float degrees = glm::degrees(std::atan2(v.position.x, v.position.z));
        if (degrees < 0)
            degrees += 360.0f;
        const float radians = glm::radians(degrees);
        rim.push_back({degrees,
                       {std::sin(radians), std::cos(radians)},
                       glm::length(glm::vec2(v.position.x, v.position.z)) > rimSplit,
                       v.normal});
    }
}

void AnnulusShaper::Shape(float innerRadius, float arcDegrees,
                          std::vector<PrimitiveMesh::Vertex>& out) const {
    const float arc = std::isnan(arcDegrees) ? 360.0f : glm::clamp(arcDegrees, 0.0f, 360.0f);
    const glm::vec2 arcEnd{std::sin(glm::radians(arc)), std::cos(glm::radians(arc))};
    const float inner = outerRadius * innerRadius;
    for (const RimVertex& v : rim) {
        // With an arc of 90, an outer vertex at 120 degrees takes arcEnd (1, 0) and lands at x
        // 0.5, z 0.
        const glm::vec2 d = (v.degrees <= arc ? v.direction : arcEnd) * (v.outer ? outerRadius : inner);
        out.push_back({{d.x, 0.0f, d.y}, v.normal});
    }
}

}  // namespace Platform
