// The enemy types in a headless arena with the real physics, a navigation grid and the shipped
// templates: each enemy runs its own behaviour loop against a hero, and what it does is read back
// from its clip events, its bullets and the hits the hero takes.
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "characters/enemies/EnemyAnimationsEventSender.h"
#include "characters/enemies/EnemyAnimatorController.h"
#include "characters/enemies/Enemy_Base.h"
#include "characters/enemies/Types/Chemicalman.h"
#include "characters/enemies/Types/Chicken.h"
#include "characters/enemies/Types/MeleeEnemy.h"
#include "characters/enemies/Types/ShotEnemy.h"
#include "characters/enemies/Types/TouchMeleeEnemy.h"
#include "generators/EnemyGenerator.h"
#include "mechanics/AI_MoveController.h"
#include "mechanics/AttackCollider.h"
#include "mechanics/AttackData.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/HealthSystem.h"
#include "mechanics/ShotAngleAttack.h"
#include "mechanics/ShotAttack.h"
#include "mechanics/WeaponAttack.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "player/Player.h"
#include "support/TestHelpers.h"
#include "weapons/Bullet.h"
#include "weapons/ExplosionAreaRenderer.h"
#include "weapons/PreviewTargetAreaParabolicBullet.h"
#include "weapons/WeaponsArena.h"

