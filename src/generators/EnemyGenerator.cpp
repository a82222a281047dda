/*
 * Turns a level row into live enemies and follows them until the last one dies. Spawn and
 * BossSpawn choose templates and points, and both go through SpawnEnemy, which registers each copy
 * with AddSpawnedEnemy before setting it up. From then on spawnedEnemies and deathWatches run in
 * parallel, one index for both, and OnEnemyDead takes the same index out of each. An empty list
 * after a death means the level is won, so a row's enemies and boss must all be spawned before any
 * of them can die.
 */
#include "generators/EnemyGenerator.h"

#include "characters/enemies/DiskFollow.h"
#include "characters/enemies/Enemy_Base.h"
#include "flow/GamePlayManager.h"
#include "generators/LevelGenerateData.h"
#include "generators/ShuffleList.h"
#include "generators/SpawnPattern.h"
#include "mechanics/AI_MoveController.h"
#include "mechanics/HealthSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"
#include "player/Player.h"
#include "ui/PointerManager.h"
#include "ui/RuntimePanel.h"

namespace Generators {

using Characters::Enemies::Enemy_Base;
using Characters::Enemies::EnemyFightType;

namespace {
using Single = Platform::SingleInstance<EnemyGenerator>;

// Enemies farther than about 316,228 units are never chosen.
constexpr float FarthestSquaredDistance = 1e11f;

// A copy spawned with no health would die while it is being set up and could win the level before
// the rest of the row exists; the table's bad value is raised to the least living health instead.
int LivingHealth(int health, const LevelGenerateData& row, std::string_view what) {
    if (health >= 1)
        return health;
    Platform::Log::Error("enemy generator: {} gives {} a health of {}; they spawn with 1", row.Key, what,
                         health);
    return 1;
}
}  // namespace

void EnemyGenerator::Describe(Platform::TypeBuilder<EnemyGenerator>& t) {
    t.Field("enemies", &EnemyGenerator::enemies);
    t.Field("bosses", &EnemyGenerator::bosses);
    t.Field("spawnPatterns", &EnemyGenerator::spawnPatterns);
    t.Field("runtimePanel", &EnemyGenerator::runtimePanel);
    t.Field("targetMarker", &EnemyGenerator::targetMarker);
    t.Operation("ResetGenerator", &EnemyGenerator::ResetGenerator);
}

EnemyGenerator* EnemyGenerator::Instance() {
    return Single::Instance();
}

void EnemyGenerator::Awake() {
    // A copy that does not get the claim stops here, before it builds any state.
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
    spawnedEnemies.clear();
    // The pool is a list of its own: taking bosses out of it leaves `bosses` whole for the search
    // by id and for the next refill.
    poolBosses = ShuffleList(bosses, engine().random());
}

void EnemyGenerator::OnDestroy() {
    // The death handlers capture `this`, so a health system that outlives the generator must not
    // keep one.
    UnwatchAll();
    Single::Release(*this);
}

void EnemyGenerator::ResetGenerator() {
    // The watches go together with the enemy list, since the two are matched by index. The boss
    // pool and the target marker are left as they are.
    UnwatchAll();
    spawnedEnemies.clear();
    countKillEnemy = 0;
    startLevelCountCountEnemies = 0;
}

void EnemyGenerator::UnwatchAll() {
    // A health system that is already gone, or an enemy that never had one, yields null here and
    // has nothing to unsubscribe.
    for (const DeathWatch& w : deathWatches)
        if (Mechanics::Health::HealthSystem* h = w.health.Get())
            h->OnDead.Unsubscribe(w.id);
    deathWatches.clear();
}

std::vector<glm::vec3> EnemyGenerator::RandomPatternPoints() {
    std::vector<SpawnPattern*> patterns;
    for (const auto& entry : spawnPatterns)
        if (SpawnPattern* pattern = entry.Get())
            patterns.push_back(pattern);
    // Taken when the designer's list is empty and also when none of its entries is alive any more.
    if (patterns.empty())
        patterns = engine().FindObjectsOfType<SpawnPattern>();
    if (patterns.empty())
        return {};
    return patterns[engine().random().Below(patterns.size())]->GetRandomSpawnPoints();
}

void EnemyGenerator::Spawn(const LevelGenerateData& row) {
    KindList melee;
    KindList range;
    for (const auto& entry : enemies) {
        Enemy_Base* kind = entry.Get();
        if (kind == nullptr)
            continue;
        // A template of any other fight type goes into neither list and is never spawned by this
        // method.
        if (kind->fightType == EnemyFightType::Melee)
            melee.push_back(kind);
        else if (kind->fightType == EnemyFightType::Range)
            range.push_back(kind);
    }
    // One list of points serves both calls, each taking points off its front. With 5 points, 3
    // melee and 4 ranged enemies, the melee take the first three, the ranged the last two, and a
    // newly drawn pattern places the remaining two.
    std::vector<glm::vec3> points = RandomPatternPoints();
    SpawnKinds(melee, row.CountMeleeEnemy, "melee", row, points);
    SpawnKinds(range, row.CountRangeEnemy, "ranged", row, points);
}

void EnemyGenerator::SpawnKinds(const KindList& kinds, int count, std::string_view kindName,
                                const LevelGenerateData& row, std::vector<glm::vec3>& points) {
    if (count <= 0)
        return;
    if (kinds.empty()) {
        Platform::Log::Error("enemy generator: {} asks for {} {} enemies but no {} kind is set; none spawn",
                             row.Key, count, kindName, kindName);
        return;
    }
    // Worked out once ahead of the loop, so a bad health in the table is logged once per group and
    // not once per enemy.
    const int health = LivingHealth(row.EnemyHealth, row, "its enemies");
    for (int i = 0; i < count; ++i) {
        if (points.empty())
            points = RandomPatternPoints();
        // Still empty after a new draw means there is nowhere to spawn. `i` copies exist by now,
        // so `count - i` are reported as left out.
        if (points.empty()) {
            Platform::Log::Error(
                "enemy generator: {} has no spawn point (no spawn pattern with a \"Pos\" marker); {} of its "
                "{} enemies do not spawn",
                row.Key, count - i, kindName);
            return;
        }
        // Drawn anew for each enemy, so a group can mix kinds and repeat them.
        const Enemy_Base& kind = *kinds[engine().random().Below(kinds.size())];
        SpawnEnemy(kind, points.front(), health, row.EnemySpeedMultipline, row.CountDropCoins);
        points.erase(points.begin());
    }
}

void EnemyGenerator::BossSpawn(const LevelGenerateData& row) {
    // Refilled before the search so that the fallback below finds a pool whenever any boss
    // template is set.
    if (poolBosses.empty())
        poolBosses = ShuffleList(bosses, engine().random());
    const Enemy_Base* boss = nullptr;
    // Searches the designer's list and not the pool, so a boss found by id is not used up and may
    // still come from the pool later. If two templates share an id, the earlier one wins.
    for (const auto& entry : bosses) {
        if (const Enemy_Base* candidate = entry.Get();
            candidate != nullptr && candidate->id == row.BossIndex) {
            boss = candidate;
            break;
        }
    }
    if (boss != nullptr) {
        Platform::Log::Info("enemy generator: {} spawns boss '{}' (id {})", row.Key,
                            boss->gameObject().Name(), boss->id);
    } else {
        // Templates gone from the pool (never in content) are passed over.
        while (boss == nullptr && !poolBosses.empty()) {
            // The front entry is removed whether or not its template still exists, so the loop
            // ends at the latest when the pool is empty.
            boss = poolBosses.front().Get();
            poolBosses.erase(poolBosses.begin());
        }
        if (boss == nullptr) {
            Platform::Log::Error("enemy generator: {} asks for a boss but no boss template is set", row.Key);
            return;
        }
        Platform::Log::Info("enemy generator: {} has no boss with id {}; spawns '{}' (id {}) from the pool",
                            row.Key, row.BossIndex, boss->gameObject().Name(), boss->id);
    }
    const std::vector<glm::vec3> points = RandomPatternPoints();
    if (points.empty()) {
        Platform::Log::Error("enemy generator: {} has no spawn point for its boss", row.Key);
        return;
    }
    SpawnEnemy(*boss, points.front(), LivingHealth(row.BossHealth, row, "its boss"), row.BossSpeed,
               row.BossCountDropCoins);
}

void EnemyGenerator::SpawnEnemy(const Enemy_Base& kind, const glm::vec3& point, int health,
                                float speedMultipline, int coins) {
    Platform::GameObject& copy = engine().Instantiate(kind.gameObject(), point, kind.transform().Rotation());
    Enemy_Base* enemy = copy.GetComponent<Enemy_Base>();
    if (enemy == nullptr) {
        // An enemy the generator cannot watch could never die out of the level: no copy rather
        // than an unwinnable level.
        Platform::Log::Error("enemy generator: the copy of '{}' has no Enemy_Base on its root; removed",
                             kind.gameObject().Name());
        engine().Destroy(copy);
        return;
    }
    // Registered before its health is set, so that a death raised during the setup below already
    // finds its entry in both lists.
    AddSpawnedEnemy(*enemy);
    if (PointerManager* pointers = PointerManager::Instance()) {
        Player* hero = engine().FindObjectOfType<Player>();
        pointers->CreatePointer(hero != nullptr ? &hero->transform() : nullptr, &enemy->transform(),
                                TargetPointerType::ENEMY_POINTER);
    }
    if (Mechanics::Health::HealthSystem* healthSystem = enemy->Health())
        healthSystem->Init(health, health);
    // The controller assigned on the enemy comes first; the one on the copy's root is only a
    // fallback, and with neither the speed multiplier is not applied.
    Mechanics::Move::AI_MoveController* move = enemy->moveController
                                                   ? enemy->moveController.Get()
                                                   : copy.GetComponent<Mechanics::Move::AI_MoveController>();
    if (move != nullptr)
        move->SetMultiplineMaxSpeed(speedMultipline);
    enemy->coinsToDrop = coins;
}

void EnemyGenerator::AddSpawnedEnemy(Enemy_Base& enemy) {
    // Deaths do not lower this count: it is the divisor of the kill progress, while the list size
    // tells how many are left.
    ++startLevelCountCountEnemies;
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
    // Pushed even when there is no health to watch: an empty entry keeps the indexes of the two
    // lists in step.
    deathWatches.push_back(watch);
}

void EnemyGenerator::OnEnemyDead(Mechanics::Health::HealthSystem& health) {
    // The event only brings the health system, so the enemy is found by looking up its watch.
    std::size_t i = 0;
    while (i < deathWatches.size() && deathWatches[i].health.Get() != &health)
        ++i;
    // A sender that is no longer watched changes neither the counters nor the lists, so no death
    // counts twice.
    if (i == deathWatches.size())
        return;
    // Must come before the erase, which discards the subscription id.
    health.OnDead.Unsubscribe(deathWatches[i].id);
    deathWatches.erase(deathWatches.begin() + static_cast<std::ptrdiff_t>(i));
    spawnedEnemies.erase(spawnedEnemies.begin() + static_cast<std::ptrdiff_t>(i));

    // With 8 enemies counted in, the third death sets the bar to 3 / 8 = 0.375. The divisor is at
    // least 1 here, because a watch exists only after its enemy was counted and a reset drops both
    // together.
    ++countKillEnemy;
    if (::RuntimePanel* panel = runtimePanel.Get())
        panel->SetRuntimeProgressBar(static_cast<float>(countKillEnemy) /
                                     static_cast<float>(startLevelCountCountEnemies));
    if (!spawnedEnemies.empty())
        return;
    if (GamePlayManager* game = GamePlayManager::Instance())
        game->GameWon();
    else
        Platform::Log::Warning("enemy generator: the last enemy died but there is no session controller");
    // Comes after GameWon, so the level's counters can still be read while the win is handled.
    ResetGenerator();
}

Enemy_Base* EnemyGenerator::GetClosestEnemy(const glm::vec3& position) {
    DiskFollow* disk = currentDisk.Get();
    if (disk == nullptr && targetMarker) {
        Platform::GameObject& copy = engine().Instantiate(*targetMarker);
        disk = copy.GetComponent<DiskFollow>();
        if (disk == nullptr)
            Platform::Log::Error("EnemyGenerator.targetMarker '{}' has no DiskFollow; no enemy is marked",
                                 copy.Name());
        currentDisk = disk;
    }

    Enemy_Base* best = nullptr;
    float bestDistance = FarthestSquaredDistance;
    for (const auto& entry : spawnedEnemies) {
        Enemy_Base* enemy = entry.Get();
        // Such entries are passed over but stay in the list; only a death or a reset removes them.
        if (enemy == nullptr || enemy->IsBeingDestroyed() || !enemy->gameObject().ActiveInHierarchy())
            continue;
        const glm::vec3 d = enemy->transform().Position() - position;
        // Squared distances order the enemies just as real ones would, without a square root: an
        // offset of (3, 0, 4) gives 25, not 5. The starting limit is squared as well.
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = enemy;
        }
    }
    // Hidden, then shown on the enemy found: decided once, so that the hero's search every frame
    // does not switch the marker off and on again.
    if (disk != nullptr) {
        // The target is set before the marker is switched on, so it does not appear while still
        // tied to the previous enemy.
        if (best != nullptr)
            disk->SetTarget(&best->gameObject());
        if (disk->gameObject().ActiveSelf() != (best != nullptr))
            disk->gameObject().SetActive(best != nullptr);
    }
    return best;
}

DiskFollow* EnemyGenerator::CurrentDisk() const {
    return currentDisk.Get();
}

GA_REGISTER_TYPE_NAMED(EnemyGenerator, "Generators.EnemyGenerator", ::Platform::TypeKind::Component, true)

}  // namespace Generators
