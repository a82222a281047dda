// How the enemy generator fills a level: enemies on shuffled spawn points, a fresh pattern once one is
// used up, bosses by id or from a shuffled pool, the closest-enemy query with its marker, and the kill
// count that reports progress and wins the level once.
#include "generators/EnemyGenerator.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/enemies/DiskFollow.h"
#include "characters/enemies/Enemy_Base.h"
#include "flow/GamePlayManager.h"
#include "generators/LevelGenerateData.h"
#include "generators/SpawnPattern.h"
#include "mechanics/AI_MoveController.h"
#include "mechanics/HealthSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "support/GameWorld.h"
#include "ui/RuntimePanel.h"

namespace {

using Characters::Enemies::Enemy_Base;
using Characters::Enemies::EnemyFightType;
using Generators::EnemyGenerator;
using Generators::LevelGenerateData;
using Generators::SpawnPattern;
using Mechanics::Health::HealthSystem;

using PointSet = std::set<std::vector<float>>;

// Lets a point go into a std::set, since glm::vec3 has no ordering of its own. The coordinates
// compare exactly, so two points count as one only when x, y and z are all equal; the tests keep
// to whole numbers.
std::vector<float> Key(const glm::vec3& p) {
    return {p.x, p.y, p.z};
}

// An ordinary level row. The defaults (40 health, 7 coins, speed factor 1.5) are the values the
// first test expects to find on the spawned enemies, so change both together. The boss fields keep
// whatever LevelGenerateData starts with.
LevelGenerateData Row(int melee, int range, int health = 40, int coins = 7, float speed = 1.5f) {
    LevelGenerateData row;
    row.Key = "Level 3";
    row.Index = 3;
    row.CountMeleeEnemy = melee;
    row.CountRangeEnemy = range;
    row.EnemyHealth = health;
    row.CountDropCoins = coins;
    row.EnemySpeedMultipline = speed;
    return row;
}

// Asks for no melee or ranged enemies, so the boss is the only one such a row calls for.
// `bossIndex` is matched with the `id` given to Kind: 2 names the second boss, while 99 fits none
// and forces a draw from the pool.
LevelGenerateData BossRow(int bossIndex) {
    LevelGenerateData row = Row(0, 0);
    row.BossIndex = bossIndex;
    row.BossHealth = 900;
    row.BossSpeed = 0.75f;
    row.BossCountDropCoins = 250;
    return row;
}

// Enemy kinds and patterns made in code, so that the generator is tested apart from the shipped
// enemy templates. `engine` must be the current engine.
class Arena {
public:
    explicit Arena(Platform::Engine& engine) : engine(engine) {}

    // A template root (not in any scene) with health, movement and an enemy of `fightType`.
    Enemy_Base& Kind(const std::string& name, EnemyFightType fightType, int id = 0) {
        auto root = std::make_unique<Platform::GameObject>(engine, name);
        // One radian about the vertical axis. Against an unrotated copy the dot product checked
        // later would be cos(0.5), about 0.88, so a lost rotation shows.
        root->transform().SetRotation(glm::quat(glm::vec3(0, 1.0f, 0)));
        auto& health = root->AddComponent<HealthSystem>();
        auto& move = root->AddComponent<Mechanics::Move::AI_MoveController>();
        auto& enemy = root->AddComponent<Enemy_Base>();
        // The enemy reaches its health and movement through these pointers, so they are set before
        // the object is handed over as a template.
        enemy.healthSystem = &health;
        enemy.moveController = &move;
        enemy.fightType = fightType;
        enemy.id = id;
        // Moving the unique_ptr hands over ownership without moving the object, so the returned
        // reference still names the template's own component. The tests compare copies with it.
        engine.Content().AddTemplate(std::move(root));
        return enemy;
    }

