/*
 * Checks how health values are set, clamped and changed by damage and healing, and in which order
 * the events for each change arrive. The fixture writes every event into one log, which the tests
 * clear after setting up a starting state, so that only the action under test is compared. A last
 * test uses a health value on its own, without a game object.
 */
#include "mechanics/HealthSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

using Mechanics::Health::HealthSystem;

class HealthSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        health = &engine.CreateObject("body").AddComponent<HealthSystem>();
        health->OnCurrentHealthChanged.Subscribe(
            [this](int v) { log.push_back("current " + std::to_string(v)); });
        health->OnMaxHealthChanged.Subscribe([this](int v) { log.push_back("max " + std::to_string(v)); });
        health->OnDead.Subscribe([this] { log.push_back("dead"); });
        health->OnDamage.Subscribe([this] { log.push_back("damage"); });
        health->OnHeal.Subscribe([this] { log.push_back("heal"); });
    }
    Platform::Engine engine;
    HealthSystem* health = nullptr;
    std::vector<std::string> log;
};

TEST_F(HealthSystemTest, InitKeepsAnInvalidMaximumAndClampsCurrentHealth) {
    health->Init(100, 100);
    log.clear();
    // A maximum of 0 is refused: the old 100 stays and no maximum event is raised, but the current
    // health still changes. In the second call 120 is cut to the new maximum of 80, and the
    // maximum is announced before the current value.
    health->Init(0, 50);
    EXPECT_EQ(health->MaxHealth(), 100);
    EXPECT_EQ(health->CurrentHealth(), 50);
    EXPECT_EQ(log, (std::vector<std::string>{"current 50"}));
    log.clear();
    health->Init(80, 120);
    EXPECT_EQ(health->MaxHealth(), 80);
    EXPECT_EQ(health->CurrentHealth(), 80);
    EXPECT_EQ(log, (std::vector<std::string>{"max 80", "current 80"}));
}

TEST_F(HealthSystemTest, EventsComeInTheirFixedOrder) {
    struct Case {
        const char* what;
        int start;
        std::function<void(HealthSystem&)> act;
        int expectHealth;
        std::vector<std::string> expectLog;
    };
    // Each case starts from a maximum of 100. A result of zero raises "dead" before the closing
    // "damage" or "heal", even if the body was dead already. In the last case, 50 minus the lowest
    // int would be 2147483698, beyond the int range, so the sum must not be done in plain int
    // before clamping to 100.
    const std::vector<Case> cases = {
        {"killing hit: dead before damage",
         20,
         [](HealthSystem& h) { h.Damage(30); },
         0,
         {"current 0", "dead", "damage"}},
        {"a hit on a dead body dies again",
         0,
         [](HealthSystem& h) { h.Damage(0); },
         0,
         {"current 0", "dead", "damage"}},
        {"negative damage heals but reports damage",
         90,
         [](HealthSystem& h) { h.Damage(-30); },
         100,
         {"current 100", "damage"}},
        {"heal", 40, [](HealthSystem& h) { h.Heal(25); }, 65, {"current 65", "heal"}},
        {"heal of nothing at zero stays dead",
         0,
         [](HealthSystem& h) { h.Heal(0); },
         0,
         {"current 0", "dead", "heal"}},
        {"huge hit does not wrap around",
         50,
         [](HealthSystem& h) { h.Damage(-2147483647 - 1); },
         100,
         {"current 100", "damage"}},
    };
    for (const auto& c : cases) {
        health->Init(100, c.start);
        // Setting the starting health raises events of its own, which must not count towards the
        // case.
        log.clear();
        c.act(*health);
        EXPECT_EQ(health->CurrentHealth(), c.expectHealth) << c.what;
        EXPECT_EQ(log, c.expectLog) << c.what;
    }
}

// The getters work straight from the constructor, with no Init call: 90 of 150 is 0.6.
TEST_F(HealthSystemTest, AFreeStandingHealthValueStartsInitialised) {
    HealthSystem value(150, 90);
    EXPECT_EQ(value.MaxHealth(), 150);
    EXPECT_EQ(value.CurrentHealth(), 90);
    EXPECT_FLOAT_EQ(value.GetHealthNormolized(), 0.6f);
}

}  // namespace
