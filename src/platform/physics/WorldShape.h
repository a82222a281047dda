#pragma once
// A collider's shape placed in the world, and the exact tests the physics layer runs on it itself:
// whether two shapes overlap (trigger volumes, sphere queries) and how far a capsule is from a shape
// (the character mover). Bullet never runs these; it only finds the candidate pairs.
//
// Spheres and capsules are both "round": a segment (a single point for a sphere) swept by a radius,
// so every test reduces to segment/segment or segment/box distances.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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
    Separation SeparationFromCapsule(const glm::vec3& a, const glm::vec3& b, float r) const;
    /// Sweeps a sphere of `sweepRadius` (0: a ray) from `origin` along the unit `direction`; true with the
    /// travelled distance `t` (<= maxDistance) when it meets this shape. A sweep that starts inside or
    /// touching the shape does not meet it.
    bool Cast(const glm::vec3& origin, const glm::vec3& direction, float sweepRadius, float maxDistance,
              float& t) const;
    /// Outward normal at a point on (or near) the surface.
    glm::vec3 SurfaceNormal(const glm::vec3& point) const;
    /// True when both describe the same geometry apart from placement (Bullet shapes can be kept).
    bool SameDimensions(const WorldShape& other) const;
};

}  // namespace Platform
