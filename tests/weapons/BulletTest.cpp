// Bullets in flight with the real physics: whom they may hurt, how often, how far their blasts
// reach, how each fire type flies, how long they live and the landing marker of lobbed shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Bullet.h"
#include "weapons/ExplosionAreaRenderer.h"
#include "weapons/PreviewTargetAreaParabolicBullet.h"
#include "weapons/WeaponsArena.h"

namespace {

using Weapons::Bullet;
using WeaponsTest::HeroBody;
using WeaponsTest::WeaponsArena;

// What one bullet reported, in order.
std::vector<std::string>& Record(Bullet& bullet, std::vector<std::string>& log) {
    bullet.OnHitTatget.Subscribe(
        [&log](Platform::Transform& t) { log.push_back("hit " + t.gameObject().Name()); });
    bullet.OnMiss.Subscribe([&log] { log.push_back("miss"); });
    bullet.OnDestroyed.Subscribe([&log] { log.push_back("destroyed"); });
    return log;
}

TEST(BulletTest, EachShooterHurtsOnlyItsOpponentsAndFliesThroughItsOwnSide) {
    enum class Body { Enemy, Hero, None };
    struct Case {
        const char* what;
        const char* bullet;
        Body body;
        int damage;  // taken by the body
        std::vector<std::string> events;
    };
    // A wall stands behind the body: a bullet that the body lets by ends there as a miss.
    const std::vector<Case> cases = {
        {"a hero bullet hurts an enemy",
         "PistolBullet",
         Body::Enemy,
         20,
         {"hit Enemy", "destroyed", "destroyed"}},
        {"a hero bullet flies through the hero",
         "PistolBullet",
         Body::Hero,
         0,
         {"miss", "destroyed", "destroyed"}},
        {"an enemy bullet hurts the hero",
         "EnemyBullet",
         Body::Hero,
         10,
         {"hit Hero", "destroyed", "destroyed"}},
        {"an enemy bullet flies through an enemy",
         "EnemyBullet",
         Body::Enemy,
         0,
         {"miss", "destroyed", "destroyed"}},
        {"a wall is a miss", "PistolBullet", Body::None, 0, {"miss", "destroyed", "destroyed"}},
    };
    for (const Case& c : cases) {
        WeaponsArena arena;
        const glm::vec3 at(0, 1, 5);
        Characters::Enemies::Enemy_Base* enemy = c.body == Body::Enemy ? &arena.AddEnemy(at) : nullptr;
        HeroBody* hero = c.body == Body::Hero ? &arena.AddHero(at) : nullptr;
        Platform::GameObject& wall = arena.AddWall({0, 1, 9}, {4, 4, 1});
        Platform::Transform& target = enemy  ? enemy->transform()
                                      : hero ? hero->transform()
                                             : wall.transform();
        Bullet& bullet = arena.SpawnBullet(c.bullet, {0, 1, 0});
        std::vector<std::string> log;
        Record(bullet, log);
        bullet.Fire(&target);
        arena.RunSeconds(1.5);
        int taken = 0;
        if (enemy)
            taken = WeaponsArena::DamageTaken(*enemy);
        if (hero)
            for (int hit : hero->damages)
                taken += hit;
        EXPECT_EQ(taken, c.damage) << c.what;
        EXPECT_EQ(log, c.events) << c.what;
    }
}

TEST(BulletTest, ABulletTouchingTwoBodiesAtOnceHurtsOnlyOne) {
    WeaponsArena arena;
    auto& first = arena.AddEnemy({0, 1, 5});
    auto& second = arena.AddEnemy({0.4f, 1, 5});
    Bullet& bullet = arena.SpawnBullet("PistolBullet", {0.2f, 1, 5});
    const int damage = bullet.damage;  // the bullet is gone once it hit
    bullet.Fire(&first.transform());
    arena.RunSeconds(0.5);
    EXPECT_EQ(WeaponsArena::DamageTaken(first) + WeaponsArena::DamageTaken(second), damage);
}

TEST(BulletTest, ABulletStopsAtTheFirstBodyInALine) {
    WeaponsArena arena;
    auto& front = arena.AddEnemy({0, 1, 4});
    auto& back = arena.AddEnemy({0, 1, 6});
    arena.SpawnBullet("RifleBullet", {0, 1, 0}).Fire(&back.transform());
    arena.RunSeconds(1.0);
    EXPECT_GT(WeaponsArena::DamageTaken(front), 0);
    EXPECT_EQ(WeaponsArena::DamageTaken(back), 0);
}

TEST(BulletTest, ABlastHurtsEveryAcceptedBodyInItsRadiusOnceAndNothingBeyond) {
    struct Case {
        const char* bullet;
        bool enemiesHurt;
        bool heroHurt;
        bool heroTouched;  // else an enemy is; the enemies' shells fly through enemies
    };
    // The hero's own blast catches him too; the enemies' blasts never hurt enemies.
    for (const Case& c : std::vector<Case>{{"GrenadeLauncherShell", true, true, false},
                                           {"EnemyMortarShell", false, true, true}}) {
        WeaponsArena arena;
        const glm::vec3 centre(10, 1, 10);
        Bullet& probe = arena.SpawnBullet(c.bullet, {0, 50, 0});
        const float radius = probe.areaRadius;
        arena.Engine().Destroy(probe.gameObject());

        const glm::vec3 aside = centre + glm::vec3(-radius * 0.6f, 0, 0);
        auto& touched = arena.AddEnemy(c.heroTouched ? aside : centre);
        auto& near = arena.AddEnemy(centre + glm::vec3(radius * 0.8f, 0, 0));
        // Two colliders, one body: still one hit.
        auto& bulky = arena.AddEnemy(centre + glm::vec3(0, 0, -radius * 0.7f));
        bulky.gameObject().AddComponent<Platform::CapsuleCollider>().SetCenter({0, 0.5f, 0});
        // Surface just beyond the radius (capsule radius 0.5).
        auto& beyond = arena.AddEnemy(centre + glm::vec3(0, 0, radius + 0.7f));
        HeroBody& hero = arena.AddHero(c.heroTouched ? centre : aside);

        Bullet& bullet = arena.SpawnBullet(c.bullet, centre);
        std::vector<std::string> log;
        Record(bullet, log);
        const int hit = bullet.damage;  // the bullet is gone once it exploded
        bullet.Fire(c.heroTouched ? &hero.transform() : &touched.transform());
        arena.RunSeconds(0.5);

        const int expectEnemy = c.enemiesHurt ? hit : 0;
        EXPECT_EQ(WeaponsArena::DamageTaken(touched), expectEnemy) << c.bullet;
        EXPECT_EQ(WeaponsArena::DamageTaken(near), expectEnemy) << c.bullet;
        EXPECT_EQ(WeaponsArena::DamageTaken(bulky), expectEnemy) << c.bullet;
        EXPECT_EQ(WeaponsArena::DamageTaken(beyond), 0) << c.bullet;
        EXPECT_EQ(hero.damages, (c.heroHurt ? std::vector<int>{hit} : std::vector<int>{})) << c.bullet;
        const auto hits = std::count_if(log.begin(), log.end(),
                                        [](const std::string& e) { return e.rfind("hit", 0) == 0; });
        EXPECT_EQ(hits, (c.enemiesHurt ? 3 : 0) + (c.heroHurt ? 1 : 0)) << c.bullet;
    }
}

TEST(BulletTest, ABulletThatTouchesNothingEndsAfterItsLifetimeAndLeavesItsEffectThere) {
    WeaponsArena arena;
    Platform::GameObject& far = arena.Engine().CreateObject("far point");
    far.transform().SetPosition({0, 1, 1000});
    Bullet& bullet = arena.SpawnBullet("PistolBullet", {0, 1, 0});
    const float lifetime = bullet.autoDestroyDelay;
    std::vector<std::string> log;
    Record(bullet, log);
    Platform::Ref<Platform::GameObject> object = &bullet.gameObject();
    bullet.Fire(&far.transform());
    arena.RunSeconds(lifetime - 0.05);
    ASSERT_TRUE(object);
    glm::vec3 last = object->transform().Position();
    EXPECT_GT(last.z, 10.0f);
    for (int i = 0; i < 30 && object; ++i) {
        last = object->transform().Position();
        arena.RunFrames(1);
    }
    EXPECT_FALSE(object);
    EXPECT_NEAR(arena.Engine().time().time, lifetime, 2.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed", "destroyed"}));
    Platform::GameObject* effect = arena.Engine().Find("HeroHitSparks");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform().Position().z, last.z, 0.5f);  // one step of flight at most
    arena.RunSeconds(2.5);                                        // the effect goes once it has played
    EXPECT_EQ(arena.Engine().Find("HeroHitSparks"), nullptr);
}

TEST(BulletTest, EachFireTypeSetsItsOwnFlight) {
    WeaponsArena arena;
    auto place = [&](const glm::vec3& at) -> Platform::Transform& {
        Platform::GameObject& go = arena.Engine().CreateObject("target");
        go.transform().SetPosition(at);
        return go.transform();
    };
    auto velocity = [](Bullet& b) { return b.GetComponent<Platform::Rigidbody>()->Velocity(); };

    // STRAIGHT ignores the height of its target: straight above gives no flight at all.
    Bullet& up = arena.SpawnBullet("PistolBullet", {0, 1, 0});
    up.Fire(&place({0, 9, 0}));
    EXPECT_EQ(velocity(up), glm::vec3(0.0f));

    // PARABOLIC at 45 degrees over 10 units of level ground: the textbook launch speed.
    Bullet& lob = arena.SpawnBullet("GrenadeLauncherShell", {-20, 1, 0});
    lob.angle = 45;
    lob.Fire(&place({-10, 1, 0}));
    EXPECT_NEAR(glm::length(velocity(lob)), std::sqrt(98.1f), 0.01f);
    EXPECT_NEAR(velocity(lob).x, velocity(lob).y, 1e-3f);

    // No real launch speed at a flat angle (far below, close by): a forward shot at the bullet's speed.
    Bullet& flat = arena.SpawnBullet("CrossbowArrow", {20, 1, 0});
    flat.angle = 10;
    flat.Fire(&place({20, -30, 2}));
    EXPECT_NEAR(glm::length(velocity(flat)), flat.speed, 1e-3f);

    // FORWARD flies along the bullet's facing, level.
    Bullet& ahead = arena.SpawnBullet("PistolBullet", {40, 1, 0});
    ahead.fireType = Bullet::FireType::FORWARD;
    ahead.transform().SetForward({1, 0.5f, 0});
    ahead.Fire(&place({0, 0, 0}));
    EXPECT_GT(velocity(ahead).x, 0.0f);
    EXPECT_EQ(velocity(ahead).y, 0.0f);

    // The lob comes down where it was aimed.
    Platform::Ref<Platform::GameObject> shell = &lob.gameObject();
    glm::vec3 landed(0.0f);
    for (int i = 0; i < 300 && shell; ++i) {
        arena.RunFrames(1);
        if (shell && shell->transform().Position().y <= 1.0f &&
            shell->GetComponent<Platform::Rigidbody>()->Velocity().y < 0) {
            landed = shell->transform().Position();
            break;
        }
    }
    EXPECT_NEAR(landed.x, -10.0f, 0.35f);
}

TEST(BulletTest, CustomFlightsDropOntoTheTargetWeaveAlongTheLaneAndPointAlongTheirPath) {
    WeaponsArena arena;
    // The meteor falls from the sky onto the enemy below it.
    auto& enemy = arena.AddEnemy({5, 1, 5});
    Bullet& meteor = arena.SpawnBullet("MeteorSpell", {5, 9, 5});
    const int meteorDamage = meteor.damage;  // the meteor is gone once it landed
    meteor.Fire(&enemy.transform());
    arena.RunSeconds(1.5);
    EXPECT_EQ(WeaponsArena::DamageTaken(enemy), meteorDamage);

    // The tornado heads along +z towards its target's side and swings sideways meanwhile.
    Platform::GameObject& lane = arena.Engine().CreateObject("lane end");
    lane.transform().SetPosition({-30, 1, 40});
    Bullet& tornado = arena.SpawnBullet("TornadoBullet", {-30, 1, 0});
    tornado.Fire(&lane.transform());
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 90; ++i) {
        arena.RunFrames(1);
        minX = std::min(minX, tornado.transform().Position().x);
        maxX = std::max(maxX, tornado.transform().Position().x);
    }
    EXPECT_GT(tornado.transform().Position().z, 5.0f);
    EXPECT_GT(maxX - minX, 0.3f);

