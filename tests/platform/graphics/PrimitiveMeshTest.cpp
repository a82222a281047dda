// The primitive meshes: sized as documented, closed where they should be, and facing outward (the
// window culls back faces, so an inward triangle is a hole in the hero).
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "platform/graphics/PrimitiveMesh.h"

namespace {

using Platform::MeshRenderer;
using Platform::PrimitiveMesh;

struct Shape {
    const char* name;
    MeshRenderer::Mesh kind;
    bool closed;  // every edge shared by exactly two triangles
};

const Shape shapes[] = {
    {"Cube", MeshRenderer::Mesh::Cube, true},
    {"Sphere", MeshRenderer::Mesh::Sphere, true},
    {"Capsule", MeshRenderer::Mesh::Capsule, true},
    {"Cylinder", MeshRenderer::Mesh::Cylinder, true},
    {"Plane", MeshRenderer::Mesh::Plane, false},
    {"Disc", MeshRenderer::Mesh::Disc, false},
    {"Ring", MeshRenderer::Mesh::Ring, false},
    {"Cone", MeshRenderer::Mesh::Cone, true},
    {"RoundedBox", MeshRenderer::Mesh::RoundedBox, true},
    {"Tapered", MeshRenderer::Mesh::Tapered, true},
    {"Dome", MeshRenderer::Mesh::Dome, true},
    {"Wedge", MeshRenderer::Mesh::Wedge, true},
};
static_assert(std::size(shapes) == MeshRenderer::MeshCount, "every mesh kind is checked");

// Solid shapes are convex around their centre line, so outward means away from the nearest point of
// the y axis segment inside them; flat ones face up.
glm::vec3 Outward(MeshRenderer::Mesh kind, const glm::vec3& p) {
    const glm::vec3 half = PrimitiveMesh::HalfExtents(kind);
    if (half.y == 0)
        return {0, 1, 0};
    // The wedge's centre of mass: its cross-section is the triangle of (y, z) corners
    // (-0.5, -0.5), (-0.5, 0.5) and (0.5, -0.5).
    if (kind == MeshRenderer::Mesh::Wedge)
        return p - glm::vec3(0, -1.0f / 6, -1.0f / 6);
    const float axisReach = kind == MeshRenderer::Mesh::Capsule ? 0.5f : 0.0f;
    return p - glm::vec3(0, glm::clamp(p.y, -axisReach, axisReach), 0);
}

TEST(PrimitiveMeshTest, EveryMeshFitsItsDocumentedBoundsAndFacesOutward) {
    for (const Shape& shape : shapes) {
        const PrimitiveMesh mesh = PrimitiveMesh::Build(shape.kind);
        const glm::vec3 half = PrimitiveMesh::HalfExtents(shape.kind);
        ASSERT_FALSE(mesh.indices.empty()) << shape.name;
        ASSERT_EQ(0u, mesh.indices.size() % 3) << shape.name;

        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(1.0f, glm::length(v.normal), 1e-4f) << shape.name;
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(-half[a], lo[a], 1e-4f) << shape.name << " axis " << a;
            EXPECT_NEAR(half[a], hi[a], 1e-4f) << shape.name << " axis " << a;
        }

        std::map<std::pair<int, int>, int> edges;  // directed edge -> uses
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const int ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
            ASSERT_LT(static_cast<std::size_t>(std::max({ia, ib, ic})), mesh.vertices.size()) << shape.name;
            const glm::vec3 a = mesh.vertices[static_cast<std::size_t>(ia)].position,
                            b = mesh.vertices[static_cast<std::size_t>(ib)].position,
                            c = mesh.vertices[static_cast<std::size_t>(ic)].position;
            const glm::vec3 face = glm::cross(b - a, c - a);
            if (glm::length(face) < 1e-9f)
                continue;  // a pole's sliver
            const glm::vec3 centre = (a + b + c) / 3.0f;
            EXPECT_GT(glm::dot(face, Outward(shape.kind, centre)), 0) << shape.name << " triangle " << i / 3;
            EXPECT_GT(glm::dot(face, mesh.vertices[static_cast<std::size_t>(ia)].normal), 0)
                << shape.name << " triangle " << i / 3;
            for (auto [from, to] : {std::pair{ia, ib}, std::pair{ib, ic}, std::pair{ic, ia}})
                ++edges[{from, to}];
        }
        if (!shape.closed)
            continue;
        // Seams duplicate vertices (for sharp normals), so closedness is checked on positions.
        std::map<std::tuple<int, int, int>, int> ids;
        auto id = [&](int vertex) {
            const glm::ivec3 q = glm::round(mesh.vertices[static_cast<std::size_t>(vertex)].position * 1e4f);
            return ids.emplace(std::tuple{q.x, q.y, q.z}, static_cast<int>(ids.size())).first->second;
        };
        std::map<std::pair<int, int>, int> welded;
        for (const auto& [edge, uses] : edges) {
            const int from = id(edge.first), to = id(edge.second);
            if (from != to)
                welded[{from, to}] += uses;
        }
        for (const auto& [edge, uses] : welded) {
            EXPECT_EQ(1, uses) << shape.name << ": an edge walked twice the same way";
            EXPECT_EQ(1, welded.count({edge.second, edge.first})) << shape.name << ": an open edge";
        }
    }
}

}  // namespace
