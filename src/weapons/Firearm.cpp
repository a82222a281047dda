/*
 * Turns an attack request into bullets copied from the asset's template, then does the after-shot
 * work on magazine, reload and muzzle flash. Attack and StartAttack lead to Shot(target), which
 * spawns through SpawnBullet and ends in Shot(). Bullets in flight are held in bulletsLive with
 * their subscription ids, so hits are passed on as the firearm's own events and the links are cut
 * when either side goes away. Stat queries go through Progress, a cached copy of the saved upgrade
 * record. Firing does not consult IsReadyToShot, and the magazine count starts at 0, so Init has
 * to run before the first shot.
 */
#include "weapons/Firearm.h"

#include <algorithm>

#include "characters/enemies/Enemy_Base.h"
#include "generators/EnemyGenerator.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "ui/HitFeedback.h"
#include "weapons/Bullet.h"
#include "weapons/FirearmAsset.h"

namespace Weapons {

namespace {
// Key and Sprite return references, so their fallback must be an object that outlives the call.
const std::string NoText;
}

void Firearm::Describe(Platform::TypeBuilder<Firearm>& t) {
    t.Field("firingPoint", &Firearm::firingPoint);
    t.Field("firearmAsset", &Firearm::firearmAsset);
    t.Operation("Init", &Firearm::Init);
    t.Operation("Reload", &Firearm::Reload);
    t.Operation("ReloadingStart", &Firearm::ReloadingStart);
    t.Operation("ReloadingEnd", &Firearm::ReloadingEnd);
}

Firearm::Firearm() = default;
Firearm::~Firearm() = default;

Platform::Transform& Firearm::FiringPoint() const {
    if (Platform::GameObject* point = firingPoint.Get())
        return point->transform();
    return transform();
}

Weapons::FirearmType Firearm::FirearmType() const {
    return firearmAsset ? firearmAsset->FirearmType() : Weapons::FirearmType::Pistol;
}

const std::string& Firearm::Key() const {
    return firearmAsset ? firearmAsset->Key() : NoText;
}

Weapons::Bullet* Firearm::Bullet() const {
    return firearmAsset ? firearmAsset->Bullet() : nullptr;
}

const std::string& Firearm::Sprite() const {
    return firearmAsset ? firearmAsset->Sprite() : NoText;
}

bool Firearm::IsInfinityBullets() const {
    return firearmAsset ? firearmAsset->IsInfinityBullets() : false;
}

// True without an asset: the one-bullet default magazine then drops to 0 on a shot and Reload sets
// it back to 1.
bool Firearm::IsHasReloading() const {
    return firearmAsset ? firearmAsset->IsHasReloading() : true;
}

// The reference returned points at the member cache, which a later call may overwrite; copy the
// record to keep it.
const Weapons::FirearmData& Firearm::Progress(const Assets::FirearmAsset& asset) const {
    // Every hit asks for the power and every frame for the interval; the saved list changes only
    // through an upgrade, so one read of the store per frame and per upgrade is enough.
    const long long frame = engine().time().frameCount;
    const std::uint64_t revision = Assets::FirearmAsset::SavedRevision();
    // The null progressAsset makes the first call read. The revision matters within one frame: if
    // an upgrade is saved after a query in frame 100, the next query in frame 100 already sees the
    // new step.
    if (progressAsset != &asset || progressFrame != frame || progressRevision != revision) {
        progress = asset.GetFireamsData();
        progressAsset = &asset;
        progressFrame = frame;
        progressRevision = revision;
    }
    return progress;
}

// The full size at the current upgrade, not the bullets left. An upgrade bought in mid-magazine
// reaches nowCountBulletsInMagazine only at the next Init or Reload.
int Firearm::CountBulletsInMagazine() const {
    const Assets::FirearmAsset* asset = firearmAsset.Get();
    return asset != nullptr ? asset->UpgradeData().GetBullets(Progress(*asset)) : 1;
}

float Firearm::Power() const {
    const Assets::FirearmAsset* asset = firearmAsset.Get();
    return asset != nullptr ? asset->UpgradeData().GetPower(Progress(*asset)) : 1.0f;
}

float Firearm::FireRate() const {
    const Assets::FirearmAsset* asset = firearmAsset.Get();
    return asset != nullptr ? asset->UpgradeData().GetFireRate(Progress(*asset)) : 1.0f;
}

void Firearm::Start() {
    bulletsLive.clear();
    if (!firearmAsset)
        Platform::Log::Error("firearm '{}' has no firearmAsset; it fires nothing", gameObject().Name());
    else if (Bullet() == nullptr)
        Platform::Log::Error("firearm asset '{}' has no bullet; it fires nothing", firearmAsset->AssetName());
    const Weapons::Bullet* bulletTemplate = Bullet();
    const Platform::ParticleEffect* effect =
        bulletTemplate != nullptr ? bulletTemplate->ShootEffect() : nullptr;
    // shootEffect then stays empty, and Shot() leaves out the flash.
    if (effect == nullptr)
        return;
    Platform::Transform& point = FiringPoint();
    Platform::GameObject& copy = engine().Instantiate(effect->gameObject(), point.Position(),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &point.gameObject());
    // The copy was made with the identity rotation, so it is turned along the firing point here.
    copy.transform().SetForward(point.Forward());
    shootEffect = copy.GetComponent<Platform::ParticleEffect>();
}

void Firearm::OnDestroy() {
    // Bullets outlive their firearm (a scene change, the hero removed): they must not call back.
    for (const LiveBullet& live : bulletsLive) {
        if (Weapons::Bullet* b = live.bullet.Get()) {
            b->OnHitTatget.Unsubscribe(live.hit);
            b->OnMiss.Unsubscribe(live.miss);
            b->OnDestroyed.Unsubscribe(live.destroyed);
        }
    }
    bulletsLive.clear();
}

// The time of the last shot is kept, so calling Init again does not cut the FireRate interval
// short.
void Firearm::Init() {
    nowCountBulletsInMagazine = CountBulletsInMagazine();
    isReloading = false;
}

// Only creates and registers the bullet; the caller still has to aim and fire it. Null means that
// there is no template or that the copy has no Bullet component.
Weapons::Bullet* Firearm::SpawnBullet() {
    const Weapons::Bullet* bulletTemplate = Bullet();
    if (bulletTemplate == nullptr)
        return nullptr;
    Platform::GameObject& copy = engine().Instantiate(bulletTemplate->gameObject(), FiringPoint().Position(),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* spawned = copy.GetComponent<Weapons::Bullet>();
    if (spawned == nullptr)
        return nullptr;
    spawned->FiredBy(gameObject());
    LiveBullet live;
    live.bullet = spawned;
    // The handlers capture a raw this, so the ids must be kept: OnDestroy and Bullet_OnDestroyed
    // use them to cut the links.
    live.hit =
        spawned->OnHitTatget.Subscribe([this](Platform::Transform& target) { Bullet_OnHitTarget(target); });
    live.miss = spawned->OnMiss.Subscribe([] {});
    live.destroyed = spawned->OnDestroyed.Subscribe([this](Weapons::Bullet& b) { Bullet_OnDestroyed(b); });
    // Recorded before the caller fires, so that a bullet which hits and ends at once is already
    // found by Bullet_OnDestroyed.
    bulletsLive.push_back(live);
    return spawned;
}

// Both kinds of bullet end in Shot(), which charges one round: with three enemies spawned, a
// parallel shot sends three bullets and the count goes from 6 to 5. The round is also charged when
// no bullet could be made.
void Firearm::Shot(Platform::Transform* target) {
    const Weapons::Bullet* bulletTemplate = Bullet();
    if (bulletTemplate != nullptr && bulletTemplate->IsSingleBulletType()) {
        if (Weapons::Bullet* b = SpawnBullet()) {
            b->Init(this);
            b->transform().SetRotation(transform().Rotation());
            b->Fire(target);
        }
    } else if (bulletTemplate != nullptr) {
        Generators::EnemyGenerator* generator = Generators::EnemyGenerator::Instance();
        if (generator != nullptr) {
            // Copy the list: a bullet that hits at once may kill an enemy and shorten it.
            const auto enemies = generator->SpawnedEnemies();
            for (const auto& enemy : enemies) {
                // Resolved only when its turn comes, because a bullet fired earlier in this loop
                // may have removed this enemy.
                Characters::Enemies::Enemy_Base* e = enemy.Get();
                if (e == nullptr)
                    continue;
                if (Weapons::Bullet* b = SpawnBullet()) {
                    b->transform().LookAt(e->transform().Position());
                    b->Fire(&e->transform());
                }
            }
        }
    }
    Shot();
}

void Firearm::Shot() {
    nowCountBulletsInMagazine -= 1;
    // The refill happens before OnShot. With a magazine of 6, the last shot takes the count from 1
    // to 0, Reload sets it to 6, and OnShot listeners read 6 with the reload in progress.
    if (nowCountBulletsInMagazine <= 0 && IsHasReloading())
        Reload();
    if (Platform::ParticleEffect* effect = shootEffect.Get();
        effect != nullptr && UI::HitFeedback::MuzzleFlashOn())
        effect->Play();
    // The time is stamped before OnShot, so a listener that asks IsReadyToShot gets the answer for
    // the new interval.
    hasShot = true;
    lastShotTime = engine().time().time;
    OnShot.Raise();
}

void Firearm::Reload() {
    // Set before the event, so listeners find IsReloading true; the count they read is still the
    // old one, as the refill follows.
    isReloading = true;
    OnStartReloading.Raise();
    nowCountBulletsInMagazine = CountBulletsInMagazine();
}

void Firearm::ReloadingStart() {
    isReloading = true;
}

void Firearm::ReloadingEnd() {
    isReloading = false;
}

bool Firearm::IsReadyToShot() const {
    if (isReloading)
        return false;
    // Before the first shot there is no time to measure from, so hasShot lets it through. After a
    // shot at 10.0 s with a FireRate of 0.5, the firearm is ready from 10.5 s.
    return !hasShot || engine().time().time - lastShotTime >= static_cast<double>(FireRate());
}

float Firearm::GetNormolizeNowCountBulletsInMagazine() const {
    const int size = CountBulletsInMagazine();
    if (size <= 0)
        return 0.0f;
    // The cast keeps the fraction: 3 of 12 gives 0.25. The size is the current one, so a full 6
    // reads 0.75 once an upgrade makes the size 8, until the next refill.
    return static_cast<float>(nowCountBulletsInMagazine) / static_cast<float>(size);
}

void Firearm::Attack(Platform::Object* target) {
    auto* go = dynamic_cast<Platform::GameObject*>(target);
    // A null target, or one that is not a GameObject, still fires and uses a round, with no
    // transform to aim at.
    Shot(go != nullptr ? &go->transform() : nullptr);
}

void Firearm::StartAttack(Platform::Transform* target) {
    Shot(target);
}

// Each shot is complete when StartAttack returns, so there is nothing to end.
void Firearm::FinishAttack() {}

Platform::SubscriptionId Firearm::SubscribeOnResultWeaponAttack(ResultHandler handler) {
    return OnResultWeaponAttack.Subscribe(
        [handler = std::move(handler)](Firearm& sender, WeaponAttackResult result) {
            handler(sender, result);
        });
}

void Firearm::UnsubscribeOnResultWeaponAttack(Platform::SubscriptionId id) {
    OnResultWeaponAttack.Unsubscribe(id);
}

Platform::SubscriptionId Firearm::SubscribeOnHitTarget(HitTargetHandler handler) {
    return OnHitTarget.Subscribe(
        [handler = std::move(handler)](Firearm& sender, const HitBodyData& data) { handler(sender, data); });
}

void Firearm::UnsubscribeOnHitTarget(Platform::SubscriptionId id) {
    OnHitTarget.Unsubscribe(id);
}

void Firearm::Bullet_OnHitTarget(Platform::Transform& target) {
    // Lives only for this call and is passed by reference; a handler that needs it later must copy
    // it.
    const HitBodyData data(&target.gameObject());
    OnHitTarget.Raise(data);
    OnBulletHit.Raise();
}

void Firearm::Bullet_OnDestroyed(Weapons::Bullet& bullet) {
    const auto found = std::find_if(bulletsLive.begin(), bulletsLive.end(),
                                    [&](const LiveBullet& live) { return live.bullet == &bullet; });
    if (found == bulletsLive.end())
        return;
    // This runs inside the bullet's own OnDestroyed raise, so the event must allow a handler to be
    // removed meanwhile. The ids are read before erase invalidates found.
    bullet.OnHitTatget.Unsubscribe(found->hit);
    bullet.OnMiss.Unsubscribe(found->miss);
    bullet.OnDestroyed.Unsubscribe(found->destroyed);
    bulletsLive.erase(found);
}

GA_REGISTER_COMPONENT(Firearm)

}  // namespace Weapons
