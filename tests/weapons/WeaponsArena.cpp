/*
 * Builds a small world for weapon tests: an engine with one scene, backed by a save store in a
 * scratch folder. The constructor clears the run data, opens the store and hands it to the engine
 * before making the scene; the destructor takes the engine down first. The Add and Spawn helpers
 * put objects into that scene and return a reference into it, which must not be used once the
 * object is destroyed. Time moves through RunSeconds, except that AddFirearm also runs one step.
 */
#include "weapons/WeaponsArena.h"

#include <gtest/gtest.h>

#include "characters/enemies/Enemy_Base.h"
#include "game_data/GameDataManager.h"
#include "generators/EnemyGenerator.h"
#include "mechanics/AttackData.h"
#include "mechanics/HealthSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/Player.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"

namespace WeaponsTest {

WeaponsArena::WeaponsArena() {
    GameDataManager::ResetRunData();
    auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
    // The ASSERT macros return from the function and cannot be used in a constructor, so a failed
    // open is recorded this way.
    if (!opened.store)
        ADD_FAILURE() << "cannot open a scratch save store: " << opened.error;
    save = std::move(opened.store);
    engine = std::make_unique<Platform::Engine>();
    engine->SetStores(save.get(), nullptr);
    engine->NewScene("arena");
    // AddEnemy reaches the generator through its Instance, so it has to exist before the first
    // spawned enemy.
    engine->CreateObject("EnemyGenerator").AddComponent<Generators::EnemyGenerator>();
}

WeaponsArena::~WeaponsArena() {
    // The engine holds a plain pointer to the store, so it must go before the store does.
    engine.reset();
    GameDataManager::ResetRunData();
}

void WeaponsArena::RunSeconds(double seconds) {
    TestSupport::RunSeconds(*engine, seconds);
}

Characters::Enemies::Enemy_Base& WeaponsArena::AddEnemy(const glm::vec3& position, int health, bool spawned) {
    Platform::GameObject& go = engine->CreateObject("Enemy");
    go.transform().SetPosition(position);
    go.AddComponent<Platform::CapsuleCollider>();
    // Current and maximum health start equal, so DamageTaken begins at 0.
    go.AddComponent<Mechanics::Health::HealthSystem>().Init(health, health);
    auto& enemy = go.AddComponent<Characters::Enemies::Enemy_Base>();
    if (spawned)
        Generators::EnemyGenerator::Instance()->AddSpawnedEnemy(enemy);
    return enemy;
}

HeroBody& WeaponsArena::AddHero(const glm::vec3& position) {
    Platform::GameObject& go = engine->CreateObject("Hero");
    go.transform().SetPosition(position);
    go.AddComponent<Platform::CapsuleCollider>();
    // The recording body comes first, so bullets find it before any body the controller may be.
    auto& body = go.AddComponent<HeroBody>();
    go.AddComponent<Player>();
    return body;
}

Platform::GameObject& WeaponsArena::AddWall(const glm::vec3& position, const glm::vec3& size) {
    Platform::GameObject& go = engine->CreateObject("Wall");
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(size);
    go.AddComponent<Platform::BoxCollider>();
    return go;
}

Weapons::Firearm& WeaponsArena::AddFirearm(const std::string& key, const glm::vec3& position) {
    Platform::GameObject* original = engine->Content().Template("Firearms/" + key);
    EXPECT_NE(original, nullptr) << key;
    Platform::GameObject& go = engine->Instantiate(*original, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* firearm = go.GetComponent<Weapons::Firearm>();
    // This step moves the whole arena, so anything already placed, such as a burning fuse,
    // advances with it. Init must follow it.
    engine->Step();  // starts it
    firearm->Init();
    return *firearm;
}

Weapons::Bullet& WeaponsArena::SpawnBullet(const std::string& name, const glm::vec3& position) {
    Platform::GameObject* original = engine->Content().Template("Bullets/" + name);
    EXPECT_NE(original, nullptr) << name;
    Platform::GameObject& go = engine->Instantiate(*original, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return *go.GetComponent<Weapons::Bullet>();
}

int WeaponsArena::DamageTaken(const Characters::Enemies::Enemy_Base& enemy) {
    const Mechanics::Health::HealthSystem* health = enemy.Health();
    // Works from the health lost, so a test need not know the starting health.
    return health->MaxHealth() - health->CurrentHealth();
}

}  // namespace WeaponsTest
