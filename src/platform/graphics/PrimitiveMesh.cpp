#include "platform/graphics/PrimitiveMesh.h"

#include <cmath>
#include <vector>

namespace Platform {

namespace {
constexpr float pi = 3.14159265358979f;
// Enough segments that silhouettes read as round at 720p, few enough that software rendering keeps
// up with a few hundred bullets.
constexpr int roundSegments = 20;
constexpr int sphereRings = 12;
constexpr int discSegments = 48;

class MeshBuilder {
public:
    std::uint16_t Vertex(const glm::vec3& p, const glm::vec3& n) {
        mesh.vertices.push_back({p, glm::normalize(n)});
        return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
    }
    // Emits the triangle wound outward: the order is swapped when its face points against `outward`.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = mesh.vertices;
        const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        const glm::vec3 outward = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, outward) < 0)
            std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    PrimitiveMesh Take() { return std::move(mesh); }

private:
    PrimitiveMesh mesh;
};

glm::vec3 Around(float angle) {
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

void AddBox(MeshBuilder& b) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n{0.0f};
            n[axis] = sign;
            const glm::vec3 u = axis == 1 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 w = glm::cross(n, u);
            const glm::vec3 c = n * 0.5f;
            const auto v0 = b.Vertex(c - u * 0.5f - w * 0.5f, n);
            const auto v1 = b.Vertex(c + u * 0.5f - w * 0.5f, n);
            const auto v2 = b.Vertex(c + u * 0.5f + w * 0.5f, n);
            const auto v3 = b.Vertex(c - u * 0.5f + w * 0.5f, n);
            b.Quad(v0, v1, v2, v3);
        }
    }
}

// A sphere of `radius` split at the equator and pulled apart by `halfHeight` (0: a sphere; > 0: the
// two caps of a capsule, joined by a band).
void AddRoundBody(MeshBuilder& b, float radius, float halfHeight) {
    const int columns = roundSegments + 1;
    std::vector<std::uint16_t> grid;
    // Rings from the bottom pole to the top; the equator appears twice when the caps are apart.
    std::vector<std::pair<float, float>> rings;  // (latitude, y shift)
    for (int r = 0; r <= sphereRings; ++r) {
        const float lat = -pi / 2 + pi * static_cast<float>(r) / sphereRings;
        if (halfHeight > 0 && r == sphereRings / 2) {
            rings.emplace_back(lat, -halfHeight);
            rings.emplace_back(lat, halfHeight);
        } else {
            rings.emplace_back(lat, lat < 0 ? -halfHeight : halfHeight);
        }
    }
    for (const auto& [lat, shift] : rings) {
        for (int s = 0; s < columns; ++s) {
            const float lon = 2 * pi * static_cast<float>(s) / roundSegments;
            const glm::vec3 n = Around(lon) * std::cos(lat) + glm::vec3(0, std::sin(lat), 0);
            grid.push_back(b.Vertex(n * radius + glm::vec3(0, shift, 0), n));
        }
    }
    const int ringCount = static_cast<int>(rings.size());
    // r and s count up from 0, so the index is never negative.
    const auto at = [&](int r, int s) { return grid[static_cast<std::size_t>(r * columns + s)]; };
    for (int r = 0; r + 1 < ringCount; ++r) {
        for (int s = 0; s < roundSegments; ++s) {
            const auto a = at(r, s);
            const auto c = at(r + 1, s + 1);
            if (r == 0) {
                b.Triangle(a, c, at(r + 1, s));  // the bottom pole's ring is a fan
            } else if (r + 1 == ringCount - 1) {
                b.Triangle(a, at(r, s + 1), c);  // and so is the top's
            } else {
                b.Quad(a, at(r, s + 1), c, at(r + 1, s));
            }
        }
    }
}

// A flat disc of `radius` at height y, facing up or down.
void AddDisc(MeshBuilder& b, float radius, float y, bool up, int segments) {
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    const auto centre = b.Vertex({0, y, 0}, n);
    std::vector<std::uint16_t> rim;
    for (int s = 0; s <= segments; ++s)
        rim.push_back(
            b.Vertex(Around(2 * pi * static_cast<float>(s) / static_cast<float>(segments)) * radius +
                         glm::vec3(0, y, 0),
                     n));
    for (std::size_t s = 0; s + 1 < rim.size(); ++s)
        b.Triangle(centre, rim[s], rim[s + 1]);
}

// The flat ring the window shapes into discs and rings: an inner rim at radius 0.25 (moved per
// renderer), an outer one at 0.5. The rim's last vertex sits a hair before +z instead of on it, so
// that its angle reads as 360 degrees rather than 0 when the arc is cut.
void AddAnnulus(MeshBuilder& b) {
    const glm::vec3 n{0, 1, 0};
    std::vector<std::uint16_t> inner, outer;
    for (int s = 0; s <= discSegments; ++s) {
        const float a = s == discSegments ? 2 * pi - 1e-4f : 2 * pi * static_cast<float>(s) / discSegments;
        inner.push_back(b.Vertex(Around(a) * 0.25f, n));
        outer.push_back(b.Vertex(Around(a) * 0.5f, n));
    }
    for (std::size_t s = 0; s + 1 < inner.size(); ++s)
        b.Quad(inner[s], outer[s], outer[s + 1], inner[s + 1]);
}