namespace {

using Characters::Enemies::Enemy_Base;
using Characters::Enemies::EnemyFightType;
using Characters::Enemies::EnemyType;
using Characters::Enemies::Types::MeleeEnemy;
using Characters::Enemies::Types::ShotEnemy;
using Characters::Enemies::Types::TouchMeleeEnemy;

// Heading in degrees on the ground plane, 0 along +z and 90 along +x: (1, 0, 0) gives atan2(1, 0)
// = 90. Height is ignored.
float Yaw(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// Signed difference a - b wrapped into -180 up to, but not including, 180. For 170 and -170: 340 +
// 540 = 880, 880 mod 360 = 160, less 180 gives -20. The added 540 keeps the argument of fmod from
// going negative as long as a - b is at least -540, which holds for headings from Yaw.
float AngleBetween(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return d;
}

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Depth first: a child's own name is tried before its descendants, and its descendants before its
// next sibling, so the first match in that order wins. The root itself is not compared. Gives null
// when nothing matches.
Platform::GameObject* FindChild(Platform::GameObject& root, const std::string& name) {
    for (const auto& child : root.Children()) {
        if (child->Name() == name)
            return child.get();
        if (Platform::GameObject* deeper = FindChild(*child, name))
            return deeper;
    }
    return nullptr;
}

// The weapons arena (content, save store, enemy generator) with a 31 x 31 m navigation grid centred
// on the origin. Everything stands at height 1, so shots fly level.
class EnemyTypesArena {
public:
    // 31 nodes of 1 m each way. The graph is made in the constructor, so it is there before any
    // enemy is spawned and looks for a path.
    EnemyTypesArena() {
        Platform::GridGraphSettings s;
        s.width = 31;
        s.depth = 31;
        s.nodeSize = 1;
        s.center = {0, 0, 0};
        s.obstacleMargin = 0.3f;
        Engine().GetSystem<Platform::NavigationSystem>().CreateGraph(s);
    }

    Platform::Engine& Engine() { return arena.Engine(); }
    double Now() { return Engine().time().time; }
    void Step() { Engine().Step(); }
    void RunSeconds(double seconds, const std::function<void()>& eachFrame = {}) {
        TestSupport::RunSeconds(Engine(), seconds, eachFrame);
    }
    /// Steps until `done` holds; false when `seconds` ran out first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The limit is in game time, so it does not depend on how fast the test runs. The
        // condition is tried before each step, so nothing is stepped when it already holds, and
        // once more at the end, so a condition met by the very last step still counts. A condition
        // with side effects is therefore evaluated once per step and once on top.
        const double until = Now() + seconds;
        while (Now() < until) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    /// A hero that records its hits and never dies; it is the Player the enemies find.
    WeaponsTest::HeroBody& RecordingHero(const glm::vec3& position) {
        WeaponsTest::HeroBody& hero = arena.AddHero(position);
        hero.gameObject().SetTag("Player");
        return hero;
    }

    /// The hero from his template, enabled, with a released stick: he shoots the closest spawned enemy.
    Player& RealHero(const glm::vec3& position) {
        auto& stick = Engine().CreateObject("Joystick").AddComponent<Platform::FloatingJoystick>();
        Platform::GameObject* original = Engine().Content().Template("Hero");
        EXPECT_NE(original, nullptr);
        Platform::GameObject& go = Engine().Instantiate(*original, position, glm::quat(1, 0, 0, 0));
        Player* hero = go.GetComponent<Player>();
        hero->SetFloatingJoyStick(&stick);
        // One step lets the new hero start before EnablePlayer is called; the stick has been
        // handed over by then.
        Step();
        hero->EnablePlayer(true);
        return *hero;
    }

    /// A copy of the shipped template `name` ("Enemies/ShotEnemy"), facing `yaw` degrees, not yet started.
    Enemy_Base* Spawn(const std::string& name, const glm::vec3& position, float yaw = 0) {
        Platform::GameObject* original = Engine().Content().Template(name);
        // A missing template gives null, as does one without an Enemy_Base on its root; callers
        // assert on the result before using it.
        if (original == nullptr)
            return nullptr;
        Platform::GameObject& go = Engine().Instantiate(
            *original, position, glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        return go.GetComponent<Enemy_Base>();
    }

    WeaponsTest::WeaponsArena arena;
};

// What the enemy's clips and bullets did, frame by frame.
struct ClipLog {
    std::vector<double> hitFrames;   // StartAttackEvent times
    std::vector<double> arrivals;    // OnReachedEndOfPath times
    std::vector<double> newBullets;  // times at which bullets appeared
    std::vector<int> bulletsAtHit;   // new bullets present right after each hit frame
    // By reference, not address: a new bullet may take the place of one already gone.
    std::vector<Platform::Ref<Weapons::Bullet>> seen;
    bool Seen(Weapons::Bullet* b) const { return std::find(seen.begin(), seen.end(), b) != seen.end(); }
};

// Has to be called before the enemy is stepped, or early hit frames and arrivals go unrecorded.
// The listeners keep references to the world and the log, so both must stay alive for as long as
// the enemy can raise these events.
void Watch(EnemyTypesArena& world, Enemy_Base& enemy, ClipLog& log) {
    auto* animator = enemy.AnimatorController();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->animationsEventSender.Get(), nullptr);
    animator->animationsEventSender->OnAttackStartEvent.Subscribe([&world, &log] {
        log.hitFrames.push_back(world.Now());
        // Fresh means not yet taken in by PollBullets, which runs after each step. So the count
        // covers bullets made in the current step up to this moment, provided that the test polls
        // after every step.
        int fresh = 0;
        for (Weapons::Bullet* b : world.Engine().FindObjectsOfType<Weapons::Bullet>())
            if (!log.Seen(b))
                ++fresh;
        log.bulletsAtHit.push_back(fresh);
    });
    enemy.MoveController()->OnReachedEndOfPath.Subscribe(
        [&world, &log] { log.arrivals.push_back(world.Now()); });
}

// To be called after every step. Now() still reads the time of the step just run, so a bullet made
// in a hit frame gets exactly the same time as that frame's entry in hitFrames, and the two can be
// compared without a tolerance. Each bullet is recorded once, at its first sighting.
void PollBullets(EnemyTypesArena& world, ClipLog& log) {
    for (Weapons::Bullet* b : world.Engine().FindObjectsOfType<Weapons::Bullet>())
        if (!log.Seen(b)) {
            log.seen.emplace_back(b);
            log.newBullets.push_back(world.Now());
        }
}

// ---- patrolling shooters -------------------------------------------------------------------------

struct PatrolCase {
    const char* name;
    // Range the patrol time is drawn from. Both cases set the two ends equal, which fixes the time
    // and lets the test use x as the timer.
    glm::vec2 delayRangePatrol;
};

class PatrollingShooterTest : public ::testing::TestWithParam<PatrolCase> {};

TEST_P(PatrollingShooterTest, ShotsLeaveOnlyOnTheHitFrameAfterThePatrolTimerRanOut) {
    const PatrolCase& c = GetParam();
    EnemyTypesArena world;
    WeaponsTest::HeroBody& hero = world.RecordingHero({0, 1, 7});
    // Facing away from the hero: no opening shot, every shot comes from the patrol loop.
    auto* enemy = dynamic_cast<ShotEnemy*>(world.Spawn("Enemies/ShotEnemy", {0, 1, 0}, 180));
    ASSERT_NE(enemy, nullptr);
    enemy->delayRangePatrol = c.delayRangePatrol;
    ClipLog log;
    Watch(world, *enemy, log);

    const double until = world.Now() + 40;
    // Stops at the third hit frame or after 40 s of game time. Two are enough for the checks
    // below, as one interval between attacks is all they need.
    while (log.hitFrames.size() < 3 && world.Now() < until) {
        world.Step();
        PollBullets(world, log);
    }

    ASSERT_GE(log.hitFrames.size(), 2u) << "the shooter keeps attacking";
    for (int fresh : log.bulletsAtHit)
        EXPECT_EQ(fresh, 1) << "one bullet, made within the hit frame";
    ASSERT_EQ(log.newBullets.size(), log.hitFrames.size()) << "no bullet outside a hit frame";
    for (size_t i = 0; i < log.newBullets.size(); ++i)
        EXPECT_DOUBLE_EQ(log.newBullets[i], log.hitFrames[i]);
    EXPECT_FALSE(hero.damages.empty()) << "the shots fly at the hero";

    // Each attack follows the first arrival after the timer ran out: exactly one arrival between the
    // end of the timer and the hit frame.
    const double timer = c.delayRangePatrol.x;
    EXPECT_GE(log.hitFrames[0], timer);
    // Counts the arrivals from the end of the timer up to the first hit frame. The 1e-6 takes in
    // an arrival that falls on the limit itself but is rounded just below it. With a timer of 5,
    // arrivals at 3.1, 4.6 and 5.8 followed by a hit at 6.2 would count one: the patrol went on
    // through the first two.
    int arrivalsBefore = 0;
    for (double t : log.arrivals)
        if (t >= timer - 1e-6 && t <= log.hitFrames[0])
            ++arrivalsBefore;
    EXPECT_EQ(arrivalsBefore, 1);
    if (timer == 0) {
        // With no patrol time every arrival attacks: arrivals and hit frames alternate.
        for (size_t i = 0; i + 1 < log.hitFrames.size(); ++i) {
            // The interval leaves out its start and takes in its end, so an arrival at the very
            // time of a hit frame is counted in one gap only and never twice.
            int between = 0;
            for (double t : log.arrivals)
                if (t > log.hitFrames[i] && t <= log.hitFrames[i + 1])
                    ++between;
            EXPECT_EQ(between, 1) << "between attacks " << i << " and " << i + 1;
        }
    } else {
        for (size_t i = 0; i + 1 < log.hitFrames.size(); ++i)
            EXPECT_GE(log.hitFrames[i + 1] - log.hitFrames[i], timer)
                << "a full patrol period between attacks";
    }
}

INSTANTIATE_TEST_SUITE_P(Timers, PatrollingShooterTest,
                         ::testing::Values(PatrolCase{"NoPatrolTime", {0, 0}},
                                           PatrolCase{"FiveSeconds", {5, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyTypesTest, AShooterAlreadyFacingTheHeroOpensWithAShotWhileItsPatrolBegins) {
    EnemyTypesArena world;
    world.RecordingHero({0, 1, 7});
    // Yaw 0 looks along +z, where the hero stands at z = 7, so the shooter need not turn before
    // firing.
    auto* enemy = dynamic_cast<ShotEnemy*>(world.Spawn("Enemies/ShotEnemy", {0, 1, 0}, 0));
    ASSERT_NE(enemy, nullptr);
    enemy->delayRangePatrol = {5, 5};
    ClipLog log;
    Watch(world, *enemy, log);
    // 3 s is shorter than the fixed patrol time of 5 s, so a shot from the patrol loop cannot fall
    // into it; the single hit frame has to be the opening shot.
    world.RunSeconds(3, [&] { PollBullets(world, log); });
    ASSERT_EQ(log.hitFrames.size(), 1u) << "the opening shot, and no other before the patrol time is up";
    EXPECT_LT(log.hitFrames[0], 1.0);
    EXPECT_EQ(log.newBullets.size(), 1u);
    EXPECT_TRUE(enemy->IsPatrolling());
    EXPECT_EQ(enemy->NowState(), Characters::Enemies::EnemyState::Move);
}

TEST(EnemyTypesTest, WithoutAHeroShootersWanderWithoutFiringAndChasersStandStill) {
    EnemyTypesArena world;
    auto* shooter = dynamic_cast<ShotEnemy*>(world.Spawn("Enemies/ShotEnemy", {-4, 1, 0}));
    auto* chaser = dynamic_cast<MeleeEnemy*>(world.Spawn("Enemies/MeleeEnemy", {4, 1, 0}));
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(chaser, nullptr);
    // With a patrol time of 0 each arrival would lead to an attack if there were a hero, so the
    // arrivals counted below are real chances to fire that were not taken.
    shooter->delayRangePatrol = {0, 0};
    int arrivals = 0;
    shooter->MoveController()->OnReachedEndOfPath.Subscribe([&] { ++arrivals; });
    world.RunSeconds(12);
    EXPECT_GE(arrivals, 2) << "the shooter keeps wandering";
    EXPECT_TRUE(world.Engine().FindObjectsOfType<Weapons::Bullet>().empty());
    EXPECT_LT(Flat(chaser->transform().Position(), {4, 1, 0}), 0.01f);
}

TEST(EnemyTypesTest, ATouchFighterStandsItsDrawnPauseNextToTheHeroBeforeChasingAgain) {
    EnemyTypesArena world;
    world.RecordingHero({0, 1, 1.2f});
    auto* enemy = dynamic_cast<TouchMeleeEnemy*>(world.Spawn("Enemies/TouchMeleeEnemy", {0, 1, 0}));
    ASSERT_NE(enemy, nullptr);
    enemy->randomRangeStayValue = {1, 1};
    // The hero is 1.2 m away, inside this 1.5 m, so a chase is over as soon as it starts. With the
    // pause fixed at 1 s the arrivals should come about 1 s apart, and 4.5 s leave room for at
    // least four.
    enemy->distanceToTarget = 1.5f;
    std::vector<double> arrivals;
    enemy->MoveController()->OnReachedEndOfPath.Subscribe([&] { arrivals.push_back(world.Now()); });
    world.RunSeconds(4.5);
    // In range and facing the hero: every chase arrives at once, and the pause spaces them.
    ASSERT_GE(arrivals.size(), 4u);
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 1.0, 0.02) << "pause " << i;
}

TEST(EnemyTypesTest, AFanShooterSpreadsItsShotsEvenlyAroundTheHero) {
    EnemyTypesArena world;
    world.RecordingHero({4, 1, 6});
    auto* enemy = dynamic_cast<ShotEnemy*>(world.Spawn("Enemies/FanShotEnemy", {0, 1, 0}, 180));
    ASSERT_NE(enemy, nullptr);
    enemy->delayRangePatrol = {0, 0};
    auto* fan = enemy->GetComponent<Mechanics::Attack::ShotAngleAttack>();
    ASSERT_NE(fan, nullptr);
    std::vector<float> yaws;
    std::vector<std::pair<Platform::Ref<Weapons::Bullet>, glm::vec3>> laidOut;
    float enemyYaw = 0, heroYaw = 0;
    enemy->AnimatorController()->animationsEventSender->OnAttackStartEvent.Subscribe([&] {
        // Only the first volley is taken; later hit frames would otherwise add to the five
        // headings. The bullets are read inside the event, while they still stand where the attack
        // put them.
        if (!yaws.empty())
            return;
        enemyYaw = Yaw(enemy->transform().Forward());
        heroYaw = Yaw(Player::Instance()->transform().Position() - enemy->transform().Position());
        for (Weapons::Bullet* b : fan->GetSpawnedBullets().Bullets()) {
            yaws.push_back(AngleBetween(Yaw(b->transform().Forward()), enemyYaw));
            laidOut.emplace_back(b, b->transform().Position());
        }
    });
    ASSERT_TRUE(world.RunUntil([&] { return !yaws.empty(); }, 20));

    ASSERT_EQ(yaws.size(), 5u);
    std::sort(yaws.begin(), yaws.end());
    // The step is 60 / 5 = 12 degrees, and shot i stands at (i - 2) * 12, from -24 to 24. The fan
    // is thus 48 degrees from first shot to last, not 60.
    const std::vector<float> expected{-24, -12, 0, 12, 24};  // 60 degrees over five shots
    for (size_t i = 0; i < yaws.size(); ++i)
        EXPECT_NEAR(yaws[i], expected[i], 0.05f);
    EXPECT_LE(std::abs(AngleBetween(enemyYaw, heroYaw)), 2.5f) << "the middle shot goes at the hero";

    // They fly the way they were laid out.
    world.Step();
    // Two steps, as the shots are laid out in the hit frame but need not move in the step right
    // after it.
    world.Step();
    ASSERT_EQ(laidOut.size(), 5u);
    for (const auto& [bullet, start] : laidOut) {
        ASSERT_NE(bullet.Get(), nullptr);
        const glm::vec3 flight = bullet->transform().Position() - start;
        ASSERT_GT(glm::length(flight), 0.01f);
        EXPECT_LE(std::abs(AngleBetween(Yaw(bullet->transform().Forward()), Yaw(flight))), 1.0f);
    }
}

TEST(EnemyTypesTest, ALobbedShellShowsWhereItWillLandBeforeItLands) {
    EnemyTypesArena world;
    world.RecordingHero({0, 1, 7});
    auto* enemy =
        dynamic_cast<Characters::Enemies::Types::Chemicalman*>(world.Spawn("Enemies/Chemicalman", {0, 1, 0}));
    ASSERT_NE(enemy, nullptr);
    enemy->delayRangePatrol = {0, 0};
    auto* lob = enemy->GetComponent<Mechanics::Attack::ShotAttack>();
    ASSERT_NE(lob, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return !lob->GetSpawnedBullets().Bullets().empty(); }, 20));
    Platform::Ref<Weapons::Bullet> shell(lob->GetSpawnedBullets().Bullets().front());
    auto* preview = shell->GetComponent<Weapons::PreviewTargetAreaParabolicBullet>();
    ASSERT_NE(preview, nullptr);
    world.Step();  // fired one frame after the hit frame
    ASSERT_NE(shell.Get(), nullptr);
    Platform::Ref<Weapons::ExplosionAreaRenderer> marker(preview->SpawnSpriteArea());
    ASSERT_NE(marker.Get(), nullptr) << "the landing area is drawn as soon as the shell leaves";
    EXPECT_LE(Flat(marker->transform().Position(), Player::Instance()->transform().Position()), 1.0f);
    // The condition below adds the length of the step last taken each time it is tried. The step
    // above, in which the shell left, is included, and the sum ends with the step in which the
    // shell vanished.
    double flight = 0;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            flight += world.Engine().time().deltaTime;
            return shell.Get() == nullptr;
        },
        6));
    EXPECT_GE(flight, 0.6) << "shown long enough to step out of it";
    // The marker is looked at one step after the shell has gone, which gives its removal time to
    // be carried out.
    world.Step();
    EXPECT_EQ(marker.Get(), nullptr) << "and gone with the shell";
}

