/*
 * Marks the spot a bullet is fired at for as long as the bullet exists. Awake subscribes to the
 * bullet's fire and destroyed events; firing places a copy of the template marker, and the end of
 * the bullet or of this component removes it. Start catches up on a shot that came before the
 * subscription.
 */
#include "weapons/PreviewTargetAreaParabolicBullet.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "weapons/Bullet.h"
#include "weapons/ExplosionAreaRenderer.h"

namespace Weapons {

void PreviewTargetAreaParabolicBullet::Describe(Platform::TypeBuilder<PreviewTargetAreaParabolicBullet>& t) {
    t.Field("spriteArea", &PreviewTargetAreaParabolicBullet::spriteArea);
    t.Field("areaRange", &PreviewTargetAreaParabolicBullet::areaRange);
    t.Field("height", &PreviewTargetAreaParabolicBullet::height);
    t.Field("colorArea", &PreviewTargetAreaParabolicBullet::colorArea);
    t.Field("bullet", &PreviewTargetAreaParabolicBullet::bullet);
}

void PreviewTargetAreaParabolicBullet::Awake() {
    Watch();
}

void PreviewTargetAreaParabolicBullet::Start() {
    // Fired before this component woke (a bullet built by hand): lay the marker now.
    if (Bullet* b = watched.Get(); b != nullptr && !spawned && b->NowTarget() != nullptr)
        Bullet_OnFire();
}

void PreviewTargetAreaParabolicBullet::Watch() {
    Bullet* b = bullet ? bullet.Get() : GetComponent<Bullet>();
    if (b == nullptr) {
        Platform::Log::Warning("PreviewTargetAreaParabolicBullet on '{}' has no bullet to watch",
                               gameObject().Name());
        return;
    }
    // Kept apart from `bullet`, which may be unset, so that StopWatching reaches the very bullet
    // subscribed to.
    watched = b;
    fireSubscription = b->OnFire.Subscribe([this] { Bullet_OnFire(); });
    destroyedSubscription = b->OnDestroyed.Subscribe([this] { Bullet_OnDestroyed(); });
}

void PreviewTargetAreaParabolicBullet::StopWatching() {
    if (Bullet* b = watched.Get()) {
        b->OnFire.Unsubscribe(fireSubscription);
        b->OnDestroyed.Unsubscribe(destroyedSubscription);
    }
    // Makes a second call do nothing, as when the bullet ends first and OnDestroy follows.
    watched.Reset();
}

void PreviewTargetAreaParabolicBullet::Bullet_OnFire() {
    Bullet* b = watched.Get();
    const ExplosionAreaRenderer* marker = spriteArea.Get();
    if (b == nullptr || marker == nullptr)
        return;
    const Platform::Transform* target = b->NowTarget();
    if (target == nullptr)
        return;
    // A repeated shot replaces the earlier marker instead of adding another.
    if (ExplosionAreaRenderer* old = spawnSpriteArea.Get())
        old->Destroy();
    // Read once, so the marker stays where the target stood when the shot was fired.
    const glm::vec3 at = target->Position();
    // Only x and z come from the target; `height` is a world y held to 0..5. A target at (3, 2, 7)
    // with height 0.1 puts the marker at (3, 0.1, 7), unrotated.
    Platform::GameObject& copy =
        engine().Instantiate(marker->gameObject(), glm::vec3(at.x, std::clamp(height, 0.0f, 5.0f), at.z),
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* area = copy.GetComponent<ExplosionAreaRenderer>();
    spawned = true;
    if (area == nullptr)
        return;
    area->SetScaleArea(std::clamp(areaRange, 0.0f, 10.0f));
    area->SetColor(colorArea);
    spawnSpriteArea = area;
    Platform::Log::Debug("landing marker {} at ({}, {})", copy.Name(), at.x, at.z);
}

void PreviewTargetAreaParabolicBullet::Bullet_OnDestroyed() {
    StopWatching();
    if (ExplosionAreaRenderer* area = spawnSpriteArea.Get())
        area->Destroy();
    spawnSpriteArea.Reset();
}

void PreviewTargetAreaParabolicBullet::OnDestroy() {
    // The subscribed handlers capture this component, so they must go with it when the bullet
    // outlives it.
    StopWatching();
    if (ExplosionAreaRenderer* area = spawnSpriteArea.Get())
        area->Destroy();
}

GA_REGISTER_COMPONENT(PreviewTargetAreaParabolicBullet)

}  // namespace Weapons
