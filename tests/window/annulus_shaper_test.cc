// Discs and rings as the window draws them: the shared annulus shaped per renderer, with its inner
// rim at the renderer's inner radius and its rim cut at the arc, measured from +z towards +x.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/graphics/PrimitiveMesh.h"
#include "platform/render/AnnulusShaper.h"

namespace {

using Platform::AnnulusShaper;
using Platform::MeshRenderer;
using Platform::PrimitiveMesh;

constexpr float pi = 3.14159265358979f;

struct Shaped {
    PrimitiveMesh mesh = PrimitiveMesh::Build(MeshRenderer::Mesh::Ring);
    std::vector<PrimitiveMesh::Vertex> vertices;

    Shaped(float inner, float arc) { AnnulusShaper(mesh.vertices).Shape(inner, arc, vertices); }
    // The area the triangles cover, seen from above.
    float Area() const {
        float area = 0;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3 a = vertices[mesh.indices[i]].position,
                            b = vertices[mesh.indices[i + 1]].position,
                            c = vertices[mesh.indices[i + 2]].position;
            area += std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2;
        }
        return area;
    }
};

TEST(AnnulusShaperTest, KeepsTheMeshOrderAndNormalsAndMovesOnlyTheInnerRim) {
    const Shaped ring(0.6f, 360.0f);
    ASSERT_EQ(ring.vertices.size(), ring.mesh.vertices.size());
    for (std::size_t i = 0; i < ring.vertices.size(); ++i) {
        const glm::vec3 from = ring.mesh.vertices[i].position, to = ring.vertices[i].position;
        const float radius = glm::length(glm::vec2(from.x, from.z));
        const float expected = radius > 0.375f ? 0.5f : 0.3f;
        EXPECT_NEAR(glm::length(glm::vec2(to.x, to.z)), expected, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(
            glm::dot(glm::normalize(glm::vec2(to.x, to.z)), glm::normalize(glm::vec2(from.x, from.z))), 1.0f,
            1e-5f)
            << "vertex " << i << " changed its angle";
        EXPECT_EQ(to.y, 0.0f);
        EXPECT_EQ(ring.vertices[i].normal, ring.mesh.vertices[i].normal);
    }
}

TEST(AnnulusShaperTest, CoversTheArcItIsGivenAndNothingElse) {
    const float fullDisc = Shaped(0.0f, 360.0f).Area();
    EXPECT_NEAR(fullDisc, pi * 0.25f, 0.01f);  // a circle of radius 0.5, give or take the segments
    struct Case {
        float inner, arc, share;  // share: of the full disc's area
    };
    const Case cases[] = {
        {0.0f, 90.0f, 0.25f},             // the quadrant between +z and +x
        {0.0f, 100.0f, 100.0f / 360.0f},  // cut inside a segment of the rim
        {0.5f, 180.0f, 0.5f * 0.75f},     // half a ring of half the radius inside
        {0.0f, 400.0f, 1.0f},             // past a full turn: the whole disc
        {0.0f, -30.0f, 0.0f},             // before its start: nothing
        {0.0f, std::nanf(""), 1.0f},      // not a number: drawn whole rather than not at all
        {0.0f, 1e-3f, 0.0f},
    };
    for (const Case& c : cases) {
        const Shaped shaped(c.inner, c.arc);
        EXPECT_NEAR(shaped.Area() / fullDisc, c.share, 0.01f) << "inner " << c.inner << ", arc " << c.arc;
        if (c.arc <= 90.0f) {
            for (const auto& v : shaped.vertices) {
                EXPECT_GE(v.position.x, -1e-5f) << "arc " << c.arc << " reaches past +z";
                EXPECT_GE(v.position.z, -1e-5f) << "arc " << c.arc << " reaches past +x";
            }
        }
    }
}

}  // namespace
