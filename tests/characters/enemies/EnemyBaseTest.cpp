// The enemy root in the headless game: an enemy assembled from its parts the way a template is,
// with the rig's animator, hit by hand and stepped frame by frame. What it does is read back from its
// parts, the level statistics and a timeline of its reactions.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/enemies/Effect_Base.h"
#include "characters/enemies/EnemyAnimationTestRig.h"
#include "characters/enemies/EnemyAnimatorController.h"
#include "characters/enemies/EnemyEffectsManager.h"
#include "characters/enemies/Enemy_Base.h"
#include "characters/enemies/FlashMeshRendererEffect.h"
#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "generators/EnemyGenerator.h"
#include "generators/kill_rewards/EnemyGenerator.h"
#include "mechanics/AI_MoveController.h"
#include "mechanics/AttackData.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/DefenceSystem.h"
#include "mechanics/HealthSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "support/GameWorld.h"
#include "ui/HealthBar.h"

namespace {

using Characters::Enemies::Enemy_Base;
using Characters::Enemies::EnemyState;
using Strings = std::vector<std::string>;

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// What the enemies of a test did, in order; outlives the enemies.
Strings timeline;

// An enemy type that only writes down which of the base's reactions reached it, then lets the base
// react as it would.
class RecordingEnemy : public Enemy_Base {
    GA_COMPONENT(RecordingEnemy, Enemy_Base)
public:
    // A reference to the one shared list, so what an enemy wrote stays readable after it is
    // destroyed, and two enemies alive at once write into the same sequence.
    Strings& log = timeline;

protected:
    void MoveController_OnReachedEndOfPath() override { log.push_back("reached end of path"); }
    void MoveController_OnMove() override { log.push_back("move"); }
    void AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base*) override {
        log.push_back("attack ready");
    }
    void HealthSystem_OnCurrentHealthChanged(int currentHealth) override {
        // The base goes first, because the entry reads the bar after the base has updated it. A
        // hit of 10 on 30 health gives "health 20, bar shows 20"; read the other way round, the
        // entry would still show the old 30.
        Enemy_Base::HealthSystem_OnCurrentHealthChanged(currentHealth);
        log.push_back("health " + std::to_string(currentHealth) + ", bar shows " +
                      std::to_string(static_cast<int>(healthBar->ShownHealth())));
    }
    void HealthSystem_OnDead() override {
        // The entry is made before the base reacts, so it captures what earlier listeners left
        // behind: whether the level's generator has already dropped this enemy from its list, and
        // whether the flash has begun. In the killing-hit test both answers are expected to be no.
        const auto& listed = Generators::EnemyGenerator::Instance()->SpawnedEnemies();
        const bool stillListed = std::find(listed.begin(), listed.end(), this) != listed.end();
        log.push_back(std::string("dead: still listed ") + YesNo(stillListed) + ", flashing " +
                      YesNo(EffectsManager()->flashMeshRendererEffect->IsPlaying()));
        Enemy_Base::HealthSystem_OnDead();
    }
};
GA_REGISTER_COMPONENT(RecordingEnemy)

constexpr int Health = 30;
// Differs from Enemy_Base::defaultCoinsToDrop, so a credit of exactly 7 shows that the enemy's own
// value was paid and not the default.
constexpr int Coins = 7;