    // A pattern object with `points` children named "Pos N" (plus one decoy that is not a point).
    SpawnPattern& Pattern(const std::vector<glm::vec3>& points) {
        Platform::GameObject& root = engine.CreateObject("Pattern");
        for (std::size_t i = 0; i < points.size(); ++i) {
            Platform::GameObject& marker = engine.CreateObject("Pos " + std::to_string(i), &root);
            marker.transform().SetPosition(points[i]);
        }
        // The decoy lies far from every point the tests use. If the pattern collected it, the
        // first test would meet a position outside its four, and the random-order test would count
        // six first points, not five.
        engine.CreateObject("Rock", &root).transform().SetPosition({99, 0, 99});
        // Added last: the pattern collects its points when it wakes, at once on a live object.
        return root.AddComponent<SpawnPattern>();
    }

    Platform::Engine& engine;
};

class EnemyGeneratorTest : public ::testing::Test {
protected:
    // `arena` only stores a reference to `engine`, so `engine` has to stay declared before it. The
    // scene is opened before the objects are created, and the two raw pointers refer to components
    // on objects that the engine made.
    EnemyGeneratorTest() : arena(engine) {
        engine.NewScene("Level");
        generator = &engine.CreateObject("EnemyGenerator").AddComponent<EnemyGenerator>();
        panel = &engine.CreateObject("RuntimePanel").AddComponent<RuntimePanel>();
        generator->runtimePanel = panel;
    }

    // A snapshot of raw pointers in spawn order. The generator's own list shrinks when an enemy
    // dies, and the snapshot does not, so indexes into it stay put across kills.
    std::vector<Enemy_Base*> Spawned() const {
        std::vector<Enemy_Base*> out;
        for (const auto& e : generator->SpawnedEnemies())
            out.push_back(e.Get());
        return out;
    }

    Platform::Engine engine;
    Arena arena;
    EnemyGenerator* generator = nullptr;
    RuntimePanel* panel = nullptr;
};

const std::vector<glm::vec3> FourPoints = {{-4, 0, 8}, {4, 0, 8}, {-4, 0, 16}, {4, 0, 16}};

// Five enemies on four points force a second draw. With a single pattern in the scene, that draw
// can only come from the same four points again.
TEST_F(EnemyGeneratorTest, FiveEnemiesOnAFourPointPatternTakeItsFourPointsThenOneOfAFreshDraw) {
    Enemy_Base& melee = arena.Kind("Melee", EnemyFightType::Melee);
    Enemy_Base& ranged = arena.Kind("Ranged", EnemyFightType::Range);
    // The ranged kind is listed first on purpose: the expected order, melee then ranged, must come
    // from the generator and not from this list.
    generator->enemies = {&ranged, &melee};
    arena.Pattern(FourPoints);
    const PointSet all = {Key(FourPoints[0]), Key(FourPoints[1]), Key(FourPoints[2]), Key(FourPoints[3])};

    generator->Spawn(Row(3, 2));

    const std::vector<Enemy_Base*> spawned = Spawned();
    // Fatal on a wrong count, because the loop below reads the enemies by index.
    ASSERT_EQ(spawned.size(), 5u);
    EXPECT_EQ(generator->StartLevelCountEnemies(), 5);
    // A set drops duplicates, so it can equal `all` only when the first four enemies stand on four
    // different points.
    PointSet firstFour;
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        SCOPED_TRACE(i);
        Enemy_Base& enemy = *spawned[i];
        EXPECT_EQ(enemy.fightType, i < 3 ? EnemyFightType::Melee : EnemyFightType::Range)
            << "all melee enemies first, then the ranged ones";
        EXPECT_NE(&enemy, &melee) << "a copy, not the template";
        EXPECT_EQ(enemy.Health()->MaxHealth(), 40);
        EXPECT_EQ(enemy.Health()->CurrentHealth(), 40);
        EXPECT_EQ(enemy.coinsToDrop, 7);
        // Compared with the template's own speed, which must stay unscaled: were the factor
        // written to the template, both sides would not differ by 1.5.
        EXPECT_FLOAT_EQ(enemy.moveController->GetMaxMoveSpeed(),
                        melee.moveController->GetMaxMoveSpeed() * 1.5f);
        EXPECT_GT(glm::dot(enemy.transform().Rotation(), melee.transform().Rotation()), 0.9999f)
            << "the template's rotation";
        const auto at = Key(enemy.transform().Position());
        EXPECT_TRUE(all.count(at)) << "only the pattern's markers are points";
        // The fifth enemy is left out, as it has to repeat one of the points already taken.
        if (i < 4)
            firstFour.insert(at);
    }
    EXPECT_EQ(firstFour, all) << "no two enemies share a point until the pattern is used up";
}

