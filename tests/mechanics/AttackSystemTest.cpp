// The attack system driven the way an enemy drives it: ask for an attack, hear which one is ready,
// start it at the hit frame. Attacks here are scripted kinds that report a chosen hit and finish at
// once, so each test reads as the order of attacks and the hits the hero took.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mechanics/AttackSystem.h"
#include "mechanics/ComboAttacks.h"
#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "support/TestHelpers.h"

namespace {

using Mechanics::Attack::Attack_Base;
using Mechanics::Attack::AttackData;
using Mechanics::Attack::AttackSystem;
using Mechanics::Attack::ClearLastTriggeredBodiesMode;
using Mechanics::Attack::ComboAttackMode;
using Mechanics::Attack::ComboAttacks;
using Strings = std::vector<std::string>;

using Hero = TestSupport::RecordingHeroBody;

// Reports one hit of `damage` on its target (none when 0) and, when `finishes`, ends at once.
class ScriptedAttack : public Attack_Base {
public:
    // Raises the hit before the finish, so listeners deal the damage while this is still the
    // current attack. The record lives on the stack and is valid only during Raise. A null target
    // or zero damage skips the hit but still finishes.
    void StartAttack(Platform::Transform* target) override {
        if (target != nullptr && damage > 0) {
            AttackData hit;
            hit.SetDamage(damage);
            hit.SetTargetHitBodyData(HitBodyData(&target->gameObject()));
            OnAttacked.Raise(&hit);
        }
        if (finishes)
            FinishAttack();
    }
    // StartAttack calls this when finishes is set, so the combo may already have moved on by the
    // time StartAttack returns.
    void FinishAttack() override { OnFinishtAttack.Raise(nullptr); }
    std::string label;
    int damage = 0;
    bool finishes = true;
};

// The order matters: SetUp wires an inactive enemy, the test adds its attacks and modes, and
// Activate wakes it. The combo's list has to be filled before waking, since the first attack is
// expected to be chosen by then.
class AttackSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        hero = &engine.CreateObject("hero").AddComponent<Hero>();
        hero->gameObject().SetTag("Player");
        enemy = &engine.CreateObject("enemy");
        enemy->SetActive(false);  // wired like a template, woken by Activate
        health = &enemy->AddComponent<Mechanics::Health::HealthSystem>();
        combo = &enemy->AddComponent<ComboAttacks>();
        system = &enemy->AddComponent<AttackSystem>();
        system->comboAttacks = combo;
    }
    // With inCombo false the attack is a component of the enemy but not in the combo's list, as
    // the special attack needs. The reference stays usable because the enemy owns the component.
    ScriptedAttack& AddAttack(std::string label, int damage, bool inCombo = true) {
        auto& attack = enemy->AddComponent<ScriptedAttack>();
        attack.label = std::move(label);
        attack.damage = damage;
        if (inCombo)
            combo->attacks.push_back(&attack);
        return attack;
    }
    void Activate() {
        enemy->SetActive(true);
        // Subscribed after waking, so anything the system raises while it wakes is not recorded
        // here.
        system->OnAttackReady.Subscribe([this](Attack_Base* e) { ready = e; });
        // What the enemy base does when its health runs out.
        health->OnDead.Subscribe([this] { system->SetWorkState(false); });
    }
    // A null attack gives "none" too, as dynamic_cast of a null pointer yields null.
    static std::string Label(Attack_Base* attack) {
        auto* scripted = dynamic_cast<ScriptedAttack*>(attack);
        return scripted != nullptr ? scripted->label : "none";
    }
    // One round of the enemy loop: ask, hear the ready attack, start it at the hit frame.
    std::string AttackOnce() {
        // Cleared first, so a request that makes nothing ready returns "none" instead of the
        // attack from the round before.
        ready = nullptr;
        system->StartAttack();
        // Read before the start: a scripted attack finishes inside StartAttack and the system
        // moves on, and the answer must name the attack that was run.
        const std::string label = Label(ready);
        if (ready != nullptr)
            ready->StartAttack(&hero->transform());
        return label;
    }
    void RunSeconds(double seconds) { TestSupport::RunSeconds(engine, seconds); }

    Platform::Engine engine;
    Hero* hero = nullptr;
    Platform::GameObject* enemy = nullptr;
    Mechanics::Health::HealthSystem* health = nullptr;
    ComboAttacks* combo = nullptr;
    AttackSystem* system = nullptr;
    Attack_Base* ready = nullptr;
};

