// The firearm in play: its fire interval, its magazine and reloads, and what leaves the muzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "platform/content/ContentLibrary.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"
#include "weapons/FirearmAsset.h"
#include "weapons/WeaponsArena.h"

namespace {

using Weapons::Firearm;
using WeaponsTest::WeaponsArena;

// Plays firearms inside a real arena and checks when they may shoot, how the magazine counts down
// and what each bullet does on arrival. Every test gets its own fixture, so the arena, its clock
// and the timeline start fresh. A typical test adds a firearm and an enemy, hooks the firearm's
// events, calls Shot, and steps frames so that bullets fly and intervals pass. Event order is read
// from the shared timeline, which stays empty until a test calls Listen on its firearm. Where
// shipped numbers would get in the way, a test builds its own asset and hands it to a bare
// firearm.
class FirearmTest : public ::testing::Test {
protected:
    void Listen(Firearm& firearm) {
        // The count is read while the event is being raised, so each entry shows the magazine as a
        // listener sees it at that moment, including a refill that has already happened.
        firearm.OnShot.Subscribe(
            [&] { timeline.push_back("shot " + std::to_string(firearm.NowCountBulletsInMagazine())); });
        firearm.OnStartReloading.Subscribe([&] { timeline.push_back("reload"); });
    }
    WeaponsArena arena;
    std::vector<std::string> timeline;
};

TEST_F(FirearmTest, ShotsAreNeverCloserThanTheFireIntervalEvenWhenItShrinksByAnUpgrade) {
    Firearm& rifle = arena.AddFirearm("Rifle", {0, 1, 0});
    auto& enemy = arena.AddEnemy({0, 1, 30});
    std::vector<double> shots;
    // An instant reload clip: a full magazine must not be what spaces the shots here.
    rifle.OnStartReloading.Subscribe([&] { rifle.ReloadingEnd(); });
    // The hero asks every frame and shoots as soon as the firearm allows.
    auto play = [&](double seconds) {
        // The end is measured in scaled game time, so with the clock stopped a positive duration
        // would never be reached.
        const double until = arena.Engine().time().time + seconds;
        while (arena.Engine().time().time < until) {
            if (rifle.IsReadyToShot()) {
                rifle.Shot(&enemy.transform());
                // The time is noted before the frame is stepped, so it is the moment at which the
                // firearm allowed the shot.
                shots.push_back(arena.Engine().time().time);
            }
            arena.RunFrames(1);
        }
    };
    const float startInterval = rifle.FireRate();
    play(2.0);
    // Five steps complete one level. The interval is read again afterwards because it follows the
    // saved progress.
    for (int i = 0; i < 5; ++i)
        rifle.FirearmAsset()->UpUpgradeLevel();
    const float upgradedInterval = rifle.FireRate();
    ASSERT_LT(upgradedInterval, startInterval - 0.01f);
    const std::size_t beforeUpgrade = shots.size();
    play(2.0);

    const double frame = 1.0 / 60.0;
    for (std::size_t i = 1; i < shots.size(); ++i) {
        // Gap i ends at shot i, so the gap that spans the upgrade already gets the shorter lower
        // bound.
        const double interval = i < beforeUpgrade ? startInterval : upgradedInterval;
        const double gap = shots[i] - shots[i - 1];
        EXPECT_GE(gap, interval - 1e-6) << "shot " << i;
        // Readiness is polled once per frame, so a shot may come up to one frame late. The bound
        // keeps the longer start interval even after the upgrade; the shot count below is what
        // catches an upgraded firearm that is still slow.
        EXPECT_LE(gap, std::max<double>(startInterval, interval) + frame + 1e-6) << "shot " << i;
    }
    // This is the fewest shots possible if every gap lost a whole frame. With intervals of 0.5 and
    // 0.3 it would be 3.87 + 6.32, cut to 10, while staying at 0.5 throughout gives only about 8.
    EXPECT_GE(shots.size(),
              static_cast<std::size_t>(2.0 / (startInterval + frame) + 2.0 / (upgradedInterval + frame)));

    // Paused, game time stands still and so does the firearm.
    rifle.Shot(&enemy.transform());
    arena.Engine().time().timeScale = 0;
    const std::size_t beforePause = shots.size();
    play(0);
    // Frames are counted here because game time no longer moves. At normal speed 120 frames would
    // be two seconds.
    for (int i = 0; i < 120; ++i) {
        if (rifle.IsReadyToShot())
            shots.push_back(arena.Engine().time().time);
        arena.RunFrames(1);
    }
    EXPECT_EQ(shots.size(), beforePause);
}

TEST_F(FirearmTest, TheLastBulletOfTheMagazineStartsAReloadThatOnlyTheReloadClipEnds) {
    Firearm& pistol = arena.AddFirearm("Pistol", {0, 1, 0});
    auto& enemy = arena.AddEnemy({0, 1, 30});
    Listen(pistol);
    const int magazine = pistol.CountBulletsInMagazine();
    // With a single bullet the first shot would already reload, and the countdown expected below
    // would be empty.
    ASSERT_GE(magazine, 2);
    for (int i = 0; i < magazine; ++i) {
        ASSERT_TRUE(pistol.IsReadyToShot()) << "shot " << i;
        pistol.Shot(&enemy.transform());
        // Waiting out the interval leaves the reload as the one thing that can block the firearm
        // after the last shot.
        arena.RunSeconds(pistol.FireRate());
    }
    std::vector<std::string> expected;
    // For a magazine of three the list is "shot 2", "shot 1", "reload", "shot 3".
    for (int left = magazine - 1; left > 0; --left)
        expected.push_back("shot " + std::to_string(left));
    expected.push_back("reload");
    expected.push_back("shot " + std::to_string(magazine));  // refilled before the shot is announced
    EXPECT_EQ(timeline, expected);
    // The magazine reads full while the reload is still running, so a full count does not mean
    // ready; ask IsReadyToShot.
    EXPECT_FLOAT_EQ(pistol.GetNormolizeNowCountBulletsInMagazine(), 1.0f);

    // The animation decides how long the reload lasts, not the fire interval.
    arena.RunSeconds(3 * pistol.FireRate());
    EXPECT_TRUE(pistol.IsReloading());
    EXPECT_FALSE(pistol.IsReadyToShot());
    // The operations are called by name, as the clip does it. The end operation is what makes the
    // firearm ready again.
    pistol.CallOperation("ReloadingStart");
    pistol.CallOperation("ReloadingEnd");
    EXPECT_FALSE(pistol.IsReloading());
    EXPECT_TRUE(pistol.IsReadyToShot());

    // A weapon change (Init) also ends a reload that never heard its clip's end.
    pistol.Reload();
    // Without this reset, a firearm put away in the middle of its reload would stay blocked, since
    // the clip that should end it no longer plays.
    pistol.Init();
    EXPECT_TRUE(pistol.IsReadyToShot());
}

TEST_F(FirearmTest, AMagazineOfOneReloadsOnEveryShot) {
    auto asset = std::make_unique<Assets::FirearmAsset>();
    asset->key = "Pistol";
    asset->bullet =
        arena.Engine().Content().Template("Bullets/PistolBullet")->GetComponent<Weapons::Bullet>();
    // Start and maximum are both 1 and the step is 0, so the magazine holds one bullet whatever
    // progress is saved.
    asset->upgradeData.bullets = Assets::WeaponUpgradeIntValue(1, 0, false, 1);
    asset->upgradeData.fireRate = Assets::WeaponUpgradeFloatValue(0.2f, 0, false, 0.2f);
    auto& firearm = arena.Engine().CreateObject("gun").AddComponent<Firearm>();
    firearm.firearmAsset = asset.get();
    arena.RunFrames(1);
    firearm.Init();
    Listen(firearm);
    auto& enemy = arena.AddEnemy({0, 1, 30});
    for (int i = 0; i < 3; ++i)
        firearm.Shot(&enemy.transform());
    // The shots follow each other with no frames between and no reload end, yet all three go off:
    // Shot does not check readiness, so the caller has to. Each one takes the count from 1 to 0,
    // starts a reload and is announced with the refilled 1.
    EXPECT_EQ(timeline,
              (std::vector<std::string>{"reload", "shot 1", "reload", "shot 1", "reload", "shot 1"}));
}

TEST_F(FirearmTest, AFirearmWithoutReloadingRunsDryAndKeepsCountingBelowZero) {
    Firearm& crossbow = arena.AddFirearm("Crossbow", {0, 1, 0});
    auto& enemy = arena.AddEnemy({0, 1, 30});
    Listen(crossbow);
    const int magazine = crossbow.CountBulletsInMagazine();
    // One shot more than the magazine holds: with ten bullets, 10 - 11 = -1.
    for (int i = 0; i < magazine + 1; ++i)
        crossbow.Shot(&enemy.transform());
    EXPECT_EQ(crossbow.NowCountBulletsInMagazine(), -1);
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "reload"), 0);
    // The normalized count is not clamped, so whatever displays it must cope with values below
    // zero.
    EXPECT_LT(crossbow.GetNormolizeNowCountBulletsInMagazine(), 0.0f);
}

