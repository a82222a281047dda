#pragma once
// The Bullet side of the physics: the solid shapes that rigid bodies can hit, and the rigid bodies
// themselves. PhysicsWorld owns one and addresses each shape by the slot of its collider. Trigger
// volumes never come here (PhysicsWorld finds their overlaps itself), and Bullet's own broad phase and
// contacts only serve the dynamics; this is the only file pair that sees Bullet.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/WorldShape.h"

namespace Platform {

class RigidBodySimulation {
public:
    enum class Motion : unsigned char {
        Static,     ///< a collider without a body: moved only by hand
        Mover,      ///< a character mover: moved by hand, pushes bodies
        Kinematic,  ///< a kinematic body: moved by hand, pushes bodies
        Dynamic,    ///< a simulated body
    };

    struct Settings {
        Motion motion = Motion::Static;
        float mass = 1;
        float drag = 0;
        float angularDrag = 0.05f;
        bool useGravity = true;
        bool freezeRotation = false;
        glm::vec3 velocity{0.0f};
        glm::vec3 angularVelocity{0.0f};
    };

    /// Where a dynamic body ended up after a step.
    struct Pose {
        int slot;
        glm::vec3 center;
        glm::quat rotation;
    };

    /// A point where two shapes touch, as Bullet reports it for the pair (slotA, slotB).
    struct ContactPointData {
        glm::vec3 onA;
        glm::vec3 onB;
        glm::vec3 normalOnB;  ///< points from B toward A
        float distance;       ///< negative when overlapping
        float impulse;        ///< applied along the normal in the step
    };

    struct Contact {
        int slotA;
        int slotB;
        glm::vec3 velocityA;
        glm::vec3 velocityB;
        std::vector<ContactPointData> points;
    };

    RigidBodySimulation();
    ~RigidBodySimulation();
    RigidBodySimulation(const RigidBodySimulation&) = delete;
    RigidBodySimulation& operator=(const RigidBodySimulation&) = delete;

    void SetGravity(const glm::vec3& gravity);

    /// Adds the shape of collider slot `slot` (replacing one already there). `group` is its layer bit,
    /// `mask` the layers it meets.
    void Add(int slot, const WorldShape& shape, const Settings& settings, std::uint32_t group,
             std::uint32_t mask);
    void Remove(int slot);
    bool Has(int slot) const;
    /// Moves a shape by hand (a dynamic body is teleported and woken; its velocity stays).
    void SetPose(int slot, const glm::vec3& center, const glm::quat& rotation);
    /// Changes who a shape meets.
    void SetFilter(int slot, std::uint32_t group, std::uint32_t mask);

    /// Dynamic bodies only; zero for the others.
    glm::vec3 Velocity(int slot) const;
    void SetVelocity(int slot, const glm::vec3& value);
    glm::vec3 AngularVelocity(int slot) const;
    void SetAngularVelocity(int slot, const glm::vec3& value);
    /// `mode` as ForceMode (Force, Acceleration, Impulse, VelocityChange).
    void ApplyForce(int slot, const glm::vec3& force, int mode);
    bool Sleeping(int slot) const;
    void Wake(int slot);

    /// Number of dynamic bodies; without any, stepping does nothing.
    int DynamicCount() const { return dynamicCount; }
    /// One step of `dt` seconds.
    void Step(float dt);
    /// Poses of the dynamic bodies that moved in the last step, in slot order.
    void MovedBodies(std::vector<Pose>& out) const;
    /// Pairs in contact after the last step (at least one side dynamic).
    void Contacts(std::vector<Contact>& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    int dynamicCount = 0;
};

}  // namespace Platform