    // The arrow noses along its velocity.
    Platform::GameObject& mark = arena.Engine().CreateObject("mark");
    mark.transform().SetPosition({30, 1, 15});
    Bullet& arrow = arena.SpawnBullet("CrossbowArrow", {30, 1, 0});
    arrow.Fire(&mark.transform());
    arena.RunFrames(20);
    const glm::vec3 v = glm::normalize(arrow.GetComponent<Platform::Rigidbody>()->Velocity());
    EXPECT_GT(glm::dot(arrow.transform().Forward(), v), 0.999f);
}

TEST(BulletTest, ALobbedShotMarksItsLandingSpotFromTheShotUntilItLands) {
    for (const char* shell : {"GrenadeLauncherShell", "EnemyMortarShell"}) {
        WeaponsArena arena;
        HeroBody& hero = arena.AddHero({0, 1, 0});
        auto& enemy = arena.AddEnemy({0, 1, 9});
        Platform::Transform& target =
            std::string(shell) == "EnemyMortarShell" ? hero.transform() : enemy.transform();
        Bullet& bullet = arena.SpawnBullet(
            shell, std::string(shell) == "EnemyMortarShell" ? glm::vec3(0, 1, 9) : glm::vec3(0, 1, 0));
        bullet.transform().Translate({0, 0, std::string(shell) == "EnemyMortarShell" ? -1.0f : 1.0f});
        auto* preview = bullet.GetComponent<Weapons::PreviewTargetAreaParabolicBullet>();
        ASSERT_NE(preview, nullptr);
        bullet.Fire(&target);

        // Laid in the same call as the shot, on the ground under the target, drawn and sized.
        Weapons::ExplosionAreaRenderer* marker = preview->SpawnSpriteArea();
        ASSERT_NE(marker, nullptr) << shell;
        Platform::Ref<Platform::GameObject> markerObject = &marker->gameObject();
        EXPECT_NEAR(marker->transform().Position().x, target.Position().x, 1e-4f);
        EXPECT_NEAR(marker->transform().Position().z, target.Position().z, 1e-4f);
        EXPECT_NEAR(marker->transform().Position().y, preview->height, 1e-4f);
        EXPECT_FLOAT_EQ(marker->transform().LocalScale().x, preview->areaRange);
        auto* renderer = marker->GetComponent<Platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->Color(), preview->colorArea);

        // It stays in sight for the whole flight and goes with the bullet.
        Platform::Ref<Platform::GameObject> flying = &bullet.gameObject();
        int framesInFlight = 0;
        while (flying && !flying->IsBeingDestroyed() && framesInFlight < 600) {
            ASSERT_TRUE(markerObject) << shell << " frame " << framesInFlight;
            EXPECT_TRUE(renderer->IsDrawn());
            arena.RunFrames(1);
            ++framesInFlight;
        }
        arena.RunFrames(1);
        EXPECT_FALSE(flying) << shell;
        EXPECT_FALSE(markerObject) << shell;
        // Long enough in the air to see it coming and step out of the marked circle at 5 units/s.
        EXPECT_GT(static_cast<float>(framesInFlight) / 60.0f, 0.6f) << shell;
    }
}

}  // namespace