TEST_F(AttackSystemTest, ANormalComboRunsItsAttacksInListOrderPassAfterPass) {
    // Forgetting bodies at the end of each attack lets all six hits reach the same hero; while he
    // is still remembered, further hits on him are not dealt.
    system->lastTriggeredBodiesController.clearTriggeredBodiesModes = {
        ClearLastTriggeredBodiesMode::End_Attack};
    AddAttack("A", 1);
    AddAttack("B", 2);
    AddAttack("C", 3);
    int passes = 0;
    combo->OnFinishCombo.Subscribe([&] { ++passes; });
    Activate();
    EXPECT_EQ(Label(system->NowAttack()), "A");
    Strings order;
    for (int i = 0; i < 6; ++i)
        order.push_back(AttackOnce());
    EXPECT_EQ(order, (Strings{"A", "B", "C", "A", "B", "C"}));
    EXPECT_EQ(hero->damages, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    // Six attacks over a list of three make two full passes.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(Label(system->NowAttack()), "A") << "a new pass starts as soon as one ends";
}

// A shot finishes itself once it has fired, and the melee enemy finishes it again when the attack clip
// ends. The late second report must not count for whatever the combo runs by then.
TEST_F(AttackSystemTest, ALateSecondFinishOfAnAttackNeitherSkipsNorRepeatsAnyAttack) {
    AddAttack("A", 1);
    AddAttack("B", 2);
    int passes = 0;
    combo->OnFinishCombo.Subscribe([&] { ++passes; });
    Activate();
    Strings order;
    for (int i = 0; i < 6; ++i) {
        const std::string label = AttackOnce();
        order.push_back(label);
        // AttackOnce has already finished this attack, so the combo is on the next one. The attack
        // is found by its label, which is unique here, and finished a second time.
        for (const auto& attack : combo->attacks)
            if (Label(attack.Get()) == label)
                attack->FinishAttack();  // the clip's end
    }
    // If the second report counted, finishing A twice would step past B, the order would become
    // all A, and twelve finishes would make six passes instead of three.
    EXPECT_EQ(order, (Strings{"A", "B", "A", "B", "A", "B"}));
    EXPECT_EQ(passes, 3);
}

TEST_F(AttackSystemTest, ARandomComboRunsEveryPassAsAPermutationOfItsAttacks) {
    combo->comboAttackMode = ComboAttackMode::Random;
    AddAttack("A", 0);
    AddAttack("B", 0);
    AddAttack("C", 0);
    Activate();
    std::set<std::string> orders;
    for (int pass = 0; pass < 20; ++pass) {
        std::string order;
        // Three rounds make one pass, joined into a word such as "CAB". Sorting it gives "ABC"
        // only if each attack ran exactly once.
        for (int i = 0; i < 3; ++i)
            order += AttackOnce();
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, "ABC") << "pass " << pass << " ran " << order;
        orders.insert(order);
    }
    // Twenty passes over six possible orders: an even shuffle would practically never repeat a
    // single order throughout, while a fixed order would leave one entry.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(AttackSystemTest, AComboBreaksOffWhenTheEnemyIsHitToDeath) {
    // With this mode the hero is forgotten when A ends, so the empty list at the end speaks only
    // about B's hit.
    system->lastTriggeredBodiesController.clearTriggeredBodiesModes = {
        ClearLastTriggeredBodiesMode::End_Attack};
    AddAttack("A", 4);
    AddAttack("B", 5);
    Activate();
    EXPECT_EQ(AttackOnce(), "A");
    // The fatal damage raises OnDead, and the handler from Activate switches the system off, just
    // as the enemy base would.
    health->Damage(1000);
    EXPECT_FALSE(system->IsWork());
    EXPECT_EQ(AttackOnce(), "B") << "an attack already under way still plays out";
    EXPECT_EQ(hero->damages, std::vector<int>{4}) << "but it hurts nobody";
    EXPECT_TRUE(system->lastTriggeredBodiesController.AllTriggeredBodies().empty())
        << "nor is its target remembered";
}

TEST_F(AttackSystemTest, HitsOnARememberedBodyAreNotDealtEvenFromAnotherAttack) {
    auto& controller = system->lastTriggeredBodiesController;
    controller.clearTriggeredBodiesModes = {ClearLastTriggeredBodiesMode::Delay};
    // The hero is hit by A at 0 s and remembered for 1 s. B at 0.5 s is refused, so its 7 never
    // appears; at 1.1 s he is forgotten and A deals 5 again. The refused hit must not restart the
    // delay, or he would be remembered until 1.5 s.
    controller.delayRemoveTriggeredBody = 1;
    AddAttack("A", 5);
    AddAttack("B", 7);
    Activate();
    AttackOnce();
    RunSeconds(0.5);
    AttackOnce();
    EXPECT_EQ(hero->damages, std::vector<int>{5});
    RunSeconds(0.6);
    AttackOnce();
    EXPECT_EQ(hero->damages, (std::vector<int>{5, 5}));
}