// Each test gets a booted main scene of its own, but the timeline is global, so SetUp clears it
// first. Enemies are made by the tests themselves and start only when a frame is run, which leaves
// room to change their parts beforehand. Counts in the level statistics are compared as
// differences from a value read before the hit.
class EnemyBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        timeline.clear();
        world.BootToMainScene();
        EnemyTest::AddAnimatorAsset(engine());
        // Two classes share this short name. The unqualified EnemyGenerator made here is the one
        // that pays for kills; Generators::EnemyGenerator, used in MakeEnemy, keeps the level's
        // list of spawned enemies.
        rewards = &engine().CreateObject("KillRewards").AddComponent<EnemyGenerator>();
    }

    Platform::Engine& engine() { return world.Engine(); }

    /// An enemy with every part; `named` names them in its fields as templates do, else they are
    /// left for the enemy to find on its object. Listed by the level's generator, not yet started.
    RecordingEnemy& MakeEnemy(bool named = true) {
        using EnemyTest::Ref;
        nlohmann::json fields = {{"coinsToDrop", Coins}};
        // With named false only coinsToDrop is set, so the part fields stay empty until the enemy
        // looks for the parts itself. The ids used here must match the "id" entries in the object
        // below, or the reference has nothing to point at.
        if (named) {
            fields["healthSystem"] = Ref("enemy", "HealthSystem");
            fields["defenceSystem"] = Ref("enemy", "DefenceSystem");
            fields["attackSystem"] = Ref("enemy", "AttackSystem");
            fields["moveController"] = Ref("enemy", "AI_MoveController");
            fields["animatorController"] = Ref("enemy", "EnemyAnimatorController");
            fields["effectsManager"] = Ref("enemy", "EnemyEffectsManager");
            fields["healthBar"] = Ref("bar", "HealthBar");
        }
        // Defence and the ignore window are both 0, so by default each hit costs its full damage;
        // tests that need otherwise set them after the start. The bar's object begins inactive,
        // which makes its being active later proof that the enemy switched it on. The rig's model
        // brings the Animator and event sender that the animator controller refers to.
        const nlohmann::json object = {
            {"name", "Enemy"},
            {"id", "enemy"},
            {"tag", "Enemy"},
            {"position", {3, 0, 3}},
            {"components",
             {{{"type", "CapsuleCollider"}},
              {{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
              {{"type", "HealthSystem"}, {"fields", {{"currentHealth", Health}, {"maxHealth", Health}}}},
              {{"type", "DefenceSystem"}, {"fields", {{"defence", 0}, {"delayIgnoreDamage", 0}}}},
              {{"type", "AttackSystem"}},
              {{"type", "AI_MoveController"}},
              {{"type", "EnemyAnimatorController"},
               {"fields",
                {{"animator", Ref("model", "Animator")},
                 {"animationsEventSender",
                  Ref("model", "Characters.Enemies.Animations.EnemyAnimationsEventSender")}}}},
              {{"type", "FlashMeshRendererEffect"},
               {"fields", {{"meshesRenderers", {Ref("body", "MeshRenderer")}}, {"flashBrightness", 3}}}},
              {{"type", "EnemyEffectsManager"},
               {"fields",
                {{"deadEffect", Ref("deadEffect", "Effect_Base")},
                 {"flashMeshRendererEffect", Ref("enemy", "FlashMeshRendererEffect")}}}},
              {{"type", "RecordingEnemy"}, {"fields", fields}}}},
            {"children",
             {EnemyTest::Model(),
              {{"name", "Body"}, {"id", "body"}, {"components", {{{"type", "MeshRenderer"}}}}},
              {{"name", "Bar"}, {"id", "bar"}, {"active", false}, {"components", {{{"type", "HealthBar"}}}}},
              {{"name", "DeadEffect"},
               {"id", "deadEffect"},
               {"components",
                {{{"type", "ParticleEffect"}, {"fields", {{"playOnAwake", false}, {"duration", 2}}}},
                 {{"type", "Effect_Base"},
                  {"fields", {{"effect", Ref("deadEffect", "ParticleEffect")}}}}}}}}}};
        auto* enemy = EnemyTest::Build(engine(), object).GetComponent<RecordingEnemy>();
        // Listing it by hand takes the place of a spawn by the generator. Without it, the "still
        // listed no" in the killing-hit test would hold trivially, whatever the generator did on
        // the death.
        Generators::EnemyGenerator::Instance()->AddSpawnedEnemy(*enemy);
        return *enemy;
    }

    // Goes straight to TakeDamage, with no collider or bullet involved, so the reactions that are
    // raised directly have run by the time this returns and tests can check them without stepping
    // a frame.
    static void Hit(Enemy_Base& enemy, int damage) {
        Mechanics::Attack::AttackData hit;
        hit.SetDamage(damage);
        enemy.TakeDamage(hit);
    }
    // Reads the first MeshRenderer found in the enemy's hierarchy, which has to be the one on
    // "Body" that the flash effect drives. A renderer found earlier would be read in its place,
    // and the glow tests would no longer see the flash.
    static float Glow(const Enemy_Base& enemy) {
        return enemy.gameObject().GetComponentInChildren<Platform::MeshRenderer>()->GetFloat(
            Platform::MeshRenderer::GlowProperty);
    }
    static GameData::LevelSessionData& Statistics() {
        return GameDataManager::GetGameSessionData().LevelSessionData();
    }

    GameTest::GameWorld world;
    EnemyGenerator* rewards = nullptr;
};

TEST_F(EnemyBaseTest, StartWiresThePartsWhetherNamedOrFoundOnTheObject) {
    // The enemy of the first pass stays in the world during the second, and both write to the
    // timeline. The exact comparison below therefore also relies on the one frame adding no entry
    // from either of them.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "parts named in its fields" : "parts left for the enemy to find");
        timeline.clear();
        RecordingEnemy& enemy = MakeEnemy(named);
        engine().RunFrames(1);
        ASSERT_TRUE(enemy.HasStarted());
        ASSERT_NE(enemy.HealthSystem(), nullptr);
        ASSERT_NE(enemy.AttackSystem(), nullptr);
        ASSERT_NE(enemy.DefenceSystem(), nullptr);
        ASSERT_NE(enemy.MoveController(), nullptr);
        ASSERT_NE(enemy.AnimatorController(), nullptr);
        ASSERT_NE(enemy.EffectsManager(), nullptr);
        ASSERT_TRUE(enemy.healthBar);

        HealthBar& bar = *enemy.healthBar;
        EXPECT_TRUE(bar.gameObject().ActiveSelf()) << "the bar is switched on";
        EXPECT_FLOAT_EQ(bar.TotalHealth(), Health);
        EXPECT_FLOAT_EQ(bar.ShownHealth(), Health) << "and shows full health";

        enemy.AttackSystem()->StartAttack();
        Mechanics::Move::AI_MoveController& move = *enemy.MoveController();
        move.OnReachedEndOfPath.Raise();
        move.OnMove.Raise();
        Hit(enemy, 10);
        EXPECT_EQ(enemy.log,
                  Strings({"attack ready", "reached end of path", "move", "health 20, bar shows 20"}));

        move.maxMoveSpeed = 4;
        move.nowMoveSpeed = 1;
        // The speed passed on is nowMoveSpeed over maxMoveSpeed: 1 / 4 = 0.25.
        move.OnUpdateMoveSpeed.Raise();
        EXPECT_FLOAT_EQ(enemy.AnimatorController()->Animator()->GetFloat("MoveSpeed"), 0.25f)
            << "the animator follows the normalised speed";
    }
}