// Positions in the JSON are relative to the parent. "EnemyPos 1" ends up at 1 + 2 = 3 and "Pos
// under a rock" at 1 + 9 + 3 = 13. The rock is no point itself, yet its children are searched;
// below an inactive object nothing counts, even an active child. The name may hold "Pos "
// anywhere, and case matters.
TEST_F(EnemyGeneratorTest, APatternCopiedFromContentTakesItsActivePosMarkersInHierarchyOrder) {
    engine.Content().AddFile("templates/Test/Pattern.json", R"({
        "name": "Pattern Pos 0", "position": [1, 0, 1],
        "components": [{"type": "SpawnPattern"}],
        "children": [
            {"name": "EnemyPos 1", "position": [2, 0, 2]},
            {"name": "Rock", "position": [9, 0, 9],
             "children": [{"name": "Pos under a rock", "position": [3, 0, 3]}]},
            {"name": "Pos hidden", "active": false, "position": [8, 0, 8],
             "children": [{"name": "Pos below the hidden", "position": [7, 0, 7]}]},
            {"name": "lower pos", "position": [6, 0, 6]}
        ]})");
    Platform::GameObject* original = engine.Content().Template("Test/Pattern");
    ASSERT_NE(original, nullptr);
    auto* pattern = engine.Instantiate(*original).GetComponent<SpawnPattern>();
    ASSERT_NE(pattern, nullptr);
    std::vector<std::vector<float>> points;
    for (const glm::vec3& p : pattern->AllSpawnPoints())
        points.push_back(Key(p));
    EXPECT_EQ(points, (std::vector<std::vector<float>>{{1, 0, 1}, {3, 0, 3}, {13, 0, 13}}))
        << "world positions of the pattern itself, then its markers depth first; inactive ones and \"pos\" "
           "are not points";
}

// With both patterns equally likely and their points evenly shuffled, each of the four points
// comes first in one draw out of eight. Missing one in all 200 rounds then has a chance of about
// 2.5e-12, so a failure means a biased draw and not bad luck.
TEST_F(EnemyGeneratorTest, SpawnPointsComeInEveryOrderAndPatternsAreDrawnAtRandom) {
    Enemy_Base& melee = arena.Kind("Melee", EnemyFightType::Melee);
    generator->enemies = {&melee};
    arena.Pattern(FourPoints);
    arena.Pattern({{0, 0, 20}});
    PointSet firsts;
    for (int i = 0; i < 200; ++i) {
        // Clears the enemy of the round before; otherwise the list would grow and the size check
        // of 1 would fail from the second round on.
        generator->ResetGenerator();
        generator->Spawn(Row(1, 0));
        ASSERT_EQ(generator->SpawnedEnemies().size(), 1u);
        firsts.insert(Key(generator->SpawnedEnemies()[0]->transform().Position()));
    }
    EXPECT_EQ(firsts.size(), 5u) << "each point of either pattern comes first at some draw";
}

