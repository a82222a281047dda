// A melee swing in a scene stepped frame by frame with the real physics: heroes stand inside the
// blade's volume while it is live, and the hits they take are the timeline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mechanics/AttackCollider.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/ComboAttacks.h"
#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "mechanics/WeaponAttack.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestHelpers.h"
#include "weapons/MeleeWeapon.h"

namespace {

using Mechanics::Attack::Attack_Base;
using Mechanics::Attack::AttackCollider;
using Mechanics::Attack::AttackData;
using Mechanics::Attack::AttackSystem;
using Mechanics::Attack::ClearLastTriggeredBodiesMode;
using Mechanics::Attack::ColliderTriggeretMode;
using Mechanics::Attack::ComboAttacks;
using Mechanics::Attack::WeaponAttack;

using Hero = TestSupport::RecordingHeroBody;

class WeaponAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        hero = &AddHero("hero", {0.3f, 0, 0});
        second = &AddHero("second hero", {-0.3f, 0, 0});

        enemy = &engine.CreateObject("enemy");
        enemy->SetActive(false);
        combo = &enemy->AddComponent<ComboAttacks>();
        system = &enemy->AddComponent<AttackSystem>();
        system->comboAttacks = combo;
        system->lastTriggeredBodiesController.clearTriggeredBodiesModes = {
            ClearLastTriggeredBodiesMode::Delay};
        system->lastTriggeredBodiesController.delayRemoveTriggeredBody = 1;

        Platform::GameObject& sword = engine.CreateObject("sword", enemy);
        weapon = &sword.AddComponent<Weapons::MeleeWeapon>();
        Platform::GameObject& blade = engine.CreateObject("blade", &sword);
        auto& volume = blade.AddComponent<Platform::SphereCollider>();
        volume.SetIsTrigger(true);
        volume.SetRadius(1);
        volume.SetEnabled(false);  // as the template leaves it: harmless until the first swing
        auto& collider = blade.AddComponent<AttackCollider>();
        collider.tags = {"Player"};
        collider.colliderTriggeretModes = {ColliderTriggeretMode::OnEnter, ColliderTriggeretMode::OnStay};
        collider.attackCollider = &volume;
        weapon->attackColliders = {&collider};

        swing = &enemy->AddComponent<WeaponAttack>();
        swing->weapon = weapon;
        // Each swing may hit a body once; the next swing starts afresh.
        swing->lastTriggeredBodiesController.clearTriggeredBodiesModes = {
            ClearLastTriggeredBodiesMode::End_Attack};
        combo->attacks = {swing};
        enemy->SetActive(true);
        system->OnAttackReady.Subscribe([this](Attack_Base* e) { ready = e; });
    }
    Hero& AddHero(const std::string& name, const glm::vec3& position) {
        Platform::GameObject& go = engine.CreateObject(name);
        go.SetTag("Player");
        go.transform().SetPosition(position);
        go.AddComponent<Platform::SphereCollider>().SetRadius(0.4f);
        return go.AddComponent<Hero>();
    }
    void RunSeconds(double seconds) { TestSupport::RunSeconds(engine, seconds); }
    // The enemy's strike: the attack is ready, the clip's hit frame starts it, the clip's end
    // finishes it.
    void Swing(double seconds) {
        ready = nullptr;
        system->StartAttack();
        ASSERT_EQ(ready, swing);
        ready->StartAttack(&hero->transform());
        RunSeconds(seconds);
        ready->FinishAttack();
    }

    Platform::Engine engine;
    Hero* hero = nullptr;
    Hero* second = nullptr;
    Platform::GameObject* enemy = nullptr;
    ComboAttacks* combo = nullptr;
    AttackSystem* system = nullptr;
    Weapons::MeleeWeapon* weapon = nullptr;
    WeaponAttack* swing = nullptr;
    Attack_Base* ready = nullptr;
};

TEST_F(WeaponAttackTest, ASwingHitsEveryBodyInItsWayAtMostOnce) {
    RunSeconds(0.5);
    EXPECT_TRUE(hero->damages.empty()) << "the blade is harmless before the swing";
    // The swing is shorter than the system's one-second memory, yet spans many steps with both
    // heroes in the blade, so a missing memory would show as extra hits.
    Swing(0.8);
    EXPECT_EQ(hero->damages, std::vector<int>{WeaponAttack::SwingDamage});
    EXPECT_EQ(second->damages, std::vector<int>{WeaponAttack::SwingDamage});
    RunSeconds(1);
    EXPECT_EQ(hero->damages.size(), 1u) << "the blade is off between swings";
}

TEST_F(WeaponAttackTest, TheNextSwingHitsAgainOnceTheSystemHasForgottenTheHero) {
    // The first swing hits at about 0 s. The second runs from 0.3 to 0.6 s with its own memory
    // emptied, but the system still remembers the hero. After the pause the clock is at 1.6 s, so
    // the third swing lands and the count becomes 2.
    Swing(0.3);
    Swing(0.3);  // within the system's remembrance
    EXPECT_EQ(hero->damages.size(), 1u);
    RunSeconds(1);
    Swing(0.3);
    EXPECT_EQ(hero->damages.size(), 2u);
}

TEST_F(WeaponAttackTest, ASwingNeverEndsItsComboTurn) {
    Swing(0.3);
    Swing(0.3);
    // Finishing a swing through FinishAttack leaves it as the current attack with the combo still
    // marked as used, even after two swings in a row.
    EXPECT_EQ(system->NowAttack(), swing);
    EXPECT_TRUE(combo->IsUsed());
}

TEST_F(WeaponAttackTest, ASwingOfADeadEnemyHurtsNobody) {
    // The work state goes off before the swing. The attack still becomes ready and starts, as the
    // helper requires, but its contacts must neither hurt nor be remembered.
    system->SetWorkState(false);
    Swing(0.5);
    EXPECT_TRUE(hero->damages.empty());
    EXPECT_TRUE(system->lastTriggeredBodiesController.AllTriggeredBodies().empty());
}

}  // namespace
