/*
 * Stores each object's pose relative to its parent and works out world values on request by
 * recursing through Parent() up to the root; no world value is cached. World setters turn their
 * input into the parent's space and pass it to the local setters, which write the fields and raise
 * `version`. SetParent reads the world pose, lets the engine change the hierarchy, then can write
 * the pose back through the same setters.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"

namespace Platform {

Transform* Transform::Parent() const {
    return owner->parent ? &owner->parent->transform() : nullptr;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    ++version;
}
void Transform::SetLocalRotation(const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    // Compared after normalising, so (2, 0, 0, 0) set over (1, 0, 0, 0) is no turn. The test is by
    // component: q and -q are the same rotation but count as a change.
    turns += n == localRotation ? 0u : 1u;
    localRotation = n;
    ++version;
}
void Transform::SetLocalScale(const glm::vec3& s) {
    turns += s == localScale ? 0u : 1u;
    localScale = s;
    ++version;
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    turns += n == localRotation ? 0u : 1u;
    localPosition = p;
    localRotation = n;
    ++version;
}

glm::mat4 Transform::LocalToWorld() const {
    // Scale acts first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), local (1, 0, 0) lands on (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    if (const Transform* p = Parent())
        return p->LocalToWorld() * local;
    return local;
}
glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    // Its own rotation and scale do not move a transform's origin, so only the ancestors act on
    // localPosition.
    if (const Transform* p = Parent())
        return p->TransformPoint(localPosition);
    return localPosition;
}
glm::quat Transform::Rotation() const {
    if (const Transform* p = Parent())
        return glm::normalize(p->Rotation() * localRotation);
    return localRotation;
}
// Multiplies scales axis by axis and leaves rotation out, so it is approximate for a turned child:
// a parent scale of (2, 1, 1) shows on x even when the child's y axis lies along the stretch.
glm::vec3 Transform::LossyScale() const {
    if (const Transform* p = Parent())
        return p->LossyScale() * localScale;
    return localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (const Transform* parent = Parent())
        SetLocalPosition(parent->InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}
void Transform::SetRotation(const glm::quat& q) {
    // Rotation() multiplies parent by local, so the parent's inverse goes on the left to make that
    // product equal `q`.
    if (const Transform* parent = Parent())
        SetLocalRotation(glm::inverse(parent->Rotation()) * q);
    else
        SetLocalRotation(q);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (Parent() == nullptr) {
        SetLocalPositionAndRotation(p, q);
        return;
    }
    SetPosition(p);
    SetRotation(q);
}
glm::vec3 Transform::EulerAngles() const {
    return Math::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Math::Euler(degrees));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(const glm::vec3& direction) {
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    SetRotation(Math::LookRotation(direction));
}
void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    const glm::vec3 d = worldPoint - Position();
    if (glm::dot(d, d) < 1e-12f)
        return;
    SetRotation(Math::LookRotation(d, up));
}
void Transform::Translate(const glm::vec3& worldOffset) {
    SetPosition(Position() + worldOffset);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = localRotation * (local * localScale) + localPosition;
    if (const Transform* parent = Parent())
        return parent->TransformPoint(p);
    return p;
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 p = world;
    // Ancestors are undone from the root down, then this level in the reverse order of
    // TransformPoint: position, rotation, scale.
    if (const Transform* parent = Parent())
        p = parent->InverseTransformPoint(world);
    p = glm::inverse(localRotation) * (p - localPosition);
    return p / localScale;
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = *owner;
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == self.parent)
        return;
    for (Transform* t = newParent; t != nullptr; t = t->Parent()) {
        if (t == this)
            return;  // would make a cycle
    }
    // Read before Reparent: these getters follow the owner's parent link and would afterwards go
    // through the new chain.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    self.engine().Reparent(self, target);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5.
        const glm::vec3 parentScale = newParent ? newParent->LossyScale() : glm::vec3(1.0f);
        SetLocalScale(worldScale / parentScale);
    }
    // Needed when the local values are kept: no setter ran, yet the world pose may have changed.
    ++version;
}

int Transform::ChildCount() const {
    return static_cast<int>(owner->children.size());
}
Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return &owner->children[static_cast<std::size_t>(index)]->transform();
}

// Matches one path segment per level, so a name without a slash finds direct children only. Names
// may repeat: for "a/b", when the first "a" has no "b", the search goes on to the next "a".
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : owner->children) {
        if (child->Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return &child->transform();
        if (Transform* t = child->transform().Find(path.substr(slash + 1)))
            return t;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->Parent())
        if (t == &other)
            return true;
    return false;
}

std::uint64_t Transform::Version() const {
    std::uint64_t v = version;
    for (const Transform* t = Parent(); t != nullptr; t = t->Parent())
        v += t->version;
    return v;
}

}  // namespace Platform
