/*
 * Fires a single bullet through a routine that spans two frames. Shot creates the copy, marks its
 * shooter, registers it for hit reports and turns it to the firing point, then waits a frame and
 * fires it. Unlike a pass over the whole registered list, it fires only the bullet made by its own
 * call, so overlapping shots stay independent.
 */
#include "mechanics/ShotAttack.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "weapons/Bullet.h"

namespace Mechanics::Attack {

void ShotAttack::Describe(Platform::TypeBuilder<ShotAttack>& t) {
    t.Field("bullet", &ShotAttack::bullet);
    t.Field("firingPoint", &ShotAttack::firingPoint);
}

void ShotAttack::OnDestroy() {
    // Drops the callbacks that hold `this` while the attack still exists.
    spawnedBullets.Clear();
    Attack_Base::OnDestroy();
}

void ShotAttack::StartAttack(Platform::Transform* target) {
    StartRoutine(Shot(target != nullptr ? &target->gameObject() : nullptr));
}

Platform::Routine ShotAttack::Shot(Platform::Ref<Platform::GameObject> target) {
    // Held as a Ref across the wait: it stays null when no bullet was made, and a bullet destroyed
    // meanwhile is skipped instead of reached through a stale pointer.
    Platform::Ref<Weapons::Bullet> shot;
    if (const Weapons::Bullet* bulletTemplate = bullet.Get()) {
        Platform::GameObject* point = firingPoint.Get();
        if (point == nullptr) {
            Platform::Log::Warning("ShotAttack on '{}' has no firingPoint; it fires from itself",
                                   gameObject().Name());
            point = &gameObject();
        }
        // Copied unturned and turned afterwards, so the copy wakes up at the muzzle whatever the
        // template's own rotation.
        Platform::GameObject& copy = engine().Instantiate(
            bulletTemplate->gameObject(), point->transform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* b = copy.GetComponent<Weapons::Bullet>()) {
            b->FiredBy(gameObject());
            spawnedBullets.Register(*b, [this] { OnAttacked.Raise(nullptr); });
            copy.transform().SetRotation(point->transform().Rotation());
            shot = b;
        }
    } else {
        // Only the shot is lost here; the routine still waits its frame and finishes, so listeners
        // of OnFinishtAttack are told either way.
        Platform::Log::Error("ShotAttack on '{}' has no bullet template; nothing is fired",
                             gameObject().Name());
    }
    co_await Platform::NextFrame{};
    if (Weapons::Bullet* b = shot.Get()) {
        Platform::GameObject* aimed = target.Get();
        b->Fire(aimed != nullptr ? &aimed->transform() : nullptr);
    }
    FinishAttack();
}

void ShotAttack::FinishAttack() {
    lastTriggeredBodiesController.ClearOnEndAttack();
    OnFinishtAttack.Raise(nullptr);
}

GA_REGISTER_COMPONENT(ShotAttack)

}  // namespace Mechanics::Attack