// ---- chasers -------------------------------------------------------------------------------------

TEST(EnemyTypesTest, ATouchFighterHurtsTheHeroOncePerContactWindow) {
    EnemyTypesArena world;
    WeaponsTest::HeroBody& hero = world.RecordingHero({0, 1, 6});
    auto* enemy = dynamic_cast<TouchMeleeEnemy*>(world.Spawn("Enemies/TouchMeleeEnemy", {0, 1, 0}));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetComponent<Mechanics::Attack::AttackSystem>()->NowAttack(), nullptr)
        << "it never asks for an attack";
    std::vector<double> times;
    size_t counted = 0;
    // Called each frame, it stamps every hit added since the last call, because the hero records
    // only the damage and not the time. Two hits in one step would get equal times and fail the
    // 0.95 s check.
    world.RunSeconds(6, [&] {
        for (; counted < hero.damages.size(); ++counted)
            times.push_back(world.Now());
    });

    ASSERT_GE(times.size(), 3u) << "it reaches the hero and keeps touching him";
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.95) << "hit " << i << " came within the contact window";
    EXPECT_LE(Flat(enemy->transform().Position(), hero.transform().Position()), 1.3f);

    // Far from the hero it chases again, and hurts again on the next contact.
    hero.transform().SetPosition({0, 1, -8});
    // Only hits after the move count: the hero now stands at z = -8, out of touch, so a new one
    // means that the enemy caught up with him again.
    const size_t before = hero.damages.size();
    world.RunSeconds(6);
    EXPECT_GT(hero.damages.size(), before);
}

