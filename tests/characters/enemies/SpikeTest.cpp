// Spikes hurt the hero once per entry; staying on them or anything else touching them does nothing.
#include "characters/enemies/Spike.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/Player.h"

namespace {

// Places a trigger box with damage 15 at z = 5 and a hero from his template at z = 0, both in a
// real engine. The tests move bodies on and off the box, run a few frames and compare the hero's
// health with the value read at the start. The fixture is rebuilt for each test, so no damage
// carries over.
class SpikeTest : public ::testing::Test {
protected:
    SpikeTest() {
        engine.NewScene("Level");
        Platform::GameObject& go = engine.CreateObject("Spikes");
        go.transform().SetPosition({0, 0.25f, 5});
        auto& box = go.AddComponent<Platform::BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({1.5f, 0.5f, 1.5f});
        go.AddComponent<Spike>().damage = 15;

        Platform::GameObject* original = engine.Content().Template("Hero");
        EXPECT_NE(original, nullptr);
        Platform::GameObject& heroGo = engine.Instantiate(*original, {0, 1.05f, 0}, glm::quat(1, 0, 0, 0));
        engine.RunFrames(2);
        hero = heroGo.GetComponent<Player>();
        hero->EnablePlayer(true);
    }

    void StepTo(const glm::vec3& at, int frames = 5) {
        hero->transform().SetPosition(at);
        engine.RunFrames(frames);
    }

    Platform::Engine engine;
    Player* hero = nullptr;
};

TEST_F(SpikeTest, TheHeroTakesOneHitPerEntryAndNoneWhileStandingOnThem) {
    const int full = hero->GetCurrentHealth();
    StepTo({0, 1.05f, 5});
    EXPECT_EQ(hero->GetCurrentHealth(), full - 15);
    engine.RunFrames(120);
    EXPECT_EQ(hero->GetCurrentHealth(), full - 15) << "standing on the spikes does not hurt again";

    // Stepping off first is what makes the next move an entry: health goes full, full - 15, then
    // full - 30.
    StepTo({0, 1.05f, 0});
    StepTo({0, 1.05f, 5});
    EXPECT_EQ(hero->GetCurrentHealth(), full - 30) << "a new entry hurts again";
}

TEST_F(SpikeTest, BodiesOtherThanTheHeroSetNothingOff) {
    Platform::GameObject& crate = engine.CreateObject("Crate");
    crate.AddComponent<Platform::CapsuleCollider>();
    // The crate lands where the hero is hurt in the other test, while he stays at z = 0.
    crate.transform().SetPosition({0, 1, 5});
    const int full = hero->GetCurrentHealth();
    engine.RunFrames(5);
    EXPECT_EQ(hero->GetCurrentHealth(), full);
}

}  // namespace