TEST_F(EnemyGeneratorTest, MissingKindsOrPointsSpawnNothingOfThatCountAndNeverWinTheLevel) {
    Enemy_Base& melee = arena.Kind("Melee", EnemyFightType::Melee);
    generator->enemies = {&melee};
    // Has to run before a pattern exists. The second call uses the same generator, so a pattern
    // added after a failed spawn must still be found.
    generator->Spawn(Row(2, 0));
    EXPECT_TRUE(generator->SpawnedEnemies().empty()) << "no pattern in the scene";

    arena.Pattern(FourPoints);
    // Three ranged enemies are asked for, but only the two melee ones can be made. The level's
    // total must be 2 and not 5, since a total of 5 could not be reached by killing two.
    generator->Spawn(Row(2, 3));
    EXPECT_EQ(generator->SpawnedEnemies().size(), 2u) << "the melee enemies spawn; no ranged kind is set";
    EXPECT_EQ(generator->StartLevelCountEnemies(), 2);
}

TEST_F(EnemyGeneratorTest, ARowWithoutHealthSpawnsLivingEnemiesSoTheLevelIsNotWonBeforeItStarts) {
    Enemy_Base& melee = arena.Kind("Melee", EnemyFightType::Melee);
    generator->enemies = {&melee};
    arena.Pattern(FourPoints);
    // A row health of 0 is raised to 1. An enemy spawned at 0 would have nothing left to lose, so
    // the test also checks that no kill has been counted yet.
    generator->Spawn(Row(3, 0, /*health*/ 0));
    ASSERT_EQ(generator->SpawnedEnemies().size(), 3u);
    EXPECT_EQ(generator->CountKillEnemy(), 0);
    for (Enemy_Base* enemy : Spawned())
        EXPECT_EQ(enemy->Health()->CurrentHealth(), 1);
}

// Three draws empty a pool of three, so each round starts on a refill and must hold ids 1, 2 and 3
// in some order. Three bosses have six orders; even draws would stay within three of them over 40
// rounds with a chance of roughly 2 in 100 billion.
TEST_F(EnemyGeneratorTest, BossesWithoutAMatchingIdComeFromTheShuffledPoolEachOnceBeforeItRefills) {
    std::vector<Enemy_Base*> kinds = {&arena.Kind("Boss1", EnemyFightType::Melee, 1),
                                      &arena.Kind("Boss2", EnemyFightType::Melee, 2),
                                      &arena.Kind("Boss3", EnemyFightType::Range, 3)};
    generator->bosses = {kinds[0], kinds[1], kinds[2]};
    arena.Pattern(FourPoints);

    std::set<std::vector<int>> orders;
    for (int round = 0; round < 40; ++round) {
        std::vector<int> order;
        for (int i = 0; i < 3; ++i) {
            // Removes the boss of the last draw but must leave the pool as it is. A pool refilled
            // here could give the same boss twice in a round.
            generator->ResetGenerator();
            generator->BossSpawn(BossRow(99));
            ASSERT_EQ(generator->SpawnedEnemies().size(), 1u);
            Enemy_Base& boss = *generator->SpawnedEnemies()[0];
            order.push_back(boss.id);
            EXPECT_EQ(boss.Health()->MaxHealth(), 900);
            EXPECT_EQ(boss.coinsToDrop, 250);
        }
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3})) << "every boss once per round";
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 3u) << "the pool is shuffled anew at every refill";

    generator->BossSpawn(BossRow(99));  // a fresh pool, one boss taken
    // The rounds above used up the pool exactly, so the draw just made refilled it to three and
    // took one, which leaves two.
    const std::size_t poolBefore = generator->PoolBosses().size();
    ASSERT_EQ(poolBefore, 2u);
    generator->ResetGenerator();
    // Index 2 is the id of a real kind, so that boss is taken directly. The pool must still hold
    // two, whether or not boss 2 is among them.
    generator->BossSpawn(BossRow(2));
    ASSERT_EQ(generator->SpawnedEnemies().size(), 1u);
    EXPECT_EQ(generator->SpawnedEnemies()[0]->id, 2);
    EXPECT_EQ(generator->PoolBosses().size(), poolBefore) << "a named boss leaves the pool alone";
}