TEST(EnemyTypesTest, AMeleeFighterChasesToItsDistanceAndEachSwingHitsTheHeroOnce) {
    EnemyTypesArena world;
    WeaponsTest::HeroBody& hero = world.RecordingHero({0, 1, 8});
    auto* enemy = dynamic_cast<MeleeEnemy*>(world.Spawn("Enemies/MeleeEnemy", {0, 1, 0}, 90));
    ASSERT_NE(enemy, nullptr);
    auto* sender = enemy->AnimatorController()->animationsEventSender.Get();
    std::vector<double> distances;
    std::vector<int> hitsPerSwing;
    size_t atStart = 0;
    sender->OnAttackStartEvent.Subscribe([&] {
        // Each swing is bracketed by its two clip events: the number of hits at the start is kept
        // and taken off at the end. A swing that misses gives 0, one that hits twice gives 2, and
        // both fail.
        distances.push_back(Flat(enemy->transform().Position(), hero.transform().Position()));
        atStart = hero.damages.size();
    });
    sender->OnAttackEndEvent.Subscribe(
        [&] { hitsPerSwing.push_back(static_cast<int>(hero.damages.size() - atStart)); });

    world.RunSeconds(6);
    ASSERT_GE(hitsPerSwing.size(), 2u) << "it reaches the hero and strikes";
    for (size_t i = 0; i < hitsPerSwing.size(); ++i)
        EXPECT_EQ(hitsPerSwing[i], 1) << "swing " << i;
    for (double d : distances) {
        EXPECT_LE(d, enemy->distanceAttack + 0.2) << "strikes only from its distance";
        EXPECT_GE(d, 0.9) << "keeps its distance, not inside the hero";
    }
    for (int damage : hero.damages)
        EXPECT_EQ(damage, Mechanics::Attack::WeaponAttack::SwingDamage);

    // The hero steps away: the chase resumes and the strikes follow him.
    hero.transform().SetPosition({-6, 1, -6});
    const size_t swings = hitsPerSwing.size();
    world.RunSeconds(6);
    // Only the last swing is judged after the move, since one already under way when the hero was
    // moved could miss him.
    ASSERT_GT(hitsPerSwing.size(), swings);
    EXPECT_EQ(hitsPerSwing.back(), 1);
    EXPECT_LE(distances.back(), enemy->distanceAttack + 0.2);
}