TEST_F(FirearmTest, AParallelShotSendsOneBulletAtEverySpawnedEnemyForOneMagazineBullet) {
    // A table that would triple serial damage: parallel bullets ignore it.
    auto asset = std::make_unique<Assets::FirearmAsset>();
    asset->key = "Shotgun";
    asset->bullet =
        arena.Engine().Content().Template("Bullets/ShotgunBullet")->GetComponent<Weapons::Bullet>();
    asset->upgradeData.bullets = Assets::WeaponUpgradeIntValue(5, 0, false, 5);
    asset->upgradeData.power = Assets::WeaponUpgradeFloatValue(3.0f, 0, false, 3.0f);
    auto& shotgun = arena.Engine().CreateObject("gun").AddComponent<Firearm>();
    shotgun.firearmAsset = asset.get();
    shotgun.transform().SetPosition({0, 1, 0});
    const int templateDamage = asset->Bullet()->damage;

    std::vector<Characters::Enemies::Enemy_Base*> enemies;
    for (const glm::vec3 at :
         {glm::vec3(-6, 1, 5), glm::vec3(6, 1, 5), glm::vec3(0, 1, 8), glm::vec3(3, 1, -6)})
        enemies.push_back(&arena.AddEnemy(at));
    // A spawned enemy that is already gone is skipped.
    auto& gone = arena.AddEnemy({0, 1, -8});
    // The frame that follows lets the destruction take effect before the firearm looks for
    // enemies.
    arena.Engine().Destroy(gone.gameObject());
    arena.RunFrames(1);
    shotgun.Init();

    int hits = 0;
    shotgun.OnHitTarget.Subscribe([&](const HitBodyData&) { ++hits; });
    // No target is passed, because a parallel shot finds its enemies itself.
    shotgun.Shot(nullptr);
    // The two fours have different reasons: four of the five spawned enemies are still there, and
    // the magazine went from 5 to 4 because the whole volley costs one bullet.
    EXPECT_EQ(shotgun.BulletsLiveCount(), 4u);
    EXPECT_EQ(shotgun.NowCountBulletsInMagazine(), 4);
    arena.RunSeconds(1.0);
    // Damage equals the template's, not three times as much, so the table's power was left out.
    for (auto* enemy : enemies)
        EXPECT_EQ(WeaponsArena::DamageTaken(*enemy), templateDamage);
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(shotgun.BulletsLiveCount(), 0u);
}