TEST_F(EnemyGeneratorTest, TheClosestLiveEnemyIsMarkedTheEarlierWinsATieAndGoneOnesAreSkipped) {
    auto markerTemplate = std::make_unique<Platform::GameObject>(engine, "TargetDisk");
    markerTemplate->AddComponent<DiskFollow>();
    // The raw pointer is taken before the move in the next line; afterwards `markerTemplate` is
    // null.
    generator->targetMarker = markerTemplate.get();
    engine.Content().AddTemplate(std::move(markerTemplate));

    Enemy_Base& melee = arena.Kind("Melee", EnemyFightType::Melee);
    generator->enemies = {&melee};
    // Seen from the origin the distances are 3, 3 and 6: a tie for the nearest place and one clear
    // last.
    arena.Pattern({{3, 0, 0}, {0, 0, 3}, {-6, 0, 0}});
    generator->Spawn(Row(3, 0));
    std::vector<Enemy_Base*> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 3u);
    // Spawn points are shuffled, so enemies are looked up by where they stand. Three enemies on a
    // pattern of three points take each point once, so each lookup below has a match.
    auto at = [&](const glm::vec3& p) {
        return *std::find_if(spawned.begin(), spawned.end(), [&](Enemy_Base* e) {
            return glm::distance(e->transform().Position(), p) < 1e-4f;
        });
    };
    Enemy_Base* right = at({3, 0, 0});
    Enemy_Base* ahead = at({0, 0, 3});
    Enemy_Base* left = at({-6, 0, 0});
    Enemy_Base* earlierOfTheTwo = right;
    // Walks the enemies in spawn order and stops at the first of the tied pair; which one that is
    // changes from run to run.
    for (Enemy_Base* e : spawned) {
        if (e == right || e == ahead) {
            earlierOfTheTwo = e;
            break;
        }
    }

    EXPECT_EQ(generator->GetClosestEnemy({0, 0, 0}), earlierOfTheTwo) << "equal distances: spawn order";
    DiskFollow* disk = generator->CurrentDisk();
    ASSERT_NE(disk, nullptr);
    EXPECT_TRUE(disk->gameObject().ActiveSelf());
    EXPECT_EQ(disk->Target(), &earlierOfTheTwo->gameObject());

    Enemy_Base* other = earlierOfTheTwo == right ? ahead : right;
    // The enemy is removed without losing its health, so no death is reported and its entry stays
    // in the list. `earlierOfTheTwo` must not be dereferenced from here on.
    engine.Destroy(earlierOfTheTwo->gameObject());
    engine.Step();
    EXPECT_EQ(generator->GetClosestEnemy({0, 0, 0}), other)
        << "destroyed without dying: still listed, skipped";
    EXPECT_EQ(generator->SpawnedEnemies().size(), 3u);

    other->gameObject().SetActive(false);
    EXPECT_EQ(generator->GetClosestEnemy({0, 0, 0}), left) << "an inactive enemy is skipped";
    // The enemy on the left was found a line earlier, so it is the distance alone that rules it
    // out here.
    EXPECT_EQ(generator->GetClosestEnemy({0, 0, 400000}), nullptr) << "beyond about 316,000 units";
    EXPECT_FALSE(disk->gameObject().ActiveSelf()) << "no enemy, no marker";
    EXPECT_EQ(generator->CurrentDisk(), disk) << "one marker, made once";
}