// ---- combos ---------------------------------------------------------------------------------------

TEST(EnemyTypesTest, ABossRunsItsComboInOrderAndStopsForGoodWhenHitToDeath) {
    EnemyTypesArena world;
    world.RecordingHero({0, 1, 7});
    auto* boss = dynamic_cast<ShotEnemy*>(world.Spawn("Bosses/Boss1", {0, 1, 0}));
    ASSERT_NE(boss, nullptr);
    boss->delayRangePatrol = {0, 0};
    Platform::Ref<Platform::GameObject> bossObject(&boss->gameObject());
    std::vector<std::string> fired;
    for (const char* name : {"attackShotA", "attackFan", "attackShotB", "attackRing"}) {
        Platform::GameObject* holder = FindChild(boss->gameObject(), name);
        ASSERT_NE(holder, nullptr) << name;
        auto* attack = holder->GetComponent<Mechanics::Attack::Attack_Base>();
        ASSERT_NE(attack, nullptr) << name;
        // The name is captured by value; it is a pointer to a string literal, so it outlives the
        // loop. Listening on each attack itself shows the order in which attacks finished, which
        // the boss's bullets would not.
        attack->OnFinishtAttack.Subscribe(
            [&fired, name](const Mechanics::Attack::AttackData*) { fired.push_back(name); });
    }
    // Leaves out attackRing, whose place in the sequence is not fixed here. If fired held A, Ring,
    // Fan, B, A, regular() would give A, Fan, B, A: the fourth entry shows the combo starting
    // over.
    auto regular = [&] {
        std::vector<std::string> out;
        for (const auto& f : fired)
            if (f != "attackRing")
                out.push_back(f);
        return out;
    };
    ASSERT_TRUE(world.RunUntil([&] { return regular().size() >= 4; }, 60)) << ::testing::PrintToString(fired);
    EXPECT_EQ(regular(),
              (std::vector<std::string>{"attackShotA", "attackFan", "attackShotB", "attackShotA"}));

    // Killed while its next attack is wound up: that attack never fires, nor does any later one.
    ASSERT_TRUE(world.RunUntil([&] { return boss->AnimatorController()->HasAttackResponce(); }, 20));
    const size_t firedBefore = fired.size();
    Mechanics::Attack::AttackData lethal;
    lethal.SetDamage(1000000);
    boss->TakeDamage(lethal);
    EXPECT_TRUE(boss->IsDead());
    // Bullets already in the air at the death may fly on, so they are noted first and only others
    // count as new. Each new one joins the list at once, which keeps it from being counted again
    // on the next frame.
    std::vector<Platform::Ref<Weapons::Bullet>> known;
    for (Weapons::Bullet* b : world.Engine().FindObjectsOfType<Weapons::Bullet>())
        known.emplace_back(b);
    int newBullets = 0;
    world.RunSeconds(5, [&] {
        for (Weapons::Bullet* b : world.Engine().FindObjectsOfType<Weapons::Bullet>())
            if (std::find(known.begin(), known.end(), b) == known.end()) {
                known.emplace_back(b);
                ++newBullets;
            }
    });
    EXPECT_EQ(fired.size(), firedBefore);
    EXPECT_EQ(newBullets, 0);
    EXPECT_EQ(bossObject.Get(), nullptr) << "removed once its death clip ended";
}