TEST_F(FirearmTest, ASerialBulletIsScaledByThePowerOfItsFirearmAndTruncated) {
    struct Case {
        float power;
        int damage;
        bool owned;
        int expected;
    };
    // 1.55 x 12 is 18.6 and gives 18; 0.99 x 10 is 9.9 and gives 9, where rounding would give 10.
    // A bullet without an owner keeps its plain 12.
    for (const Case& c : std::vector<Case>{{1.5f, 12, true, 18},
                                           {1.55f, 12, true, 18},
                                           {1.0f, 12, true, 12},
                                           {1.5f, 12, false, 12},
                                           {0.99f, 10, true, 9}}) {
        auto asset = std::make_unique<Assets::FirearmAsset>();
        asset->upgradeData.power = Assets::WeaponUpgradeFloatValue(c.power, 0, false, c.power);
        auto& firearm = arena.Engine().CreateObject("gun").AddComponent<Firearm>();
        firearm.firearmAsset = asset.get();
        // This bullet is never fired; it exists just to be asked for its damage.
        Weapons::Bullet& bullet = arena.SpawnBullet("PistolBullet", {0, 50, 0});
        bullet.damage = c.damage;
        if (c.owned)
            bullet.Init(&firearm);
        EXPECT_EQ(bullet.GetDamage(), c.expected) << c.power << " x " << c.damage;
    }
}

TEST_F(FirearmTest, ASerialShotLeavesTheMuzzleAlongTheFirearmAndHitsItsTarget) {
    Firearm& pistol = arena.AddFirearm("Pistol", {0, 1, 0});
    // The enemy stands 4 units across and 8 ahead, so a bullet flying straight along z would pass
    // it by.
    auto& enemy = arena.AddEnemy({4, 1, 8});
    std::vector<std::string> hits;
    pistol.OnHitTarget.Subscribe([&](const HitBodyData& body) { hits.push_back(body.GameObject()->Name()); });
    pistol.OnBulletHit.Subscribe([&] { hits.push_back("bullet hit"); });
    pistol.Shot(&enemy.transform());
    ASSERT_EQ(pistol.BulletsLiveCount(), 1u);
    arena.RunSeconds(1.0);
    // The body is reported before the bullet's own hit event, and listeners may rely on that
    // order.
    EXPECT_EQ(hits, (std::vector<std::string>{"Enemy", "bullet hit"}));
    // This holds as long as the pistol's power without upgrades leaves the bullet's damage
    // unscaled.
    EXPECT_EQ(WeaponsArena::DamageTaken(enemy), pistol.Bullet()->damage);
    EXPECT_EQ(pistol.BulletsLiveCount(), 0u);
}

}  // namespace
