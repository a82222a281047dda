#include "generators/EnemyGenerator.h"

#include "characters/enemies/DiskFollow.h"
#include "characters/enemies/Enemy_Base.h"
#include "mechanics/HealthSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Generators {

namespace {
EnemyGenerator* instance = nullptr;

// Enemies farther than about 316,228 units are never chosen.
constexpr float FarthestSquaredDistance = 1e11f;
}  // namespace

void EnemyGenerator::Describe(Platform::TypeBuilder<EnemyGenerator>& t) {
    t.Field("targetMarker", &EnemyGenerator::targetMarker);
    t.Operation("ResetGenerator", &EnemyGenerator::ResetGenerator);
}

EnemyGenerator* EnemyGenerator::Instance() {
    return instance;
}

void EnemyGenerator::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void EnemyGenerator::OnDestroy() {
    UnwatchAll();
    if (instance == this)
        instance = nullptr;
}

void EnemyGenerator::ResetGenerator() {
    UnwatchAll();
    spawnedEnemies.clear();
}

void EnemyGenerator::UnwatchAll() {
    for (const DeathWatch& w : deathWatches)
        if (Mechanics::Health::HealthSystem* h = w.health.Get())
            h->OnDead.Unsubscribe(w.id);
    deathWatches.clear();
}

void EnemyGenerator::AddSpawnedEnemy(Characters::Enemies::Enemy_Base& enemy) {
    spawnedEnemies.emplace_back(&enemy);
    DeathWatch watch;
    if (Mechanics::Health::HealthSystem* health = enemy.Health()) {
        watch.health = health;
        watch.id = health->OnDead.Subscribe(
            [this](Mechanics::Health::HealthSystem& sender) { OnEnemyDead(sender); });
    } else {
        Platform::Log::Warning("enemy '{}' has no HealthSystem; it can never die out of the enemy list",
                               enemy.gameObject().Name());
    }
    deathWatches.push_back(watch);
}

void EnemyGenerator::OnEnemyDead(Mechanics::Health::HealthSystem& health) {
    for (std::size_t i = 0; i < deathWatches.size(); ++i) {
        if (deathWatches[i].health.Get() != &health)
            continue;
        health.OnDead.Unsubscribe(deathWatches[i].id);
        deathWatches.erase(deathWatches.begin() + static_cast<std::ptrdiff_t>(i));
        spawnedEnemies.erase(spawnedEnemies.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

Characters::Enemies::Enemy_Base* EnemyGenerator::GetClosestEnemy(const glm::vec3& position) {
    DiskFollow* disk = currentDisk.Get();
    if (disk == nullptr && targetMarker) {
        Platform::GameObject& copy = engine().Instantiate(*targetMarker);
        disk = copy.GetComponent<DiskFollow>();
        if (disk == nullptr)
            Platform::Log::Error("EnemyGenerator.targetMarker '{}' has no DiskFollow; no enemy is marked",
                                 copy.Name());
        currentDisk = disk;
    }
    if (disk != nullptr)
        disk->gameObject().SetActive(false);

    Characters::Enemies::Enemy_Base* best = nullptr;
    float bestDistance = FarthestSquaredDistance;
    for (const auto& entry : spawnedEnemies) {
        Characters::Enemies::Enemy_Base* enemy = entry.Get();
        if (enemy == nullptr || enemy->IsBeingDestroyed() || !enemy->gameObject().ActiveInHierarchy())
            continue;
        const glm::vec3 d = enemy->transform().Position() - position;
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = enemy;
        }
    }
    if (best != nullptr && disk != nullptr) {
        disk->gameObject().SetActive(true);
        disk->SetTarget(&best->gameObject());
    }
    return best;
}

GA_REGISTER_TYPE_NAMED(EnemyGenerator, "Generators.EnemyGenerator", ::Platform::TypeKind::Component, true)

DiskFollow* EnemyGenerator::CurrentDisk() const {
    return currentDisk.Get();
}

}  // namespace Generators