// ---- every shipped enemy ---------------------------------------------------------------------------

struct TemplateCase {
    const char* name;
    const char* type;
    EnemyFightType fightType;
    EnemyType enemyType;
    int bossId;  // 0 for ordinary enemies
};

class EnemyTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(EnemyTemplateTest, LoadsFromContentFightsTheHeroAndLeavesWhenKilled) {
    const TemplateCase& c = GetParam();
    EnemyTypesArena world;
    Platform::GameObject* original = world.Engine().Content().Template(c.name);
    ASSERT_NE(original, nullptr) << c.name;
    const Enemy_Base* shape = original->GetComponent<Enemy_Base>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Type().Name(), c.type);
    EXPECT_EQ(shape->FightType(), c.fightType);
    EXPECT_EQ(shape->GetEnemyType(), c.enemyType);
    if (c.bossId != 0) {
        EXPECT_EQ(shape->ID(), c.bossId);
    }
    EXPECT_FALSE(original->GetComponentsInChildren<Platform::MeshRenderer>(true).empty())
        << "the window can draw it";
    EXPECT_NE(shape->HealthSystem(), nullptr);
    EXPECT_NE(shape->AttackSystem(), nullptr);
    EXPECT_NE(shape->MoveController(), nullptr);
    EXPECT_NE(shape->AnimatorController(), nullptr);
    EXPECT_NE(shape->EffectsManager(), nullptr);

    {
        // Every shot that flies straight gives a player who sees it leave from 5 m away a quarter of a
        // second to react and time to step his body and the shot's width out of its line.
        const Platform::GameObject* heroTemplate = world.Engine().Content().Template("Hero");
        ASSERT_NE(heroTemplate, nullptr);
        const Player* heroShape = heroTemplate->GetComponent<Player>();
        const auto* heroMover = heroTemplate->GetComponent<Platform::CharacterMover>();
        ASSERT_TRUE(heroShape != nullptr && heroMover != nullptr);
        std::vector<const Weapons::Bullet*> shots;
        for (const auto* a : original->GetComponentsInChildren<Mechanics::Attack::ShotAttack>(true))
            shots.push_back(a->bullet.Get());
        for (const auto* a : original->GetComponentsInChildren<Mechanics::Attack::ShotAngleAttack>(true))
            shots.push_back(a->bullet.Get());
        for (const Weapons::Bullet* shot : shots) {
            ASSERT_NE(shot, nullptr) << "every shot attack has a bullet";
            SCOPED_TRACE(shot->gameObject().Name());
            if (shot->fireType != Weapons::Bullet::FireType::STRAIGHT &&
                shot->fireType != Weapons::Bullet::FireType::FORWARD)
                continue;  // lobbed shots show where they land instead
            const auto* body = shot->gameObject().GetComponent<Platform::SphereCollider>();
            // A shot without a sphere collider is taken to have no width, so only the hero's
            // radius has to be cleared.
            const float width = body != nullptr ? body->Radius() : 0.0f;
            // The time for 5 m has to cover 0.25 s of reaction plus the sidestep. With a hero of
            // radius 0.5 and speed 4 and a shot of radius 0.2, for example, the sidestep takes 0.7
            // / 4 = 0.175 s, so 0.425 s are needed: a speed of 10 (0.5 s) passes and one of 15
            // (0.33 s) fails.
            const float arrives = 5.0f / shot->speed;
            const float sideStep = (heroMover->Radius() + width) / heroShape->Speed();
            EXPECT_GE(arrives, 0.25f + sideStep) << "speed " << shot->speed;
        }
    }

    {
        // An attack volume hurts only the hero: it meets the hero's layer and no enemy's body, so a
        // crowd of enemies gives the physics no pairs among themselves to find and turn down.
        const Platform::GameObject* heroTemplate = world.Engine().Content().Template("Hero");
        ASSERT_NE(heroTemplate, nullptr);
        const auto& physics = world.Engine().GetSystem<Platform::PhysicsWorld>();
        for (const auto* a : original->GetComponentsInChildren<Mechanics::Attack::AttackCollider>(true)) {
            SCOPED_TRACE(a->gameObject().Name());
            const int layer = a->gameObject().Layer();
            EXPECT_FALSE(physics.GetIgnoreLayerCollision(layer, heroTemplate->Layer()));
            EXPECT_TRUE(physics.GetIgnoreLayerCollision(layer, original->Layer()));
        }
    }

    Player& hero = world.RealHero({0, 1, 6});
    Enemy_Base* enemy = world.Spawn(c.name, {0, 1, -1});
    ASSERT_NE(enemy, nullptr);
    {
        // Spawn points stand 1 m above the floor whatever the size of what they spawn: the capsule and
        // the body drawn for it reach down to the floor, not into it.
        const auto* mover = enemy->gameObject().GetComponent<Platform::CharacterMover>();
        ASSERT_NE(mover, nullptr);
        // Lower end of the capsule: a 2 m capsule centred on a root at height 1 gives 1 + 0 - 1 =
        // 0. The check allows -0.01 to 0.11, so the feet may stand slightly clear of the floor but
        // hardly below it.
        const float feet = enemy->transform().Position().y + mover->Center().y - mover->Height() / 2;
        EXPECT_NEAR(feet, 0.05f, 0.06f) << "the capsule stands on the floor";
        const Platform::Transform* body = enemy->transform().Find("Model/Body");
        ASSERT_NE(body, nullptr);
        // Takes the drawn body's half height to be its world scale in y, so its lower end is its
        // position minus that scale, and compares it with the capsule's.
        EXPECT_NEAR(body->Position().y - body->LossyScale().y, feet, 0.02f) << "drawn where it stands";
    }
    Platform::Ref<Platform::GameObject> enemyObject(&enemy->gameObject());
    // So much health that the hero's shots cannot end the fight before both sides have been hurt.
    // The enemy is listed next because the real hero picks his target from the spawned enemies;
    // unlisted, it would never be shot at.
    enemy->HealthSystem()->Init(1000000, 1000000);
    Generators::EnemyGenerator::Instance()->AddSpawnedEnemy(*enemy);
    const int full = hero.GetCurrentHealth();

    ASSERT_TRUE(world.RunUntil(
        [&] { return hero.GetCurrentHealth() < full && enemy->HealthSystem()->CurrentHealth() < 1000000; },
        40))
        << "hero " << hero.GetCurrentHealth() << "/" << full << ", enemy "
        << enemy->HealthSystem()->CurrentHealth();
    EXPECT_GT(hero.GetCurrentHealth(), 0) << "a single enemy does not kill the hero in one exchange";

    Mechanics::Attack::AttackData lethal;
    lethal.SetDamage(2000000);
    enemy->TakeDamage(lethal);
    EXPECT_TRUE(world.RunUntil([&] { return enemyObject.Get() == nullptr; }, 3)) << "its death clip ends it";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, EnemyTemplateTest,
    ::testing::Values(
        TemplateCase{"Enemies/ShotEnemy", "ShotEnemy", EnemyFightType::Range, EnemyType::Normal, 0},
        TemplateCase{"Enemies/FanShotEnemy", "ShotEnemy", EnemyFightType::Range, EnemyType::Normal, 0},
        TemplateCase{"Enemies/Chemicalman", "Chemicalman", EnemyFightType::Range, EnemyType::Normal, 0},
        TemplateCase{"Enemies/Chicken", "Chicken", EnemyFightType::Range, EnemyType::Normal, 0},
        TemplateCase{"Enemies/MeleeEnemy", "MeleeEnemy", EnemyFightType::Melee, EnemyType::Normal, 0},
        TemplateCase{"Enemies/TouchMeleeEnemy", "TouchMeleeEnemy", EnemyFightType::Melee, EnemyType::Normal,
                     0},
        TemplateCase{"Bosses/Boss1", "ShotEnemy", EnemyFightType::Range, EnemyType::Boss, 1},
        TemplateCase{"Bosses/Boss2", "MeleeEnemy", EnemyFightType::Melee, EnemyType::Boss, 2},
        TemplateCase{"Bosses/Boss3", "Chemicalman", EnemyFightType::Range, EnemyType::Boss, 3}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may not contain a slash, so "Bosses/Boss1" becomes "Boss1": find gives 6 and
        // the name is taken from 7. A name without a slash would stay whole, since npos + 1 wraps
        // to 0.
        return name.substr(name.find('/') + 1);
    });

}  // namespace
