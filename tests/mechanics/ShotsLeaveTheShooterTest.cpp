// Enemy shots on their way out with the real physics and the shipped bullets: a fan or a ring leaves
// its shooter whole, flies through the shooter's own side and still ends on walls and on the hero.
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "mechanics/ShotAngleAttack.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/Bullet.h"
#include "weapons/WeaponsArena.h"

namespace {

using Mechanics::Attack::ShotAngleAttack;
using Weapons::Bullet;
using WeaponsTest::HeroBody;
using WeaponsTest::WeaponsArena;

Bullet* ShippedBullet(WeaponsArena& arena, const std::string& name) {
    Platform::GameObject* original = arena.Engine().Content().Template("Bullets/" + name);
    return original != nullptr ? original->GetComponent<Bullet>() : nullptr;
}

// What stands in the fan's line between the shooter and the hero.
enum class InLine { ShootersOwnBody, AnotherEnemy, SolidPartOfTheShooter, Wall };

struct LineCase {
    const char* what;
    InLine inLine;
    bool reachesHero;
};

TEST(ShotsLeaveTheShooterTest, AFanFliesThroughItsOwnSideAndEndsOnlyOnWallsAndTheHero) {
    const std::vector<LineCase> cases = {
        {"a fire point behind the shooter shoots through its body", InLine::ShootersOwnBody, true},
        {"another enemy in the line lets the shots by", InLine::AnotherEnemy, true},
        {"a solid part of the shooter that is no body lets them by", InLine::SolidPartOfTheShooter, true},
        {"a wall in the line stops them", InLine::Wall, false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponsArena arena;
        HeroBody& hero = arena.AddHero({0, 1, 10});
        Characters::Enemies::Enemy_Base& shooter = arena.AddEnemy({0, 1, 0});
        Platform::GameObject& firePoint = arena.Engine().CreateObject("FirePoint", &shooter.gameObject());
        firePoint.transform().SetPosition({0, 1, c.inLine == InLine::ShootersOwnBody ? -1.5f : 1.0f});
        // Three shots spread over 6 degrees lie 3, 5 and 7 degrees off the heading: turned back by 5,
        // the middle one goes straight at the hero and the outer two still meet him.
        firePoint.transform().SetRotation(glm::angleAxis(glm::radians(-5.0f), glm::vec3(0, 1, 0)));
        Characters::Enemies::Enemy_Base* other = nullptr;
        if (c.inLine == InLine::AnotherEnemy)
            other = &arena.AddEnemy({0.1f, 1, 4});
        if (c.inLine == InLine::SolidPartOfTheShooter) {
            Platform::GameObject& shield = arena.Engine().CreateObject("Shield", &shooter.gameObject());
            shield.transform().SetPosition({0, 1, 2.5f});
            shield.transform().SetLocalScale({3, 3, 0.5f});
            shield.AddComponent<Platform::BoxCollider>();
        }
        if (c.inLine == InLine::Wall)
            arena.AddWall({0, 1, 4}, {4, 4, 1});

        auto& fan = shooter.gameObject().AddComponent<ShotAngleAttack>();
        fan.bullet = ShippedBullet(arena, "EnemyFanBullet");
        ASSERT_NE(fan.bullet.Get(), nullptr);
        fan.firePoint = &firePoint;
        fan.countBullets = 3;
        fan.radius = 6;
        const int damage = fan.bullet->damage;
        fan.StartAttack(&hero.transform());
        const std::vector<Bullet*> shots = fan.GetSpawnedBullets().Bullets();
        ASSERT_EQ(shots.size(), 3u);
        int misses = 0;
        for (Bullet* shot : shots)
            shot->OnMiss.Subscribe([&misses] { ++misses; });
        arena.RunSeconds(3);

        EXPECT_EQ(WeaponsArena::DamageTaken(shooter), 0);
        if (other != nullptr) {
            EXPECT_EQ(WeaponsArena::DamageTaken(*other), 0);
        }
        EXPECT_EQ(hero.damages, c.reachesHero ? std::vector<int>(3, damage) : std::vector<int>{});
        EXPECT_EQ(misses, c.reachesHero ? 0 : 3);
    }
}

// Every shipped enemy and boss, each of its fans and rings fired once on an open floor: every bullet
// gets clear of the shooter's body still flying.
TEST(ShotsLeaveTheShooterTest, EveryShippedFanAndRingLeavesItsShooterWithAllItsBullets) {
    // Each template with its number of fans and rings.
    std::vector<std::pair<std::string, std::size_t>> shooters;
    {
        WeaponsArena probe;
        const std::filesystem::path root =
            std::filesystem::path(probe.Engine().Content().Directory()) / "templates";
        for (const char* folder : {"Enemies", "Bosses"}) {
            ASSERT_TRUE(std::filesystem::is_directory(root / folder)) << root / folder;
            for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
                if (entry.path().extension() != ".json")
                    continue;
                const std::string name = std::string(folder) + "/" + entry.path().stem().string();
                Platform::GameObject* original = probe.Engine().Content().Template(name);
                ASSERT_NE(original, nullptr) << name;
                shooters.emplace_back(name, original->GetComponentsInChildren<ShotAngleAttack>(true).size());
            }
        }
    }
    std::sort(shooters.begin(), shooters.end());

    int fans = 0;
    int rings = 0;
    for (const auto& [name, attacks] : shooters) {
        for (std::size_t index = 0; index < attacks; ++index) {
            WeaponsArena arena;
            arena.AddWall({0, -0.5f, 0}, {40, 1, 40});  // the floor, top at 0
            Platform::GameObject& mark = arena.Engine().CreateObject("target");
            mark.transform().SetPosition({0, 1, 8});
            Platform::GameObject& shooter = arena.Engine().Instantiate(
                *arena.Engine().Content().Template(name), {0, 1, 0}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            const auto* body = shooter.GetComponent<Platform::CharacterMover>();
            ASSERT_NE(body, nullptr) << name;
            arena.RunFrames(1);  // started
            ShotAngleAttack* attack = shooter.GetComponentsInChildren<ShotAngleAttack>(true).at(index);
            SCOPED_TRACE(name + " " + attack->gameObject().Name());
            attack->StartAttack(&mark.transform());
            std::vector<Platform::Ref<Bullet>> shots;
            for (Bullet* b : attack->GetSpawnedBullets().Bullets())
                shots.emplace_back(b);
            ASSERT_FALSE(shots.empty());
            ++(attack->radius >= 360 ? rings : fans);

            // Flying level and straight, a bullet is past the shooter for good once it is farther
            // from the shooter's axis than where it started and than the body reaches: whatever of
            // the body lay across its path is behind it.
            auto fromAxis = [&](const glm::vec3& at) {
                const glm::vec3 axis = shooter.transform().Position() + body->Center();
                return glm::length(glm::vec2(at.x - axis.x, at.z - axis.z));
            };
            std::vector<float> clearAt;
            for (const auto& shot : shots) {
                const auto* sphere = shot->GetComponent<Platform::SphereCollider>();
                const float width = sphere != nullptr ? sphere->Radius() : 0.0f;
                clearAt.push_back(std::max(fromAxis(shot->transform().Position()), body->Radius() + width) +
                                  0.05f);
            }
            enum class Way { Inside, Clear, Ended };
            std::vector<Way> ways(shots.size(), Way::Inside);
            for (int frame = 0; frame < 180 && std::count(ways.begin(), ways.end(), Way::Inside) > 0;
                 ++frame) {
                arena.RunFrames(1);
                for (std::size_t i = 0; i < shots.size(); ++i) {
                    if (ways[i] != Way::Inside)
                        continue;
                    Bullet* b = shots[i].Get();
                    if (b == nullptr || b->IsEnded())
                        ways[i] = Way::Ended;
                    else if (fromAxis(b->transform().Position()) > clearAt[i])
                        ways[i] = Way::Clear;
                }
            }
            EXPECT_EQ(std::count(ways.begin(), ways.end(), Way::Ended), 0)
                << "of " << shots.size() << " bullets ended before they got clear of the shooter";
            EXPECT_EQ(std::count(ways.begin(), ways.end(), Way::Inside), 0)
                << "not past the shooter after 3 s";
        }
    }
    EXPECT_GT(fans, 0);
    EXPECT_GT(rings, 0);
}

}  // namespace
