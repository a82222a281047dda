#pragma once
// A collider's shape placed in the world, and the exact tests the physics layer runs on it itself:
// whether two shapes overlap (trigger volumes, sphere queries) and how far a capsule is from a shape
// (the character mover), and where a ray or swept sphere first meets it (the casts). The candidates
// come from the physics layer's own cell grids; Bullet plays no part in any of it.
//
// Spheres and capsules are both "round": a segment (a single point for a sphere) swept by a radius,
// so every test reduces to segment/segment or segment/box distances.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

struct WorldShape {
    enum class Kind : unsigned char { Sphere, Capsule, Box };

    /// How far a capsule is from a shape. `distance` is negative when they intersect; `normal` points
    /// from the shape toward the capsule (the way to push the capsule out); `point` is on the shape.
    struct Separation {
        float distance = 0;
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec3 point{0.0f};
    };

    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};                      ///< world centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world orientation (boxes and capsules)
    glm::vec3 halfExtents{0.0f};                 ///< boxes: half the size along the box's own axes
    float radius = 0;                            ///< spheres and capsules
    float halfHeight = 0;                        ///< capsules: centre to either cap centre (>= 0)
    int axis = 1;                                ///< capsules: the local axis they lie along (0 x, 1 y, 2 z)
    glm::vec3 halfSegment{0.0f};                 ///< capsules: world vector from the centre to one cap centre

    static WorldShape Sphere(const glm::vec3& center, float radius);
    /// A capsule along the local `axis` of `rotation`; `halfHeight` is centre to cap centre.
    static WorldShape Capsule(const glm::vec3& center, const glm::quat& rotation, int axis, float halfHeight,
                              float radius);
    static WorldShape Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

    /// Axis-aligned world bounds.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    /// True when the two shapes touch or intersect.
    bool Overlaps(const WorldShape& other) const;
    /// True when a sphere touches or intersects this shape.
    bool OverlapsSphere(const glm::vec3& sphereCenter, float sphereRadius) const;
    /// The point of the shape closest to `point`; the point itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    /// How far the capsule with cap centres `a`, `b` and radius `r` is from this shape.
    Separation SeparationFromCapsule(const glm::vec3& a, const glm::vec3& b, float r) const {
        // Upright capsules against upright capsules (or spheres) are what a mover in a crowd asks
        // about most, several times a move: worked out here, without a call.
        if (kind != Kind::Box && a.x == b.x && a.z == b.z && halfSegment.x == 0.0f && halfSegment.z == 0.0f)
            return UprightSeparation(a, b, r);
        return SeparationFromCapsuleOther(a, b, r);
    }
    /// Sweeps a sphere of `sweepRadius` (0: a ray) from `origin` along the unit `direction`; true with the
    /// travelled distance `t` (<= maxDistance) when it meets this shape. A sweep that starts inside or
    /// touching the shape does not meet it.
    bool Cast(const glm::vec3& origin, const glm::vec3& direction, float sweepRadius, float maxDistance,
              float& t) const;
    /// Outward normal at a point on (or near) the surface.
    glm::vec3 SurfaceNormal(const glm::vec3& point) const;
    /// True when both describe the same geometry apart from placement (Bullet shapes can be kept).
    bool SameDimensions(const WorldShape& other) const;

    /// The closest points of the cores of an upright capsule (cap centres `a`, `b` straight above each
    /// other) and of an upright round shape given by its centre and the half length of its core along
    /// y (0 for a sphere), as SeparationFromCapsule finds them: a mover in a crowd measures its
    /// neighbours this way, inlined, and finishes with RoundSeparation only for those it must leave.
    [[gnu::always_inline]] static void UprightCores(const glm::vec3& a, const glm::vec3& b,
                                                    const glm::vec3& center, float span, glm::vec3& onCapsule,
                                                    glm::vec3& onShape) {
        const float lo1 = std::min(a.y, b.y);
        const float hi1 = std::max(a.y, b.y);
        const float lo2 = center.y - span;
        const float hi2 = center.y + span;
        float y1 = 0.5f * (std::max(lo1, lo2) + std::min(hi1, hi2));
        float y2 = y1;
        if (hi1 < lo2) {
            y1 = hi1;
            y2 = lo2;
        } else if (hi2 < lo1) {
            y1 = lo1;
            y2 = hi2;
        }
        onCapsule = {a.x, y1, a.z};
        onShape = {center.x, y2, center.z};
    }
    /// SeparationFromCapsule of a round shape (sphere or capsule; centre and radius given) from the
    /// closest points of the two core segments: `onCapsule` on the asking capsule's, `onShape` on the
    /// shape's.
    [[gnu::always_inline]] static Separation RoundSeparation(const glm::vec3& onCapsule,
                                                             const glm::vec3& onShape, const glm::vec3& a,
                                                             const glm::vec3& b, float r,
                                                             const glm::vec3& center, float radius) {
        Separation out;
        const glm::vec3 d = onCapsule - onShape;
        float len = glm::length(d);
        if (len > 1e-6f) {
            out.normal = d / len;
        } else {
            // Cores cross: push sideways, away from the shape's centre, or along x when even that is 0.
            glm::vec3 side = 0.5f * (a + b) - center;
            side.y = 0;
            const float sl = glm::length(side);
            out.normal = sl > 1e-6f ? side / sl : glm::vec3(1, 0, 0);
            len = 0;
        }
        out.distance = len - r - radius;
        out.point = onShape + out.normal * radius;
        return out;
    }

private:
    // Both upright: the closest points come straight from the two height intervals.
    Separation UprightSeparation(const glm::vec3& a, const glm::vec3& b, float r) const {
        glm::vec3 onCapsule;
        glm::vec3 onShape;
        UprightCores(a, b, center, std::abs(halfSegment.y), onCapsule, onShape);
        return RoundSeparation(onCapsule, onShape, a, b, r, center, radius);
    }
    Separation SeparationFromCapsuleOther(const glm::vec3& a, const glm::vec3& b, float r) const;
};

}  // namespace Platform