TEST_F(EnemyBaseTest, AHitFlashesTheBodyUpToItsBrightnessAndBackEvenWhenTheDefenceTakesItAll) {
    struct Case {
        const char* what;
        int damage;
        int defence;
        int healthAfter;
    };
    // Damage 10 against defence 0 leaves 30 - 10 = 20 health. Damage 5 against defence 100 is held
    // at 0 and not turned into healing, so health stays 30.
    for (const Case& c :
         {Case{"a hit that hurts", 10, 0, Health - 10}, Case{"a hit reduced to 0", 5, 100, Health}}) {
        SCOPED_TRACE(c.what);
        RecordingEnemy& enemy = MakeEnemy();
        engine().RunFrames(1);
        EXPECT_FLOAT_EQ(Glow(enemy), 0);
        enemy.DefenceSystem()->defence = c.defence;
        Hit(enemy, c.damage);
        EXPECT_EQ(enemy.HealthSystem()->CurrentHealth(), c.healthAfter);

        float peak = 0;
        // The glow is sampled after each frame because its peak is passed within the flash. The
        // limit of 30 frames keeps a flash that never ends from hanging the test; the check after
        // the loop then fails instead.
        for (int frame = 0; frame < 30 && enemy.EffectsManager()->flashMeshRendererEffect->IsPlaying();
             ++frame) {
            engine().RunFrames(1);
            peak = std::max(peak, Glow(enemy));
        }
        EXPECT_FALSE(enemy.EffectsManager()->flashMeshRendererEffect->IsPlaying()) << "the flash ends";
        EXPECT_NEAR(peak, 3.0f, 0.01f) << "at 60 units per second the glow reaches the brightness of 3";
        EXPECT_FLOAT_EQ(Glow(enemy), 0) << "and the body is back to its own colour";
        engine().Destroy(enemy.gameObject());
    }
}

