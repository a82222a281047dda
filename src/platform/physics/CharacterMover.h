#pragma once
// The character mover: an upright capsule that game code moves by a displacement each frame. It is
// kinematic (nothing pushes it; it pushes dynamic bodies), slides along what blocks it, climbs steps up
// to `stepOffset` high, and reports every collider it ran into during the move, both as a list and as
// OnControllerColliderHit on its object's components (called from inside Move, once per collider). A
// handler that disables or destroys the collider it was told of ends the calls about that collider; one
// that disables, destroys or moves the mover again ends all the move's calls (DeliverToComponents).
//
// The capsule stays upright and unscaled whatever the object's rotation and scale: `center` is an
// offset from the object's position in world axes. It keeps `skinWidth` of air between itself and what
// it leans on, so that moving along a wall does not count as touching it.
// Its object's layer and the collision matrix decide what blocks it; trigger volumes never do (they
// hear the mover at the next physics step like any collider). Other movers are met where their last
// Move left them; any other collider where the last physics step saw it, so a wall moved by hand
// blocks from the next step on (a mover asks the world for what is near on every move, and looking
// at every transform each time would cost more than the move itself).
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ControllerColliderHit.h"

namespace Platform {

/// Where the capsule met something during the last Move (bits).
enum class CollisionFlags : unsigned {
    None = 0,
    Sides = 1,  ///< the cylinder part
    Above = 2,  ///< the top cap
    Below = 4,  ///< the bottom cap: standing on something
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
/// True when `flags` holds any bit of `bits`.
constexpr bool Has(CollisionFlags flags, CollisionFlags bits) {
    return (flags & bits) != CollisionFlags::None;
}

class CharacterMover : public Collider {
    GA_COMPONENT(CharacterMover, Collider)
public:
    static void Describe(TypeBuilder<CharacterMover>& t);

    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Full height, caps included; never below 2 x radius.
    float Height() const { return height; }
    void SetHeight(float value);
    /// Tallest step the mover climbs without being blocked.
    float StepOffset() const { return stepOffset; }
    void SetStepOffset(float value) { stepOffset = value; }
    /// Steepest ground, in degrees, the mover walks up; steeper faces block it like walls.
    float SlopeLimit() const { return slopeLimit; }
    void SetSlopeLimit(float value) { slopeLimit = value; }
    /// Air kept between the capsule and what it leans on.
    float SkinWidth() const { return skinWidth; }
    void SetSkinWidth(float value) { skinWidth = value; }
    /// Displacements shorter than this are not moved at all.
    float MinMoveDistance() const { return minMoveDistance; }
    void SetMinMoveDistance(float value) { minMoveDistance = value; }

    /// Moves by `motion` (world units), sliding and stepping; returns where the capsule met something.
    /// Does nothing (and returns None) while the mover is disabled or its object inactive.
    CollisionFlags Move(const glm::vec3& motion);
    /// Moves horizontally at `speed` (units/s; y ignored) for this frame, with gravity pulling it down
    /// while it is in the air. Returns IsGrounded().
    bool SimpleMove(const glm::vec3& speed);
    /// The bottom cap stood on something during the last Move.
    bool IsGrounded() const { return Has(collisionFlags, CollisionFlags::Below); }
    /// Flags of the last Move.
    CollisionFlags Flags() const { return collisionFlags; }
    /// Actual displacement of the last Move over the frame time (units/s).
    const glm::vec3& Velocity() const { return velocity; }
    /// Colliders the last Move ran into, each once, in the order met; they read as missing once gone.
    const std::vector<Ref<Collider>>& TouchedColliders() const { return touched; }

    WorldShape ComputeWorldShape() const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.02f;
    float minMoveDistance = 0.001f;
    // Run-time state.
    CollisionFlags collisionFlags = CollisionFlags::None;
    glm::vec3 velocity{0.0f};
    float fallSpeed = 0;  // SimpleMove's accumulated vertical speed
    std::vector<Ref<Collider>> touched;
    std::vector<ControllerColliderHit> reports;  // the last move's hits, kept to reuse their memory
    std::uint64_t moveSerial = 0;
};

}  // namespace Platform
