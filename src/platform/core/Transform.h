#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Setting any of them bumps `Version()`, which systems that mirror transforms (physics) use to see
// that an object was moved by hand.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace Platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& gameObject() const { return *owner; }
    /// Parent transform, or nullptr for a scene root.
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    /// World-space values.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    /// Euler angles in degrees, world space.
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;  ///< world +z of this object
    glm::vec3 Right() const;    ///< world +x
    glm::vec3 Up() const;       ///< world +y
    /// Turns the object so its forward is `direction` (ignored when zero).
    void SetForward(const glm::vec3& direction);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});
    void Translate(const glm::vec3& worldOffset);

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    /// Re-parents; with `worldPositionStays` the world pose is kept. nullptr makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    /// A descendant by name or "a/b/c" path; nullptr when none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    /// Sum of changes to this transform and its ancestors; changes when the world pose may have.
    std::uint64_t Version() const;
    /// The changes to this transform alone: Version() of a scene root, read without a call.
    std::uint64_t OwnVersion() const { return version; }
    /// The changes of this transform's local rotation or scale alone (a set to the same value is
    /// none): a system that mirrors a shape tells by it that only the position moved.
    std::uint32_t OwnTurns() const { return turns; }

private:
    GameObject* owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    std::uint64_t version = 0;
    std::uint32_t turns = 0;
};

}  // namespace Platform