TEST_F(EnemyBaseTest, AHitInsideTheDefenceWindowCostsNothingButIsStillFeltAndFlashes) {
    struct Case {
        const char* what;
        int framesBetween;  // frames run between the two hits, all inside the window
    };
    for (const Case& c : {Case{"two hits in one frame", 0}, Case{"the second three frames later", 3}}) {
        SCOPED_TRACE(c.what);
        RecordingEnemy& enemy = MakeEnemy();
        engine().RunFrames(1);
        enemy.DefenceSystem()->delayIgnoreDamage = 0.5f;
        enemy.HealthSystem()->Init(100, 100);
        auto& flash = *enemy.EffectsManager()->flashMeshRendererEffect;
        enemy.HealthSystem()->OnDamage.Subscribe([&] {
            // Heard after the enemy's own reaction, so a flash (re)started by this hit shows here.
            timeline.push_back(std::string("damage: flashing ") + YesNo(flash.IsPlaying()) + " from glow " +
                               std::to_string(static_cast<int>(Glow(enemy))));
        });
        timeline.clear();

        Hit(enemy, 10);
        engine().RunFrames(c.framesBetween);
        const float glowBeforeSecondHit = Glow(enemy);
        Hit(enemy, 10);

        EXPECT_TRUE(enemy.DefenceSystem()->PreviouseDamageData()->IsIgnoreDamage);
        EXPECT_EQ(enemy.HealthSystem()->CurrentHealth(), 90) << "only the first hit costs health";
        // The ignored hit repeats the full pair of entries: the health event is raised with 90
        // unchanged, and the damage event follows. Its glow of 0 shows that the flash was set back
        // within the hit, before this listener was called.
        EXPECT_EQ(timeline, Strings({"health 90, bar shows 90", "damage: flashing yes from glow 0",
                                     "health 90, bar shows 90", "damage: flashing yes from glow 0"}));
        if (c.framesBetween > 0) {
            EXPECT_GT(glowBeforeSecondHit, 1.5f) << "the second hit starts the flash over from no glow";
        }
        float peak = 0;
        for (int frame = 0; frame < 30 && flash.IsPlaying(); ++frame) {
            engine().RunFrames(1);
            peak = std::max(peak, Glow(enemy));
        }
        EXPECT_NEAR(peak, 3.0f, 0.01f) << "and plays it to its full brightness";
        engine().Destroy(enemy.gameObject());
        // Destroy only marks the object; the extra frame carries the removal out before the next
        // case builds its enemy.
        engine().RunFrames(1);
    }
}

TEST_F(EnemyBaseTest, AFlashRestartedMidwayBeginsAgainFromNoGlow) {
    RecordingEnemy& enemy = MakeEnemy();
    engine().RunFrames(1);
    auto& flash = *enemy.EffectsManager()->flashMeshRendererEffect;
    flash.Play();
    engine().RunFrames(3);
    // Without this precondition a flash that never rose would pass. No frame runs between the
    // second Play and the final read, so Play itself has to reset the glow.
    ASSERT_GT(Glow(enemy), 1.5f);
    flash.Play();
    EXPECT_FLOAT_EQ(Glow(enemy), 0);
}