TEST_F(AttackSystemTest, ReportsWithoutARecordOrWithoutABodyAreIgnored) {
    auto& attack = AddAttack("A", 0);
    Activate();
    // Raised directly, because ScriptedAttack can't produce a report without a record or without a
    // body.
    attack.OnAttacked.Raise(nullptr);
    AttackData noBody;
    noBody.SetDamage(9);
    attack.OnAttacked.Raise(&noBody);
    EXPECT_TRUE(hero->damages.empty());
    EXPECT_TRUE(system->lastTriggeredBodiesController.AllTriggeredBodies().empty());
}

TEST_F(AttackSystemTest, SwitchedOffTheSystemNeitherDealsNorRemembersUntilSwitchedOnAgain) {
    AddAttack("A", 3);
    Activate();
    system->SetWorkState(false);
    // The attack can still be asked for and run while the system is off; only its hit is dropped.
    AttackOnce();
    EXPECT_TRUE(hero->damages.empty());
    EXPECT_TRUE(system->lastTriggeredBodiesController.AllTriggeredBodies().empty());
    system->SetWorkState(true);
    // The combo has a single attack, so its next pass is A again and its 3 points get through.
    AttackOnce();
    EXPECT_EQ(hero->damages, std::vector<int>{3});
}

TEST_F(AttackSystemTest, TheSpecialAttackIsDueEveryReloadAndWaitsForItsTurn) {
    auto& a = AddAttack("A", 0);
    AddAttack("B", 0);
    // Kept out of the combo, so it can come up only through the system's reload timer.
    auto& special = AddAttack("S", 0, false);
    system->specialAttack = &special;
    system->timeReloadSpecialAttack = 5;
    std::vector<double> readyTimes;
    system->OnSpecialAttackReady.Subscribe([&](Attack_Base* s) {
        EXPECT_EQ(s, &special);
        readyTimes.push_back(engine.time().time);
    });
    Activate();
    // Stopping at 4.9 s and again at 5.1 s brackets the moment the 5 s reload runs out.
    RunSeconds(4.9);
    EXPECT_TRUE(readyTimes.empty());
    EXPECT_EQ(Label(system->NowAttack()), "A");
    RunSeconds(0.2);
    ASSERT_EQ(readyTimes.size(), 1u);
    EXPECT_NEAR(readyTimes[0], 5.0, 0.02);
    EXPECT_EQ(Label(system->NowAttack()), "S");

    // Without a target this raises no hit and only finishes, which moves the combo from A to B
    // while S is waiting.
    a.StartAttack(nullptr);  // a regular attack that was under way finishes now
    EXPECT_EQ(Label(combo->NowAttack()), "B");
    EXPECT_EQ(Label(system->NowAttack()), "S") << "the due special attack is not pushed aside";

    EXPECT_EQ(AttackOnce(), "S");
    EXPECT_EQ(Label(system->NowAttack()), "B") << "after the special attack the combo carries on";
    // The next reload counts from here, when the special attack was used, not from when it became
    // due.
    const double usedAt = engine.time().time;
    RunSeconds(5.1);
    ASSERT_EQ(readyTimes.size(), 2u);
    EXPECT_NEAR(readyTimes[1] - usedAt, 5.0, 0.02);
}

TEST_F(AttackSystemTest, AnEmptyComboEntryIsLoggedAndLeavesTheNowAttackAlone) {
    combo->attacks.push_back(nullptr);
    AddAttack("A", 0);
    Strings errors;
    // Set before Activate, as the error is logged while the enemy wakes. The lambda can't capture,
    // so the list travels through the user pointer.
    Platform::Log::SetCaptureSink(
        [](Platform::Log::Level level, std::string_view line, void* user) {
            if (level == Platform::Log::Level::Error)
                static_cast<Strings*>(user)->emplace_back(line);
        },
        &errors);
    Activate();
    // Removed before the checks, because the sink holds a pointer to a local list that dies with
    // this test.
    Platform::Log::SetCaptureSink(nullptr, nullptr);
    EXPECT_EQ(errors, Strings{"attack == null!"});
    EXPECT_EQ(system->NowAttack(), nullptr);
    EXPECT_EQ(combo->NowAttack(), nullptr);
}

}  // namespace
