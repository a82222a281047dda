// The shipped bosses in the shipped boss arenas: a boss that leaves part of its combo unused in a
// fight shows the player less than its designer made. Each boss is spawned where the enemy generator
// would put it, faces a hero who stands at the level start or strolls about as a player does, and
// every attack of its combo has to have been fired within the time a boss fight lasts.
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "generators/SpawnPattern.h"
#include "mechanics/AttackData.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/Attack_Base.h"
#include "mechanics/ComboAttacks.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "weapons/WeaponsArena.h"

namespace {

using Characters::Enemies::Enemy_Base;

// Where the session controller puts the hero when a level starts.
constexpr glm::vec3 kLevelStart{0.0f, 1.05f, -3.25f};
constexpr double kFightSeconds = 40;

enum class HeroMoves { Stands, Strolls };

// Where the hero is `t` seconds into the fight. Strolling, he walks at a player's pace to and fro
// across the south half of the arena and a little up and down, as someone keeping his distance does.
glm::vec3 HeroAt(HeroMoves moves, double t) {
    if (moves == HeroMoves::Stands)
        return kLevelStart;
    const float s = static_cast<float>(t);
    return {6.0f * std::sin(s * 0.45f), kLevelStart.y, 1.5f + 3.0f * std::sin(s * 0.3f)};
}

int BuildIndexOf(Platform::Engine& engine, const std::string& scene) {
    for (int i = 0; i < engine.SceneCountInBuild(); ++i)
        if (engine.Content().SceneName(i) == scene)
            return i;
    return -1;
}

struct Fight {
    std::vector<std::string> combo;            // names of the combo's attacks, in list order
    std::map<std::string, double> firstFired;  // name -> seconds into the fight
    int specials = 0;

    std::string Report() const {
        std::ostringstream out;
        for (const auto& name : combo) {
            out << name << ": ";
            const auto it = firstFired.find(name);
            if (it == firstFired.end())
                out << "never; ";
            else
                out << it->second << " s; ";
        }
        out << specials << " special attacks";
        return out.str();
    }
};

// One fight of `boss` in boss arena `scene`; the engine's random source is seeded with `seed`, so
// the spawn point and every random destination follow from it.
Fight RunFight(const std::string& boss, const std::string& scene, HeroMoves moves, std::uint64_t seed) {
    Fight fight;
    WeaponsTest::WeaponsArena arena;
    Platform::Engine& engine = arena.Engine();
    const int index = BuildIndexOf(engine, scene);
    EXPECT_GE(index, 0) << scene;
    if (index < 0 || !engine.LoadScene(index)) {
        ADD_FAILURE() << "cannot load " << scene;
        return fight;
    }
    engine.random().Seed(seed);

    const auto patterns = engine.FindObjectsOfType<Generators::SpawnPattern>();
    EXPECT_FALSE(patterns.empty()) << scene;
    if (patterns.empty())
        return fight;
    const auto points = patterns[seed % patterns.size()]->GetRandomSpawnPoints();
    EXPECT_FALSE(points.empty());
    if (points.empty())
        return fight;

    WeaponsTest::HeroBody& hero = arena.AddHero(HeroAt(moves, 0));
    hero.gameObject().SetTag("Player");
    Platform::GameObject* original = engine.Content().Template(boss);
    EXPECT_NE(original, nullptr) << boss;
    if (original == nullptr)
        return fight;
    Platform::GameObject& go = engine.Instantiate(*original, points.front(), glm::quat(1, 0, 0, 0));
    auto* enemy = go.GetComponent<Enemy_Base>();
    EXPECT_NE(enemy, nullptr);
    if (enemy == nullptr || enemy->AttackSystem() == nullptr)
        return fight;
    Mechanics::Attack::AttackSystem& attacks = *enemy->AttackSystem();
    Mechanics::Attack::ComboAttacks* combo = attacks.comboAttacks.Get();
    EXPECT_NE(combo, nullptr) << boss << " has a combo";
    if (combo == nullptr)
        return fight;

    const double start = engine.time().time;
    for (const auto& ref : combo->attacks) {
        Mechanics::Attack::Attack_Base* attack = ref.Get();
        EXPECT_NE(attack, nullptr) << boss << ": an empty combo entry";
        if (attack == nullptr)
            continue;
        const std::string name = attack->gameObject().Name();
        fight.combo.push_back(name);
        attack->OnFinishtAttack.Subscribe(
            [&fight, &engine, start, name](const Mechanics::Attack::AttackData*) {
                fight.firstFired.try_emplace(name, engine.time().time - start);
            });
    }
    if (Mechanics::Attack::Attack_Base* special = attacks.specialAttack.Get())
        special->OnFinishtAttack.Subscribe(
            [&fight](const Mechanics::Attack::AttackData*) { ++fight.specials; });

    while (engine.time().time - start < kFightSeconds) {
        hero.transform().SetPosition(HeroAt(moves, engine.time().time - start));
        engine.Step();
    }
    return fight;
}

class BossComboTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BossComboTest, FiresEveryAttackOfItsComboInAFight) {
    const std::string boss = GetParam();
    for (const char* scene : {"Boss1", "Boss2"})
        for (HeroMoves moves : {HeroMoves::Stands, HeroMoves::Strolls})
            for (std::uint64_t seed = 1; seed <= 4; ++seed) {
                SCOPED_TRACE(std::string(scene) +
                             (moves == HeroMoves::Stands ? ", hero stands" : ", hero strolls") + ", seed " +
                             std::to_string(seed));
                const Fight fight = RunFight(boss, scene, moves, seed);
                ASSERT_FALSE(fight.combo.empty());
                for (const auto& name : fight.combo)
                    EXPECT_TRUE(fight.firstFired.count(name) != 0)
                        << name << " never fired in " << kFightSeconds << " s: " << fight.Report();
            }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BossComboTest,
                         ::testing::Values("Bosses/Boss1", "Bosses/Boss2", "Bosses/Boss3"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(name.find('/') + 1);
                         });

}  // namespace