TEST_F(EnemyBaseTest, AKillingHitRunsTheReactionsInOrderAndTheGeneratorHearsTheDeathFirst) {
    RecordingEnemy& enemy = MakeEnemy();
    engine().RunFrames(1);
    Mechanics::Health::HealthSystem& health = *enemy.HealthSystem();
    // Subscribed after the first frame, so the enemy's own listeners, added at its start, are
    // called before this one. That is why the entry can expect the flash to be running already,
    // while the death entry just before it expects none.
    health.OnDamage.Subscribe([&] {
        timeline.push_back(std::string("damage: flashing ") +
                           YesNo(enemy.EffectsManager()->flashMeshRendererEffect->IsPlaying()));
    });
    const int creditedBefore = Statistics().CountGetCoins();
    Platform::ParticleEffect& burst = *enemy.EffectsManager()->deadEffect->effect;
    enemy.OnDead.Subscribe([&] {
        timeline.push_back(std::string("OnDead: credited ") +
                           YesNo(Statistics().CountGetCoins() == creditedBefore + Coins) + ", burst " +
                           YesNo(burst.IsPlaying()) + ", burst detached " +
                           YesNo(burst.transform().Parent() == nullptr) + ", still here " +
                           YesNo(!enemy.gameObject().IsBeingDestroyed()));
    });

    Hit(enemy, Health);
    EXPECT_EQ(enemy.NowState(), EnemyState::Dead);
    // Three entries come from the hit itself; the fourth, OnDead, waits for the death clip, so
    // frames are run until it arrives or 120 have passed.
    ASSERT_TRUE(engine().RunUntil([&] { return timeline.size() == 4; }, 120));
    EXPECT_EQ(timeline,
              Strings({"health 0, bar shows 0", "dead: still listed no, flashing no", "damage: flashing yes",
                       "OnDead: credited yes, burst yes, burst detached yes, still here yes"}));
}

TEST_F(EnemyBaseTest, ADeathPaysTheEnemysCoinsOnceAndRemovesItWhenTheDeathAnimationEnds) {
    struct Case {
        const char* what;
        int extraDestroys;     // Destroy calls after the killing hit, in the same frame
        bool waitsForTheClip;  // the payout waits for the end of the death clip
    };
    // The killing hit already makes the first request to remove the enemy, so extraDestroys = 1 is
    // the second one, and it ends the wait for the clip. A third must add no further payment.
    for (const Case& c :
         {Case{"the death clip runs out", 0, true}, Case{"a second Destroy breaks it off", 1, false},
          Case{"Destroy asked three times", 2, false}}) {
        SCOPED_TRACE(c.what);
        RecordingEnemy& enemy = MakeEnemy();
        enemy.SetCountCoinsDrop(Coins);  // as the generator does; not the editor's 100
        engine().RunFrames(1);
        const Platform::Ref<Platform::GameObject> object = &enemy.gameObject();
        int deadEvents = 0;
        enemy.OnDead.Subscribe([&] { ++deadEvents; });
        const int kills = Statistics().CountMonsterDestroyed();
        const int credited = Statistics().CountGetCoins();

        Hit(enemy, Health);
        for (int i = 0; i < c.extraDestroys; ++i)
            enemy.Destroy();
        if (c.waitsForTheClip) {
            engine().RunFrames(10);
            ASSERT_TRUE(object) << "the enemy stays for its death animation";
            EXPECT_EQ(Statistics().CountMonsterDestroyed(), kills) << "nothing is paid before it ends";
            EXPECT_EQ(deadEvents, 0);
        }
        ASSERT_TRUE(engine().RunUntil([&] { return !object; }, 120)) << "the enemy is removed";
        engine().RunFrames(60);
        EXPECT_EQ(Statistics().CountMonsterDestroyed(), kills + 1) << "one kill";
        EXPECT_EQ(Statistics().CountGetCoins(), credited + Coins) << "worth its coins, once";
        EXPECT_EQ(deadEvents, 1);
    }
}

