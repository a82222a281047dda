#pragma once
// The physics of the active scenes: colliders, rigid bodies, trigger volumes, character movers, queries
// and the layer collision matrix. An engine system (engine.GetSystem<PhysicsWorld>()), made by the
// first collider that is enabled. The broad phase (BroadPhase: a CellGrid per layer), the trigger pairs,
// the shape tests, the casts and the character mover are our own code; Bullet (RigidBodySimulation) only
// simulates the rigid bodies, against a copy of the solid shapes they can hit. Neither reaches game code.
//
// The step. Each fixed step of the engine (none under time scale 0, so physics freezes with the game):
//   1. colliders whose transform, layer or scale changed since the last step are placed again in the
//      cell grids (and, when rigid bodies can hit them, moved in Bullet's copy);
//   2. when there are dynamic bodies, Bullet simulates them and they write their pose back to their
//      transforms; it reports the solid contacts of that simulation;
//   3. trigger overlaps, found over the cell grids with our shape tests, and the solid contacts are
//      compared with the previous step's;
//   4. the notifications are delivered, sorted by the two colliders' registration order (older first),
//      so the same inputs give the same calls in the same order, run after run.
//
// Trigger volumes. Every enabled trigger hears every enabled collider that overlaps it and whose layer
// collides with its own, solid or trigger, moving or not (a bullet moved by its own update needs no
// rigid body to hit a wall). Both sides hear it: OnTriggerEnter / Stay / Exit(other) goes to each
// enabled component of the two objects, the lower-registered side first. Colliders on the same object
// never meet.
//
// Solid contacts. Pairs with at least one dynamic rigid body and no trigger give OnCollisionEnter /
// Stay / Exit on both objects' components. Character movers find their own contacts while moving.
//
// Gone colliders. A collider that is disabled, deactivated or destroyed leaves the world at once and
// its pairs end silently: nobody hears an exit for it, and no notification is ever delivered to, or
// names, a collider that is disabled or whose object is being destroyed; this is checked before each
// call, so a handler that destroys or disables something stops the rest of that thing's calls (the
// rule of DeliverToComponents, which the character mover's hits follow too).
//
// Queries (OverlapSphere, Raycast, SphereCast) first bring hand-made transform changes in, so they see
// the scene as it is now.
#include <glm/glm.hpp>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

class CharacterMover;
class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    /// A layer mask with every layer.
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    /// The mask of one layer (0 for a number outside 0..31).
    static constexpr std::uint32_t LayerBit(int layer) {
        return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
    }

    /// Reads the "physics" section of the project file, if any:
    /// {"gravity": [x, y, z], "ignore": [["Enemy", "Enemy"], ...]} (layer names or numbers).
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- settings ----
    /// Units/s², default (0, -9.81, 0).
    glm::vec3 Gravity() const { return gravity; }
    void SetGravity(const glm::vec3& value);
    /// Makes colliders on layers `a` and `b` pass through each other (and triggers ignore each other).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The layers that `layer` meets, as a mask.
    std::uint32_t CollisionMask(int layer) const;
    /// The mask of the named layers of the project; unknown names are logged and left out.
    std::uint32_t GetMask(std::initializer_list<std::string_view> layerNames) const;

    // ---- queries ----
    /// Enabled colliders touching the sphere, on the layers of `layerMask`, oldest first.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         std::uint32_t layerMask = AllLayers, bool includeTriggers = true);
    /// The nearest collider along the ray within `maxDistance`; false when there is none. A zero
    /// direction hits nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = AllLayers, bool includeTriggers = true);
    /// The nearest collider a sphere of `radius` meets when swept along the ray; colliders it already
    /// overlaps at the origin are not reported.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    std::uint32_t layerMask = AllLayers, bool includeTriggers = true);
    /// Brings hand-made transform changes into the physics now (the step and the queries do it anyway).
    void SyncTransforms();
    /// True when a static solid collider (no rigid body, not a character mover) on the layers of
    /// `layerMask` overlaps the unturned box by more than a touch. Sees the colliders as the last
    /// step or query left them (SyncTransforms first to see hand-made moves); asked cell by cell when
    /// a navigation grid is baked.
    bool StaticColliderOverlapsBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                   std::uint32_t layerMask);
    /// Moves on whenever a static solid collider on the layers of `layerMask` joins or leaves the
    /// world, changes or changes layer (the navigation grid is baked again when it does).
    std::uint64_t StaticVersion(std::uint32_t layerMask = AllLayers) const {
        std::uint64_t sum = 0;
        for (std::uint32_t m = layerMask; m != 0; m &= m - 1)
            sum += staticVersions[std::countr_zero(m)];
        return sum;
    }

    // ---- diagnostics ----
    /// Physics steps taken so far.
    long long StepCount() const { return stepCount; }
    /// Colliders in the world now.
    std::size_t ColliderCount() const;

    // ---- EngineSystem ----
    int Order() const override { return -100; }
    void FixedStep(float dt) override;

    /// A solid collider near a character mover, as the mover sees it while it moves.
    struct Obstacle {
        Collider* collider;
        const WorldShape* shape;  ///< valid until the world next changes
        glm::vec3 min;            ///< bounds of the shape (max.y is what a step must clear)
        glm::vec3 max;
        GameObject* owner = nullptr;  ///< the collider's object
        Ref<Collider> handle;         ///< the collider, without reaching into its memory
        /// A sphere or an upright capsule (a crowd's neighbours), also told by `center`, `span` (half
        /// its core's length along y) and `radius`, so that a mover measures it without reading `shape`.
        bool round = false;
        /// Its distance from a capsule is exact: all but turned boxes, found by a search.
        bool exact = true;
        float span = 0;
        float radius = 0;
        glm::vec3 center{0.0f};
    };

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;
    struct Impl;

    // Colliders (called by Collider).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    // Rigid bodies (called by Rigidbody).
    void RigidbodyChanged(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    glm::vec3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, const glm::vec3& value, bool angular);
    void ApplyForce(Rigidbody& body, const glm::vec3& force, int mode);
    bool BodySleeping(const Rigidbody& body) const;
    void WakeBody(Rigidbody& body);
    WorldShape BodyShape(const Rigidbody& body) const;
    Rigidbody* RigidbodyOf(const Collider& collider) const;
    // Character movers (called by CharacterMover).
    void GatherObstacles(const CharacterMover& mover, const glm::vec3& min, const glm::vec3& max,
                         std::vector<Obstacle>& out);
    void MoverMoved(CharacterMover& mover);

    void Build(int slot);
    void Unbuild(int slot);
    void KeepVelocity(int slot);
    void UpdateLoose(Rigidbody& body);
    bool Simulated(const Rigidbody& body) const;
    void Resync(int slot, std::uint64_t version);
    void IntegrateLooseBodies(float dt);
    void StepSimulation(float dt);
    void FindTriggerPairs();
    void FindContactPairs();
    void DeliverTriggers();
    void DeliverContacts();
    bool Cast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
              float maxDistance, std::uint32_t layerMask, bool includeTriggers);

    Engine& engine;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::uint32_t collides[32];  // bit b of collides[a]: layers a and b meet
    long long stepCount = 0;
    std::uint64_t staticVersions[32] = {};  // by layer
    std::unique_ptr<Impl> impl;
};

}  // namespace Platform