// Two ways to miscount: a death from an enemy outside the generator's list, and a second death
// event from one already counted.
TEST_F(EnemyGeneratorTest, ADeathTheGeneratorDidNotSpawnOrHearsTwiceCountsOnce) {
    Enemy_Base& melee = arena.Kind("Melee", EnemyFightType::Melee);
    generator->enemies = {&melee};
    arena.Pattern(FourPoints);
    generator->Spawn(Row(2, 0));

    Platform::GameObject& placed = engine.CreateObject("Placed by the designer");
    auto& placedHealth = placed.AddComponent<HealthSystem>();
    placed.AddComponent<Enemy_Base>();
    placedHealth.Damage(1000);
    EXPECT_EQ(generator->CountKillEnemy(), 0);

    // The reference is kept across both blows. Once the first kill shortens the list, asking for
    // entry 0 again would hit the other enemy.
    HealthSystem& first = *Spawned()[0]->Health();
    first.Damage(1000);
    first.Damage(1000);  // health stays at 0 and raises OnDead again
    EXPECT_EQ(generator->CountKillEnemy(), 1);
    EXPECT_EQ(generator->SpawnedEnemies().size(), 1u);
    // One of the two spawned enemies is dead: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(panel->ProgressValue(), 0.5f);
}

// The whole game around the generator: the session controller hears the win.
TEST(EnemyGeneratorWinTest, ThreeOfEightDeathsShow0375AndTheEighthWinsTheLevelExactlyOnce) {
    GameTest::GameWorld world;
    // The boot comes first, since the generator used below is the instance found once the main
    // scene is up.
    world.BootToMainScene();
    EnemyGenerator* generator = EnemyGenerator::Instance();
    ASSERT_NE(generator, nullptr);
    Arena arena(world.Engine());
    Enemy_Base& melee = arena.Kind("Melee", EnemyFightType::Melee);
    Enemy_Base& ranged = arena.Kind("Ranged", EnemyFightType::Range);
    generator->enemies = {&melee, &ranged};
    arena.Pattern(FourPoints);
    auto& panel = world.Engine().CreateObject("HUD").AddComponent<RuntimePanel>();
    generator->runtimePanel = &panel;

    generator->Spawn(Row(5, 3));
    ASSERT_EQ(generator->SpawnedEnemies().size(), 8u);
    // Collected before any blow falls. Dead enemies leave the generator's list, so indexes 0 to 7
    // stay valid only in this copy.
    std::vector<HealthSystem*> healths;
    for (const auto& e : generator->SpawnedEnemies())
        healths.push_back(e->Health());

    // Both counters read the timeline afresh at each call, so they can be asked before and after
    // the win. The analytics line is matched by its beginning only.
    auto wins = [&] { return std::count(world.timeline.begin(), world.timeline.end(), "Win"); };
    auto completes = [&] {
        return std::count_if(world.timeline.begin(), world.timeline.end(), [](const std::string& line) {
            return line.starts_with("analytics lvl_complite");
        });
    };
    // Three of eight dead gives 3 / 8 = 0.375. The next loop adds four more, which makes seven and
    // leaves the level one kill short.
    for (std::size_t i = 0; i < 3; ++i)
        healths[i]->Damage(1000);
    EXPECT_FLOAT_EQ(panel.ProgressValue(), 0.375f);
    for (std::size_t i = 3; i < 7; ++i)
        healths[i]->Damage(1000);
    EXPECT_EQ(completes(), 0) << "seven of eight: not won";
    // Read before the last blow, as the win moves the game on to the next level.
    const int levelBefore = world.Game().GetCurrLevel();

    healths[7]->Damage(1000);
    // A second death event from the same enemy, arriving after the win has reset the counts. It
    // must not start another win.
    healths[7]->Damage(1000);
    EXPECT_FLOAT_EQ(panel.ProgressValue(), 1.0f);
    EXPECT_EQ(completes(), 1) << "the level-complete event goes out at once";
    EXPECT_EQ(generator->SpawnedEnemies().size(), 0u);
    EXPECT_EQ(generator->CountKillEnemy(), 0) << "reset after the win";
    EXPECT_EQ(generator->StartLevelCountEnemies(), 0);
    // The analytics event is checked at once, but "Win" and the new level number only after 1.2
    // seconds of game time. The wait also gives a second win the time to show up.
    world.RunSeconds(1.2);
    EXPECT_EQ(wins(), 1);
    EXPECT_EQ(world.Game().GetCurrLevel(), levelBefore + 1);
}

}  // namespace