TEST_F(EnemyBaseTest, ADyingEnemyNoLongerMovesAttacksOrTakesHitsAndHidesItsBar) {
    RecordingEnemy& enemy = MakeEnemy();
    engine().RunFrames(1);
    Hit(enemy, Health);
    // All of this is read straight after the hit, with no frame in between, so the shutdown has to
    // be complete before TakeDamage returns.
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_FALSE(enemy.Enabled());
    EXPECT_FALSE(enemy.GetComponent<Platform::Collider>()->Enabled()) << "no further hits arrive";
    EXPECT_TRUE(enemy.GetComponent<Platform::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(enemy.MoveController()->Enabled());
    EXPECT_FALSE(enemy.AttackSystem()->IsWork());
    EXPECT_FALSE(enemy.healthBar->gameObject().ActiveSelf());
    EXPECT_TRUE(enemy.AnimatorController()->Animator()->GetBool("IsDead"));
}

TEST_F(EnemyBaseTest, AnEnemyWithoutAnAnimatorOrKillRewardsStillLeavesTheLevel) {
    struct Case {
        const char* what;
        bool animator;
        bool rewards;
        int credited;
    };
    // The order matters: the second case destroys the reward generator, which SetUp makes once per
    // test, so a paid case placed after it would find nobody to pay.
    for (const Case& c : {Case{"no animator: removed at once, still paid", false, true, Coins},
                          Case{"no kill rewards: removed after its clip, unpaid", true, false, 0}}) {
        SCOPED_TRACE(c.what);
        if (!c.rewards && rewards != nullptr) {
            engine().Destroy(rewards->gameObject());
            rewards = nullptr;
        }
        RecordingEnemy& enemy = MakeEnemy();
        // Removed before the enemy's first frame, so it starts without a controller and has no
        // death clip to wait for. That is why the object is already being destroyed when Hit
        // returns, while in the other case it is not.
        if (!c.animator)
            engine().Destroy(*enemy.AnimatorController());
        engine().RunFrames(1);
        const Platform::Ref<Platform::GameObject> object = &enemy.gameObject();
        const int credited = Statistics().CountGetCoins();
        Hit(enemy, Health);
        EXPECT_EQ(object->IsBeingDestroyed(), !c.animator);
        ASSERT_TRUE(engine().RunUntil([&] { return !object; }, 120));
        EXPECT_EQ(Statistics().CountGetCoins(), credited + c.credited);
    }
}

TEST_F(EnemyBaseTest, MovesAlwaysSetTheMoveStateAndAChaseAlwaysFollowsTheHero) {
    RecordingEnemy& enemy = MakeEnemy();
    Platform::GameObject& elsewhere = engine().CreateObject("elsewhere");
    engine().RunFrames(1);
    ASSERT_NE(Player::Instance(), nullptr);
    Mechanics::Move::AI_MoveController& move = *enemy.MoveController();

    enemy.nowState = EnemyState::Stay;
    // Mode None changes the state but gives the move controller no order. Resetting nowState to
    // Stay before each call makes sure that Move was set by that very call.
    enemy.Move(Mechanics::Move::AI_MovePathMode::None, &elsewhere.transform(), 1);
    EXPECT_EQ(enemy.NowState(), EnemyState::Move);
    EXPECT_EQ(move.pathMode, Mechanics::Move::AI_MovePathMode::None) << "nothing is ordered";

    enemy.nowState = EnemyState::Stay;
    enemy.Move(Mechanics::Move::AI_MovePathMode::ToTarget, &elsewhere.transform(), 2);
    EXPECT_EQ(enemy.NowState(), EnemyState::Move);
    EXPECT_EQ(move.NowTarget(), &Player::Instance()->transform()) << "whatever target was passed";
    EXPECT_FLOAT_EQ(move.NowTargetMoveDistance(), 2);
    EXPECT_EQ(enemy.GetPlayerTarget(), &Player::Instance()->transform());
}

TEST_F(EnemyBaseTest, TheEditorResetFillsEmptyPartsAndCoins) {
    RecordingEnemy& enemy = MakeEnemy(false);
    enemy.coinsToDrop = 3;
    // No frame has run, so the parts can only come from Reset and not from the start. The coins go
    // from 3 to the default, which shows that Reset overwrites a value already set, while the
    // parts were empty.
    enemy.Reset();
    EXPECT_EQ(enemy.CoinsToDrop(), Enemy_Base::defaultCoinsToDrop);
    EXPECT_EQ(enemy.HealthSystem(), enemy.GetComponent<Mechanics::Health::HealthSystem>());
    EXPECT_EQ(enemy.EffectsManager(),
              enemy.GetComponent<Characters::Enemies::Effects::EnemyEffectsManager>());
    EXPECT_TRUE(enemy.healthBar) << "found on an inactive child too";
}

TEST_F(EnemyBaseTest, TheHitBodyQueriesAnEnemyDoesNotAnswerAreReportedAsNotImplemented) {
    RecordingEnemy& enemy = MakeEnemy();
    EXPECT_THROW(enemy.Heal(5), NotImplementedError);
    EXPECT_THROW(enemy.GetHitBodyData(), NotImplementedError);
    EXPECT_THROW(enemy.GetHealthSystem(), NotImplementedError);
}

}  // namespace
