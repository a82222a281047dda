/*
 * Checks how a body's defence turns an incoming attack into a damage result and how a counted hit
 * opens a window in which further hits are ignored. Each test feeds attack records to one defence
 * component and steps the engine to move through that window. The window depends on engine time
 * and on the body staying active, so the order of hits, waits and switching off matters. A last
 * test covers the comparison of hit body records.
 */
#include "mechanics/DefenceSystem.h"

#include <gtest/gtest.h>

#include "mechanics/AttackData.h"
#include "mechanics/HealthSystem.h"
#include "mechanics/HitBodyData.h"
#include "mechanics/IHitBody.h"
#include "platform/core/Engine.h"

namespace {

using Mechanics::Attack::AttackData;
using Mechanics::Defence::DefenceSystem;

// Tests keep the returned record in a local, because the calculation takes a pointer to it.
AttackData Hit(int damage) {
    AttackData a;
    a.SetDamage(damage);
    return a;
}

class DefenceSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        defence = &engine.CreateObject("body").AddComponent<DefenceSystem>();
        defence->delayIgnoreDamage = 0.5f;
    }
    // Advances whole frames of 1/60 s.
    void Wait(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    Platform::Engine engine;
    DefenceSystem* defence = nullptr;
};

// 10 minus 15 would be -5 and is held at 0, yet the hit counts and opens the window. After 0.6 s
// the 0.5 s window is over, and 40 minus 15 gives 25.
TEST_F(DefenceSystemTest, DefenceIsSubtractedButNeverBelowZeroAndAWeakHitStillOpensTheWindow) {
    defence->defence = 15;
    const AttackData weak = Hit(10);
    auto result = defence->CalculateDamageData(&weak);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetDamage, 0);
    EXPECT_FALSE(result->IsIgnoreDamage);
    EXPECT_TRUE(defence->IsIgnoringDamage());
    Wait(0.6f);
    const AttackData strong = Hit(40);
    EXPECT_EQ(defence->CalculateDamageData(&strong)->GetDamage, 25);
}

// The first hit opens a window that ends at 0.5 s. The hit at 0.1 s is ignored with a damage of 0
// and does not move that end, so the hit at 0.6 s counts in full.
TEST_F(DefenceSystemTest, HitsInsideTheWindowAreIgnoredWithoutStretchingIt) {
    const AttackData hit = Hit(10);
    EXPECT_EQ(defence->CalculateDamageData(&hit)->GetDamage, 10);
    Wait(0.1f);
    auto ignored = defence->CalculateDamageData(&hit);
    EXPECT_TRUE(ignored->IsIgnoreDamage);
    EXPECT_EQ(ignored->GetDamage, 0);
    Wait(0.5f);  // 0.6 s after the first hit
    auto counted = defence->CalculateDamageData(&hit);
    EXPECT_FALSE(counted->IsIgnoreDamage);
    EXPECT_EQ(counted->GetDamage, 10);
}

// Even with no delay, a second hit in the same frame is ignored. One step is enough to end the
// window.
TEST_F(DefenceSystemTest, AZeroWindowStillCoversTheRestOfTheFrame) {
    defence->delayIgnoreDamage = 0;
    const AttackData hit = Hit(10);
    EXPECT_EQ(defence->CalculateDamageData(&hit)->GetDamage, 10);
    EXPECT_TRUE(defence->CalculateDamageData(&hit)->IsIgnoreDamage);
    engine.Step();
    EXPECT_FALSE(defence->CalculateDamageData(&hit)->IsIgnoreDamage);
}

TEST_F(DefenceSystemTest, AnAbsentAttackGivesNoResult) {
    EXPECT_FALSE(defence->CalculateDamageData(nullptr));
    EXPECT_FALSE(defence->PreviouseDamageData());
}

TEST_F(DefenceSystemTest, DisablingTheBodyEndsTheWindow) {
    const AttackData hit = Hit(10);
    defence->CalculateDamageData(&hit);
    // No frame runs between the hit and the check, so the window cannot have expired by itself;
    // switching the body off has to end it.
    defence->gameObject().SetActive(false);
    defence->gameObject().SetActive(true);
    EXPECT_FALSE(defence->IsIgnoringDamage())
        << "a timer stopped by the engine must not keep the body invulnerable";
}

class Dummy : public Platform::Component, public IHitBody {
    GA_COMPONENT(Dummy, Platform::Component)
public:
    void TakeDamage(const AttackData&) override {}
    void Heal(int) override { throw NotImplementedError("Heal"); }
    HitBodyData GetHitBodyData() override { return HitBodyData(&gameObject()); }
    std::unique_ptr<Mechanics::Health::HealthSystem> GetHealthSystem() override { return nullptr; }
};
GA_REGISTER_COMPONENT(Dummy)

TEST_F(DefenceSystemTest, HitBodyRecordsCompareByContent) {
    // Each call builds a new record, so equality has to come from what the records hold and not
    // from their addresses.
    auto& body = engine.CreateObject("hero").AddComponent<Dummy>();
    auto& other = engine.CreateObject("enemy").AddComponent<Dummy>();
    EXPECT_TRUE(body.GetHitBodyData().IsEquals(body.GetHitBodyData()));
    EXPECT_FALSE(body.GetHitBodyData().IsEquals(other.GetHitBodyData()));
    // An object without a hit body gives an entirely empty record: even the game object passed in
    // is not kept.
    HitBodyData none(&engine.CreateObject("rock"));
    EXPECT_EQ(none.HitBody(), nullptr);
    EXPECT_EQ(none.GameObject(), nullptr);
}

}  // namespace
