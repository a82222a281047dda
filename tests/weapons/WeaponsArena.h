#pragma once
// A small headless arena for the weapon tests: the shipped content, a scratch save store, an enemy
// generator, and helpers that place enemies, a hero and walls as real physics bodies. Bodies record
// every hit they take, so a test reads as "who was hurt, by how much, in which frame".
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "support/TestHelpers.h"

namespace Characters::Enemies {
class Enemy_Base;
}
namespace Mechanics::Health {
class HealthSystem;
}
namespace Weapons {
class Bullet;
class Firearm;
}  // namespace Weapons

namespace WeaponsTest {

/// The hero's body in these tests: it records its hits (the hero controller is not needed here).
using HeroBody = TestSupport::RecordingHeroBody;

class WeaponsArena {
public:
    WeaponsArena();
    ~WeaponsArena();
    WeaponsArena(const WeaponsArena&) = delete;
    WeaponsArena& operator=(const WeaponsArena&) = delete;

    Platform::Engine& Engine() { return *engine; }
    Platform::SaveStore& Save() { return *save; }
    void RunFrames(int count) { engine->RunFrames(count); }
    void RunSeconds(double seconds);

    /// An enemy body (capsule of radius 0.5, `health` points, no defence) standing at `position`;
    /// `spawned` adds it to the generator's list of spawned enemies.
    Characters::Enemies::Enemy_Base& AddEnemy(const glm::vec3& position, int health = 1000,
                                              bool spawned = true);
    /// The hero's body: a capsule with the hero controller and a recording body.
    HeroBody& AddHero(const glm::vec3& position);
    /// A solid box with no body.
    Platform::GameObject& AddWall(const glm::vec3& position, const glm::vec3& size);
    /// A firearm of the shipped template `Firearms/<key>` at `position`, facing +z, started.
    Weapons::Firearm& AddFirearm(const std::string& key, const glm::vec3& position);
    /// A copy of the shipped bullet template `Bullets/<name>`, not yet fired.
    Weapons::Bullet& SpawnBullet(const std::string& name, const glm::vec3& position);
    /// Health lost so far by an enemy.
    static int DamageTaken(const Characters::Enemies::Enemy_Base& enemy);

private:
    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
};

}  // namespace WeaponsTest
