/*
 * Fires a fan of bullets as a routine in two steps. StartAttack starts Shot, which has SpawnFan
 * create and register the copies, waits one frame, fires what is registered by then and calls
 * FinishAttack. The two steps share only the bullet list, and a registered bullet's hit raises
 * OnAttacked with null. When SpawnFan makes nothing, the routine still goes on to its finish.
 */
#include "mechanics/ShotAngleAttack.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "weapons/Bullet.h"

namespace Mechanics::Attack {

namespace {
constexpr int MaxBullets = 20;
}

void ShotAngleAttack::Describe(Platform::TypeBuilder<ShotAngleAttack>& t) {
    t.Field("countBullets", &ShotAngleAttack::countBullets);
    t.Field("radius", &ShotAngleAttack::radius);
    t.Field("bullet", &ShotAngleAttack::bullet);
    t.Field("firePoint", &ShotAngleAttack::firePoint);
}

void ShotAngleAttack::OnDestroy() {
    // The hit callbacks capture `this`, so their subscriptions must go before the attack does.
    spawnedBullets.Clear();
    Attack_Base::OnDestroy();
}

void ShotAngleAttack::StartAttack(Platform::Transform* target) {
    // The target travels as a Ref to its object, because a raw Transform pointer could dangle by
    // the time the routine resumes.
    StartRoutine(Shot(target != nullptr ? &target->gameObject() : nullptr));
}

Platform::Routine ShotAngleAttack::Shot(Platform::Ref<Platform::GameObject> target) {
    SpawnFan();
    co_await Platform::NextFrame{};
    // Earlier bullets still waiting go with this fan too.
    for (Weapons::Bullet* b : spawnedBullets.Bullets()) {
        Platform::GameObject* aimed = target.Get();
        b->Fire(aimed != nullptr ? &aimed->transform() : nullptr);
    }
    FinishAttack();
}

void ShotAngleAttack::SpawnFan() {
    // This also keeps the division by `count` below away from zero.
    if (countBullets <= 0)
        return;
    const Weapons::Bullet* bulletTemplate = bullet.Get();
    if (bulletTemplate == nullptr) {
        Platform::Log::Error("ShotAngleAttack on '{}' has no bullet template; nothing is fired",
                             gameObject().Name());
        return;
    }
    int count = countBullets;
    if (count > MaxBullets) {
        Platform::Log::Warning("ShotAngleAttack on '{}' asks for {} bullets; at most {} are fired",
                               gameObject().Name(), count, MaxBullets);
        count = MaxBullets;
    }
    Platform::GameObject* point = firePoint.Get();
    if (point == nullptr) {
        Platform::Log::Warning("ShotAngleAttack on '{}' has no firePoint; it fires from itself",
                               gameObject().Name());
        point = &gameObject();
    }
    const glm::vec3 position = point->transform().Position();
    // The heading is measured from +Z towards +X: a forward of (0, 0, 1) gives 0 degrees and (1,
    // 0, 0) gives 90.
    const glm::vec3 forward = point->transform().Forward();
    // Only the heading counts: a fire point tilted up or rolled still lays the fan flat.
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    // Uses the clamped count, so 40 bullets asked for over 360 degrees become 20 spaced 18 apart,
    // still a full ring.
    const float step = radius / static_cast<float>(count);
    // Half of `radius`. With 90 degrees and 3 bullets the step is 30 and this is 45, so the yaws
    // are heading + 45, + 75 and + 105.
    const float first = step * static_cast<float>(count) * 0.5f;
    for (int i = 0; i < count; ++i) {
        Platform::GameObject& copy = engine().Instantiate(bulletTemplate->gameObject());
        const float yaw = heading + first + static_cast<float>(i) * step;
        copy.transform().SetPositionAndRotation(
            position, glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        if (auto* b = copy.GetComponent<Weapons::Bullet>()) {
            b->FiredBy(gameObject());
            spawnedBullets.Register(*b, [this] { OnAttacked.Raise(nullptr); });
        }
    }
}

void ShotAngleAttack::FinishAttack() {
    // Clearing comes before the event, so a listener that starts another attack from it does not
    // meet bodies due to be forgotten.
    lastTriggeredBodiesController.ClearOnEndAttack();
    OnFinishtAttack.Raise(nullptr);
}

GA_REGISTER_COMPONENT(ShotAngleAttack)

}  // namespace Mechanics::Attack
