// The live grenade in a small arena: armed from a stock record, its fuse counts down on the ground
// ring, and the blast hits every damageable body in the upgraded radius once, the hero included.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/Grenade.h"
#include "weapons/GrenadeData.h"
#include "weapons/WeaponsArena.h"

namespace {

using Weapons::Grenade;
using Weapons::GrenadeUpgradeData;

// Numbers the entries from 1 in list order; each pair is the power factor, then the radius factor.
std::vector<GrenadeUpgradeData> Levels(std::vector<std::pair<float, float>> factors) {
    std::vector<GrenadeUpgradeData> levels;
    int level = 1;
    for (const auto& [power, radius] : factors) {
        GrenadeUpgradeData entry;
        entry.level = level++;
        entry.power = power;
        entry.radius = radius;
        levels.push_back(entry);
    }
    return levels;
}

// Each test places a grenade, changes its fields if needed, then arms it. Arming comes last
// because Init works from the numbers the grenade holds at that time.
class GrenadeTest : public ::testing::Test {
protected:
    // A copy of the shipped grenade, with the numbers each test states (not yet armed).
    Grenade& Place(const glm::vec3& at, int damage = 100, float fuse = 1.0f, float radius = 2.0f) {
        Platform::GameObject* original = arena.Engine().Content().Template("Grenades/Greanade1");
        EXPECT_NE(original, nullptr);
        // Instantiates a copy so that the numbers set below do not alter the shared template. The
        // quaternion lists w first, so this is no rotation.
        Platform::GameObject& go =
            arena.Engine().Instantiate(*original, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Grenade& grenade = *go.GetComponent<Grenade>();
        grenade.damage = damage;
        grenade.timeToExplosion = fuse;
        grenade.radiusExplosion = radius;
        // Damage grows by a quarter of the base per level. The radius factor is 1.5 from level 2
        // up, so the default radius of 2 becomes 3.
        grenade.upgradeDatas =
            Levels({{1.0f, 1.0f}, {1.25f, 1.5f}, {1.5f, 1.5f}, {1.75f, 1.5f}, {2.0f, 1.5f}});
        return grenade;
    }

    // With a fuse of zero the blast happens inside this call, so bodies and subscribers that
    // should notice it must be in place beforehand.
    void Arm(Grenade& grenade, int upgradeLevel) {
        record.UpgradeLevel = upgradeLevel;
        grenade.Init(record);
    }

    WeaponsTest::WeaponsArena arena;
    Weapons::GrenadeData record{"Greanade1", 3, 1};
};

TEST_F(GrenadeTest, TheStoredUpgradeLevelArmsAGrenadeOfLevelOneToFive) {
    struct Case {
        int upgradeLevel;
        int level;
    };
    // Values outside the five levels are brought to the nearest end: 0 and -4 arm level 1, and 9
    // arms level 5. No time is run, so the 5 second fuse cannot end during the loop.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{9, 5}, Case{-4, 1}}) {
        Grenade& grenade = Place(glm::vec3(0.0f), 100, 5.0f);
        Arm(grenade, c.upgradeLevel);
        EXPECT_EQ(grenade.Level(), c.level) << "UpgradeLevel " << c.upgradeLevel;
        arena.Engine().Destroy(grenade.gameObject());
    }
}

TEST_F(GrenadeTest, EachBodyInTheBlastTakesTheTruncatedDamageOfTheLevelOnce) {
    // 150 x 1.25 = 187.5: each body loses 187.
    auto& near = arena.AddEnemy({1.0f, 0.0f, 0.0f});
    auto& other = arena.AddEnemy({-1.5f, 0.0f, 0.5f});
    auto& far = arena.AddEnemy({8.0f, 0.0f, 0.0f});
    Grenade& grenade = Place(glm::vec3(0.0f), 150, 0.5f);
    Arm(grenade, 2);
    EXPECT_EQ(grenade.GetDamage().Damage(), 187);
    // Starts at -1 so that a blast that never came differs from one that hit nobody.
    int hitCount = -1;
    grenade.OnExplode.Subscribe([&](int n) { hitCount = n; });
    // Runs slightly past the 0.5 second fuse, so the blast has happened whatever the rounding of
    // the last step.
    arena.RunSeconds(0.6);
    EXPECT_EQ(WeaponsTest::WeaponsArena::DamageTaken(near), 187);
    EXPECT_EQ(WeaponsTest::WeaponsArena::DamageTaken(other), 187);
    EXPECT_EQ(WeaponsTest::WeaponsArena::DamageTaken(far), 0);
    EXPECT_EQ(hitCount, 2);
}

TEST_F(GrenadeTest, ABodyOfThreeCollidersInTheRadiusIsHitOnce) {
    Platform::GameObject& go = arena.Engine().CreateObject("Crate stack");
    go.transform().SetPosition({1.0f, 0.0f, 0.0f});
    auto& body = go.AddComponent<TestSupport::RecordingHeroBody>();
    // The centres lie about 1.0, 1.17 and 1.56 m from the grenade, all inside the radius of 2. A
    // blast that counted colliders would damage the body three times.
    for (const float y : {0.0f, 0.6f, 1.2f}) {
        auto& collider = go.AddComponent<Platform::SphereCollider>();
        collider.SetRadius(0.3f);
        collider.SetCenter({0.0f, y, 0.0f});
    }
    Grenade& grenade = Place(glm::vec3(0.0f), 100, 0.2f);
    Arm(grenade, 1);
    arena.RunSeconds(0.3);
    // Comparing the whole list checks the amount and the number of hits together.
    EXPECT_EQ(body.damages, (std::vector<int>{100}));
}

TEST_F(GrenadeTest, TheHeroStandingInTheBlastIsHitLikeAnyOtherBody) {
    // Stands about 0.7 m from the grenade. Level 1 has a factor of 1, so the full base damage of
    // 120 is expected.
    WeaponsTest::HeroBody& hero = arena.AddHero({0.5f, 0.0f, 0.5f});
    Grenade& grenade = Place(glm::vec3(0.0f), 120, 0.2f);
    Arm(grenade, 1);
    arena.RunSeconds(0.3);
    EXPECT_EQ(hero.damages, (std::vector<int>{120}));
}

TEST_F(GrenadeTest, TheBlastReachesTheUpgradedRadiusThatTheRingShows) {
    // Base radius 2, level 2 factor 1.5: 3 m. A body 2.6 m away is outside the base radius, inside
    // the ring.
    auto& enemy = arena.AddEnemy({3.1f, 0.0f, 0.0f});
    // The enemy's centre at 3.1 m is outside even the upgraded radius; it is hit because the near
    // side of its collider is inside. The damage is 100 x 1.25 = 125.
    Grenade& grenade = Place(glm::vec3(0.0f), 100, 0.2f, 2.0f);
    Arm(grenade, 2);
    EXPECT_FLOAT_EQ(grenade.GetRadiusExsplosion(), 3.0f);
    // Read before any step is run: arming has already scaled the ring, and its scale equals the
    // radius in metres.
    EXPECT_FLOAT_EQ(grenade.radiusExplosionRenderer->transform().LocalScale().x, 3.0f);
    arena.RunSeconds(0.3);
    EXPECT_EQ(WeaponsTest::WeaponsArena::DamageTaken(enemy), 125);
}

TEST_F(GrenadeTest, TheCountdownArcShrinksOverTheFuseAndIsFullAtTheBlast) {
    Grenade& grenade = Place(glm::vec3(0.0f), 100, 2.0f);
    Platform::MeshRenderer* timer = grenade.fillTimerRadiusSpriteRenderer.Get();
    ASSERT_NE(timer, nullptr);
    Arm(grenade, 1);
    // A negative value marks that the blast has not come yet. The handler reads the arc during the
    // event, so the check is on the value at the blast itself.
    float arcAtBlast = -1;
    grenade.OnExplode.Subscribe(
        [&](int) { arcAtBlast = timer->PropertyBlock().GetFloat(Grenade::ArcProperty); });
    arena.RunSeconds(1.0);
    ASSERT_LT(arcAtBlast, 0.0f) << "not yet exploded";
    // Halfway through a 2 second fuse the property is near 180 of 360. It moves 180 per second, so
    // the tolerance of 6 allows about a thirtieth of a second of step rounding.
    EXPECT_NEAR(timer->PropertyBlock().GetFloat(Grenade::ArcProperty), 180.0f, 6.0f);
    arena.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(arcAtBlast, 360.0f);
}

TEST_F(GrenadeTest, AFuseOfZeroExplodesOnItsFirstStepWithTheCountdownFull) {
    auto& enemy = arena.AddEnemy({1.0f, 0.0f, 0.0f});
    Grenade& grenade = Place(glm::vec3(0.0f), 100, 0.0f);
    // No time is run after this call. Init alone must find the enemy, deal the damage and leave
    // the countdown at 1.
    Arm(grenade, 1);
    EXPECT_FALSE(grenade.IsArmed()) << "exploded inside Init";
    EXPECT_FLOAT_EQ(grenade.Countdown(), 1.0f);
    EXPECT_EQ(WeaponsTest::WeaponsArena::DamageTaken(enemy), 100);
}

TEST_F(GrenadeTest, AGrenadeDestroyedBeforeItsFuseEndsNeverExplodes) {
    auto& enemy = arena.AddEnemy({1.0f, 0.0f, 0.0f});
    Grenade& grenade = Place(glm::vec3(0.0f), 100, 1.0f);
    Arm(grenade, 1);
    arena.RunSeconds(0.5);
    arena.Engine().Destroy(grenade.gameObject());
    // In total 2 seconds pass, twice the fuse, so a countdown that outlived its object would show
    // as damage.
    arena.RunSeconds(1.5);
    EXPECT_EQ(WeaponsTest::WeaponsArena::DamageTaken(enemy), 0);
}

// Collects warnings for as long as it lives. The log keeps its address, so it must not be copied
// or moved while in use, and two must not overlap: the destructor clears the sink instead of
// restoring an earlier one.
struct CapturedWarnings {
    std::vector<std::string> lines;
    CapturedWarnings() {
        // The lambda captures nothing and gets the object back through the user pointer. Each line
        // is copied into a string, so it can be read after the log call ends.
        Platform::Log::SetCaptureSink(
            [](Platform::Log::Level level, std::string_view line, void* user) {
                if (level == Platform::Log::Level::Warning)
                    static_cast<CapturedWarnings*>(user)->lines.emplace_back(line);
            },
            this);
    }
    ~CapturedWarnings() { Platform::Log::SetCaptureSink(nullptr, nullptr); }
};

TEST_F(GrenadeTest, ALevelWithoutAnEntryUsesTheHighestEntryBelowItWithOneWarning) {
    struct Case {
        std::vector<int> entryLevels;  // each entry's power is its level x 10
        int upgradeLevel;
        int damage;  // of a base damage of 10
    };
    // Level 4 with entries 1, 3 and 5 uses entry 3: 10 x 30 = 300. Entry 5 is nearer to the top
    // but lies above the level asked for. With only entry 3, level 2 finds nothing below it and
    // keeps the base damage of 10.
    const Case cases[] = {
        {{1, 2}, 4, 200},  // level 4 missing: level 2's entry
        {{1, 3, 5}, 4, 300},
        {{3}, 2, 10},  // nothing below: factors of 1
        {{}, 1, 10},
    };
    for (const Case& c : cases) {
        Grenade& grenade = Place(glm::vec3(0.0f), 10, 5.0f, 2.0f);
        grenade.upgradeDatas.clear();
        for (const int level : c.entryLevels) {
            GrenadeUpgradeData entry;
            entry.level = level;
            entry.power = static_cast<float>(level * 10);
            entry.radius = 1.0f;
            grenade.upgradeDatas.push_back(entry);
        }
        // Created after the grenade is placed, so just the warnings from arming and from the reads
        // below are counted.
        CapturedWarnings warnings;
        Arm(grenade, c.upgradeLevel);
        EXPECT_EQ(grenade.GetDamage().Damage(), c.damage) << "level " << c.upgradeLevel;
        // Asks a second time on purpose: repeated reads must not add another warning to the count
        // below.
        EXPECT_EQ(grenade.GetDamage().Damage(), c.damage);
        EXPECT_FLOAT_EQ(grenade.GetRadiusExsplosion(), 2.0f);
        // Stops here if the count is wrong, since the next line reads the first entry.
        ASSERT_EQ(warnings.lines.size(), 1u) << "level " << c.upgradeLevel;
        EXPECT_NE(warnings.lines[0].find("Greanade1"), std::string::npos) << warnings.lines[0];
        arena.Engine().Destroy(grenade.gameObject());
    }
}

TEST_F(GrenadeTest, TheShippedKindsHoldEveryLevelAFuseOfAFewSecondsAndAClearRing) {
    for (const char* name : {"Grenades/Greanade1", "Grenades/Greanade2"}) {
        Platform::GameObject* original = arena.Engine().Content().Template(name);
        ASSERT_NE(original, nullptr) << name;
        // Reads the template itself without placing or arming a copy, so these are the shipped
        // numbers and not the ones Place writes.
        const Grenade& grenade = *original->GetComponent<Grenade>();
        std::vector<int> levels;
        for (const GrenadeUpgradeData& entry : grenade.upgradeDatas)
            levels.push_back(entry.Level());
        EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5})) << name;
        EXPECT_GE(grenade.TimeToExplosion(), 1.5f) << name;
        EXPECT_LE(grenade.TimeToExplosion(), 5.0f) << name;
        EXPECT_GE(grenade.RadiusForLevel(1), 2.0f) << name;
        EXPECT_NE(grenade.radiusExplosionRenderer.Get(), nullptr) << name;
        EXPECT_NE(grenade.fillTimerRadiusSpriteRenderer.Get(), nullptr) << name;
        EXPECT_NE(grenade.explosionEffect.Get(), nullptr) << name;
    }
}

}  // namespace