void AddCylinder(MeshBuilder& b) {
    std::vector<std::uint16_t> bottom, top;
    for (int s = 0; s <= roundSegments; ++s) {
        const glm::vec3 n = Around(2 * pi * static_cast<float>(s) / roundSegments);
        bottom.push_back(b.Vertex(n * 0.5f + glm::vec3(0, -1, 0), n));
        top.push_back(b.Vertex(n * 0.5f + glm::vec3(0, 1, 0), n));
    }
    for (std::size_t s = 0; s + 1 < bottom.size(); ++s)
        b.Quad(bottom[s], bottom[s + 1], top[s + 1], top[s]);
    AddDisc(b, 0.5f, 1, true, roundSegments);
    AddDisc(b, 0.5f, -1, false, roundSegments);
}

void AddCone(MeshBuilder& b) {
    // The side's normal leans up by the slope: the cone is as tall as it is wide.
    const float slope = std::atan2(0.5f, 1.0f);
    for (int s = 0; s < roundSegments; ++s) {
        const float a0 = 2 * pi * static_cast<float>(s) / roundSegments;
        const float a1 = 2 * pi * static_cast<float>(s + 1) / roundSegments;
        const float mid = (a0 + a1) * 0.5f;
        const auto up = glm::vec3(0, std::sin(slope), 0);
        const auto v0 =
            b.Vertex(Around(a0) * 0.5f + glm::vec3(0, -0.5f, 0), Around(a0) * std::cos(slope) + up);
        const auto v1 =
            b.Vertex(Around(a1) * 0.5f + glm::vec3(0, -0.5f, 0), Around(a1) * std::cos(slope) + up);
        const auto tip = b.Vertex({0, 0.5f, 0}, Around(mid) * std::cos(slope) + up);
        b.Triangle(v0, v1, tip);
    }
    AddDisc(b, 0.5f, -0.5f, false, roundSegments);
}

// A surface of revolution about y: `profile` lists (radius, y) from the bottom up, walking the
// outside. Each point is shared by the two segments meeting there unless they turn by more than 40
// degrees, where the edge stays sharp. A point on the axis closes the shape with a fan.
void AddLathe(MeshBuilder& b, const std::vector<glm::vec2>& profile) {
    const std::size_t n = profile.size();
    if (n < 2)
        return;
    std::vector<glm::vec2> segmentNormal;  // (radial, y), outward
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 d = profile[i + 1] - profile[i];
        segmentNormal.push_back(glm::length(d) > 0 ? glm::normalize(glm::vec2(d.y, -d.x)) : glm::vec2(0, 1));
    }
    const float sharp = std::cos(40.0f * pi / 180.0f);
    auto ring = [&](const glm::vec2& point, const glm::vec2& normal) {
        std::vector<std::uint16_t> out;
        for (int s = 0; s <= roundSegments; ++s) {
            const glm::vec3 around = Around(2 * pi * static_cast<float>(s) / roundSegments);
            out.push_back(b.Vertex(around * point.x + glm::vec3(0, point.y, 0),
                                   around * normal.x + glm::vec3(0, normal.y, 0)));
        }
        return out;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        auto normalAt = [&](std::size_t point) {
            const glm::vec2 own = segmentNormal[i];
            const std::size_t other = point == i ? i - 1 : i + 1;  // the neighbouring segment
            const bool hasOther = point == i ? i > 0 : i + 1 < segmentNormal.size();
            if (!hasOther || glm::dot(own, segmentNormal[other]) < sharp)
                return own;
            return glm::normalize(own + segmentNormal[other]);
        };
        const auto lower = ring(profile[i], normalAt(i));
        const auto upper = ring(profile[i + 1], normalAt(i + 1));
        for (int s = 0; s < roundSegments; ++s) {
            const auto k = static_cast<std::size_t>(s);
            if (profile[i].x <= 0)
                b.Triangle(lower[k], upper[k + 1], upper[k]);
            else if (profile[i + 1].x <= 0)
                b.Triangle(lower[k], lower[k + 1], upper[k]);
            else
                b.Quad(lower[k], lower[k + 1], upper[k + 1], upper[k]);
        }
    }
}

