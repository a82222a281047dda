/*
 * Moves a marker along with its target, one step per Follow call.
 */
#include "characters/enemies/DiskFollow.h"

#include "platform/core/GameObject.h"

void DiskFollow::Describe(Platform::TypeBuilder<DiskFollow>& t) {
    t.Field("target", &DiskFollow::target);
    t.Field("offset", &DiskFollow::offset);
}

void DiskFollow::SetTarget(Platform::GameObject* value) {
    target = value;
}

void DiskFollow::Follow() {
    const Platform::GameObject* followed = target.Get();
    if (followed == nullptr)
        return;
    const glm::vec3 at = followed->transform().Position();
    const glm::vec3 own = transform().Position();
    // Height starts from the marker's own y: with a zero offset, a target at height 5 leaves a
    // marker at height 0 on the ground.
    transform().SetPosition({at.x + offset.x, own.y + offset.y, at.z + offset.z});
}

GA_REGISTER_COMPONENT(DiskFollow)
