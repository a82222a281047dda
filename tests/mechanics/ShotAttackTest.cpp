// Shots and fans of shots in a scene stepped frame by frame with the real physics: the bullet is made
// at the hit frame, leaves on the next frame, and its hit comes back as a report without a record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "mechanics/AttackSystem.h"
#include "mechanics/ComboAttacks.h"
#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "mechanics/ShotAngleAttack.h"
#include "mechanics/ShotAttack.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/Player.h"
#include "support/TestHelpers.h"
#include "weapons/Bullet.h"

namespace {

using Mechanics::Attack::Attack_Base;
using Mechanics::Attack::AttackData;
using Mechanics::Attack::AttackSystem;
using Mechanics::Attack::ComboAttacks;
using Mechanics::Attack::ShotAngleAttack;
using Mechanics::Attack::ShotAttack;
using Weapons::Bullet;

using Hero = TestSupport::RecordingHeroBody;

// Degrees around the up axis, 0 along +Z and 90 along +X, the same sense in which the muzzle is
// turned below.
float Heading(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// The signed difference a - b folded into -180..180.
float AngleBetween(float a, float b) {
    // Needed because headings wrap: an expected 390 and a measured 30 differ by -360, which folds
    // to 0.
    return std::remainder(a - b, 360.0f);
}

class ShotAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        Platform::GameObject& heroObject = engine.CreateObject("hero");
        heroObject.SetTag("Player");
        // Level with the muzzle and nine metres straight ahead of it along +Z, so a shot aimed at
        // the hero has no sideways or vertical part.
        heroObject.transform().SetPosition({0, 1, 10});
        heroObject.AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
        hero = &heroObject.AddComponent<Hero>();
        // Enemy bullets recognise the hero by his controller.
        heroObject.AddComponent<Player>();

        enemy = &engine.CreateObject("enemy");
        // Inactive until Activate, so each test can add its shot and fill the combo before
        // anything wakes.
        enemy->SetActive(false);
        muzzle = &engine.CreateObject("muzzle", enemy);
        muzzle->transform().SetPosition({0, 1, 1});
        combo = &enemy->AddComponent<ComboAttacks>();
        system = &enemy->AddComponent<AttackSystem>();
        system->comboAttacks = combo;
    }
    // Builds a bullet and hands it to the content library as a template. Moving the unique_ptr
    // passes on ownership but not the object, so the returned reference stays valid.
    Bullet& BulletTemplate(Bullet::FireType fireType) {
        auto root = std::make_unique<Platform::GameObject>(engine, "EnemyBullet");
        root->AddComponent<Platform::SphereCollider>().SetRadius(0.1f);
        // Without gravity the bullet keeps its launch direction, so velocities can be compared
        // with the heading.
        root->AddComponent<Platform::Rigidbody>().SetUseGravity(false);
        auto& bullet = root->AddComponent<Bullet>();
        bullet.shooter = Bullet::Shooter::ENEMY;
        bullet.fireType = fireType;
        bullet.speed = 20;
        bullet.damage = 6;
        engine.Content().AddTemplate(std::move(root));
        return bullet;
    }
    void Activate() {
        enemy->SetActive(true);
        system->OnAttackReady.Subscribe([this](Attack_Base* e) { ready = e; });
    }
    // The enemy's hit frame: ask for the attack and start the one that is ready.
    void HitFrame() {
        system->StartAttack();
        // A fatal assertion leaves only this helper, not the test that called it, and it requires
        // a function returning void.
        ASSERT_NE(ready, nullptr);
        ready->StartAttack(&hero->transform());
    }

    Platform::Engine engine;
    Hero* hero = nullptr;
    Platform::GameObject* enemy = nullptr;
    Platform::GameObject* muzzle = nullptr;
    ComboAttacks* combo = nullptr;
    AttackSystem* system = nullptr;
    Attack_Base* ready = nullptr;
};

TEST_F(ShotAttackTest, TheShotIsMadeAtTheHitFrameLeavesOnTheNextAndItsHitComesBackWithoutARecord) {
    auto& shot = enemy->AddComponent<ShotAttack>();
    shot.bullet = &BulletTemplate(Bullet::FireType::STRAIGHT);
    shot.firingPoint = muzzle;
    combo->attacks = {&shot};
    int finishes = 0;
    int reports = 0;
    // Both listeners are in place before the shot, so a finish or report raised within the hit
    // frame would be counted as well.
    shot.OnFinishtAttack.Subscribe([&](const AttackData*) { ++finishes; });
    shot.OnAttacked.Subscribe([&](const AttackData* e) {
        // A null record is how the bullet's hit is passed on: the bullet has dealt the damage
        // itself.
        EXPECT_EQ(e, nullptr);
        ++reports;
    });
    Activate();

    HitFrame();
    std::vector<Bullet*> bullets = shot.GetSpawnedBullets().Bullets();
    // After the hit frame the bullet exists at the muzzle but has not left; the attack finishes
    // only when it does, one step later.
    ASSERT_EQ(bullets.size(), 1u);
    Bullet& bullet = *bullets[0];
    EXPECT_EQ(bullet.transform().Position(), muzzle->transform().Position());
    EXPECT_EQ(finishes, 0);

    engine.Step();
    EXPECT_EQ(finishes, 1);
    const glm::vec3 velocity = bullet.GetComponent<Platform::Rigidbody>()->Velocity();
    EXPECT_NEAR(velocity.z, 20, 1e-3) << "straight at the hero";
    EXPECT_NEAR(velocity.x, 0, 1e-3);

    // Nine metres less the radii of 0.5 and 0.1 leave 8.4 m, about 0.42 s at speed 20, so 120
    // frames are plenty.
    engine.RunUntil([&] { return !hero->damages.empty(); }, 120);
    EXPECT_EQ(hero->damages, std::vector<int>{6}) << "the bullet deals its own damage";
    EXPECT_EQ(reports, 1);
    // A bullet that has hit is no longer listed as spawned.
    EXPECT_EQ(shot.GetSpawnedBullets().Count(), 0u);
    EXPECT_TRUE(system->lastTriggeredBodiesController.AllTriggeredBodies().empty())
        << "the system has nothing to deliver for a shot";
}