// A unit box whose edges are rounded with radius 0.15: every face a grid, each grid point pushed
// onto the rounded surface, so normals stay smooth over the bends.
void AddRoundedBox(MeshBuilder& b) {
    constexpr float radius = 0.15f, inner = 0.5f - radius;
    constexpr int bend = 1;  // grid steps across each rounded edge: a bevel, cheap in software rendering
    std::vector<float> steps;
    for (int k = 0; k <= bend; ++k)
        steps.push_back(-0.5f + radius * static_cast<float>(k) / bend);
    for (int k = bend; k >= 0; --k)
        steps.push_back(0.5f - radius * static_cast<float>(k) / bend);
    const std::size_t count = steps.size();
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            std::vector<std::uint16_t> grid;
            for (float su : steps) {
                for (float sw : steps) {
                    glm::vec3 p{0.0f};
                    p[axis] = 0.5f * sign;
                    p[u] = su;
                    p[w] = sw;
                    const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
                    const glm::vec3 n = glm::normalize(p - core);
                    grid.push_back(b.Vertex(core + n * radius, n));
                }
            }
            for (std::size_t i = 0; i + 1 < count; ++i)
                for (std::size_t j = 0; j + 1 < count; ++j)
                    b.Quad(grid[i * count + j], grid[i * count + j + 1], grid[(i + 1) * count + j + 1],
                           grid[(i + 1) * count + j]);
        }
    }
}

// A unit box cut along the diagonal from its bottom front edge to its top back edge.
void AddWedge(MeshBuilder& b) {
    const glm::vec3 down{0, -1, 0}, back{0, 0, -1}, slope = glm::normalize(glm::vec3(0, 1, 1));
    b.Quad(b.Vertex({-0.5f, -0.5f, -0.5f}, down), b.Vertex({0.5f, -0.5f, -0.5f}, down),
           b.Vertex({0.5f, -0.5f, 0.5f}, down), b.Vertex({-0.5f, -0.5f, 0.5f}, down));
    b.Quad(b.Vertex({-0.5f, -0.5f, -0.5f}, back), b.Vertex({0.5f, -0.5f, -0.5f}, back),
           b.Vertex({0.5f, 0.5f, -0.5f}, back), b.Vertex({-0.5f, 0.5f, -0.5f}, back));
    b.Quad(b.Vertex({-0.5f, -0.5f, 0.5f}, slope), b.Vertex({0.5f, -0.5f, 0.5f}, slope),
           b.Vertex({0.5f, 0.5f, -0.5f}, slope), b.Vertex({-0.5f, 0.5f, -0.5f}, slope));
    for (float x : {-0.5f, 0.5f}) {
        const glm::vec3 side{x * 2, 0, 0};
        b.Triangle(b.Vertex({x, -0.5f, -0.5f}, side), b.Vertex({x, -0.5f, 0.5f}, side),
                   b.Vertex({x, 0.5f, -0.5f}, side));
    }
}

void AddPlane(MeshBuilder& b) {
    const glm::vec3 n{0, 1, 0};
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
           b.Vertex({-0.5f, 0, 0.5f}, n));
}
}  // namespace

PrimitiveMesh PrimitiveMesh::Build(MeshRenderer::Mesh kind) {
    MeshBuilder b;
    switch (kind) {
        case MeshRenderer::Mesh::Sphere:
            AddRoundBody(b, 0.5f, 0);
            break;
        case MeshRenderer::Mesh::Capsule:
            AddRoundBody(b, 0.5f, 0.5f);
            break;
        case MeshRenderer::Mesh::Cylinder:
            AddCylinder(b);
            break;
        case MeshRenderer::Mesh::Plane:
            AddPlane(b);
            break;
        case MeshRenderer::Mesh::Disc:
        case MeshRenderer::Mesh::Ring:
            AddAnnulus(b);
            break;
        case MeshRenderer::Mesh::Cone:
            AddCone(b);
            break;
        case MeshRenderer::Mesh::RoundedBox:
            AddRoundedBox(b);
            break;
        case MeshRenderer::Mesh::Tapered:
            AddLathe(b, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.25f, 0.5f}, {0.0f, 0.5f}});
            break;
        case MeshRenderer::Mesh::Dome: {
            // Half a sphere squashed to a unit box: the base at y = -0.5, the crown at +0.5.
            std::vector<glm::vec2> profile{{0.0f, -0.5f}};
            constexpr int steps = sphereRings / 2;
            for (int k = 0; k <= steps; ++k) {
                const float lat = pi / 2 * static_cast<float>(k) / steps;
                profile.emplace_back(0.5f * std::cos(lat), -0.5f + std::sin(lat));
            }
            profile.back().x = 0.0f;
            AddLathe(b, profile);
            break;
        }
        case MeshRenderer::Mesh::Wedge:
            AddWedge(b);
            break;
        case MeshRenderer::Mesh::Cube:
        default:
            AddBox(b);
            break;
    }
    return b.Take();
}

glm::vec3 PrimitiveMesh::HalfExtents(MeshRenderer::Mesh kind) {
    switch (kind) {
        case MeshRenderer::Mesh::Capsule:
        case MeshRenderer::Mesh::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case MeshRenderer::Mesh::Plane:
        case MeshRenderer::Mesh::Disc:
        case MeshRenderer::Mesh::Ring:
            return {0.5f, 0.0f, 0.5f};
        default:
            return glm::vec3(0.5f);
    }
}

}  // namespace Platform