TEST_F(ShotAttackTest, ABulletDestroyedBeforeItLeavesIsNotFiredButTheAttackStillFinishes) {
    auto& shot = enemy->AddComponent<ShotAttack>();
    shot.bullet = &BulletTemplate(Bullet::FireType::STRAIGHT);
    shot.firingPoint = muzzle;
    combo->attacks = {&shot};
    int finishes = 0;
    shot.OnFinishtAttack.Subscribe([&](const AttackData*) { ++finishes; });
    Activate();
    HitFrame();
    // The call to at throws if no bullet was made, which fails the test instead of reading past an
    // empty list.
    Bullet& bullet = *shot.GetSpawnedBullets().Bullets().at(0);
    int fired = 0;
    bullet.OnFire.Subscribe([&] { ++fired; });
    // Falls between the hit frame and the step on which the bullet would leave. From here on only
    // the counters are read, not the bullet.
    engine.Destroy(bullet.gameObject());
    engine.Step();
    EXPECT_EQ(fired, 0);
    // An attack that never finished would leave the combo standing on it.
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(shot.GetSpawnedBullets().Count(), 0u);
}

// One fan and the expected angle of each bullet, in degrees from the fire point's heading. The
// offsets start at half the radius and go on in steps of radius / countBullets: 3 bullets over 90
// start at 45 and step by 30, giving 45, 75, 105.
struct FanCase {
    int countBullets;
    float radius;
    float pitch;  // of the fire point, degrees; the fan stays flat whatever it is
    std::vector<float> offsets;
};

class ShotAngleAttackTest : public ShotAttackTest, public ::testing::WithParamInterface<FanCase> {};

TEST_P(ShotAngleAttackTest, TheFanSpreadsToOneSideOfTheFirePointsHeading) {
    const FanCase& c = GetParam();
    constexpr float heading = 30;
    // The right factor applies first: the muzzle is pitched about its own X axis and then turned
    // about the world's up axis, so its heading stays 30 whatever the pitch.
    muzzle->transform().SetRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)) *
                                    glm::angleAxis(glm::radians(c.pitch), glm::vec3(1, 0, 0)));
    auto& fan = enemy->AddComponent<ShotAngleAttack>();
    fan.bullet = &BulletTemplate(Bullet::FireType::FORWARD);
    fan.firePoint = muzzle;
    fan.countBullets = c.countBullets;
    fan.radius = c.radius;
    combo->attacks = {&fan};
    Activate();

    HitFrame();
    // Taken before the step, in spawn order, since bullet i is compared with offset i.
    const std::vector<Bullet*> bullets = fan.GetSpawnedBullets().Bullets();
    ASSERT_EQ(bullets.size(), c.offsets.size());
    engine.Step();
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        const glm::vec3 forward = bullets[i]->transform().Forward();
        EXPECT_NEAR(forward.y, 0, 1e-4) << "bullet " << i << " is laid flat";
        EXPECT_NEAR(AngleBetween(Heading(forward), heading + c.offsets[i]), 0, 0.01) << "bullet " << i;
        const glm::vec3 velocity = bullets[i]->GetComponent<Platform::Rigidbody>()->Velocity();
        // FORWARD bullets follow their own facing; the hero is straight ahead, so a bullet aimed
        // at him would miss the expected heading.
        EXPECT_NEAR(AngleBetween(Heading(velocity), heading + c.offsets[i]), 0, 0.01)
            << "bullet " << i << " flies along its facing";
    }
}

// Besides the plain fan these cover a full circle whose offsets pass 360, a single bullet at half
// its radius (40 / 2 = 20), and a negative radius that spreads the other way from a pitched fire
// point.
INSTANTIATE_TEST_SUITE_P(Fans, ShotAngleAttackTest,
                         ::testing::Values(FanCase{3, 90, 0, {45, 75, 105}},
                                           FanCase{4, 360, 0, {180, 270, 360, 450}}, FanCase{1, 40, 0, {20}},
                                           FanCase{2, -60, -25, {-30, -60}}));

TEST_F(ShotAttackTest, AFanOfNoBulletsFiresNothingButStillFinishes) {
    auto& fan = enemy->AddComponent<ShotAngleAttack>();
    fan.bullet = &BulletTemplate(Bullet::FireType::FORWARD);
    fan.firePoint = muzzle;
    fan.countBullets = 0;
    combo->attacks = {&fan};
    int finishes = 0;
    fan.OnFinishtAttack.Subscribe([&](const AttackData*) { ++finishes; });
    Activate();
    HitFrame();
    EXPECT_EQ(fan.GetSpawnedBullets().Count(), 0u);
    // Even with nothing to fire, the finish comes on the frame after the hit frame, as it does for
    // a real shot.
    engine.Step();
    EXPECT_EQ(finishes, 1);
}

}  // namespace
