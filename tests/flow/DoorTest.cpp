// The exit door: what opening it does each time, a silent door, and the hero leaving the level through
// the open exit (never through a shut one).
#include "flow/ExitDoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/GamePlayManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/Player.h"
#include "support/GameWorld.h"

namespace {

// Checks the exit door twice over: alone in a bare engine, and in a booted game with a hero to
// walk through it. The first test builds a door by hand, opens it twice and counts notices, effect
// plays and sound events. The others share ExitWorld, which places door and hero apart so that a
// test decides when they meet. The result of that meeting is read from the world's timeline and
// its active scene.
TEST(DoorTest, EveryOpeningPlaysTheEffectAndUnlessSilentTheSoundAndTheColliderStaysATrigger) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "cannotPlaySound" : "with sound");
        Platform::Engine engine;
        engine.NewScene("Level");
        Platform::GameObject& root = engine.CreateObject("Door");
        Platform::GameObject& leaf = engine.CreateObject("ExitDoor", &root);
        auto& animator = leaf.AddComponent<Platform::Animator>();
        // Starts disabled so that the check after opening can tell that the door itself switched
        // it on.
        animator.SetEnabled(false);
        auto& box = leaf.AddComponent<Platform::BoxCollider>();
        auto& sound = leaf.AddComponent<Platform::AudioSource>();
        sound.SetClip("Sfx/Door Open");
        auto& effect = engine.CreateObject("Exit Effect", &leaf).AddComponent<Platform::ParticleEffect>();
        auto& exit = leaf.AddComponent<ExitDoor>();
        exit.exitParticleEffect = &effect;
        exit.cannotPlaySound = silent;
        // Drops whatever the setup has recorded, so that the count below covers the two openings
        // alone.
        engine.GetSystem<Platform::AudioSystem>().ClearEvents();

        int opened = 0;
        exit.OnOpenDoor.Subscribe([&] { ++opened; });
        EXPECT_FALSE(box.IsTrigger());
        exit.OpenExitDoor();
        // The second call has to repeat everything: opening keeps no memory that would swallow it.
        exit.OpenExitDoor();

        EXPECT_EQ(opened, 2);
        EXPECT_EQ(effect.PlayCount(), 2);
        EXPECT_TRUE(animator.Enabled()) << "enabling the animator starts the opening animation";
        EXPECT_TRUE(box.IsTrigger());
        const auto& events = engine.GetSystem<Platform::AudioSystem>().Events();
        const auto plays = std::count_if(events.begin(), events.end(), [&](const auto& e) {
            // Matching both the kind and this source's id keeps other events out of the count.
            return e.kind == Platform::AudioSystem::AudioEvent::Kind::Play && e.source == sound.InstanceId();
        });
        // The flag silences only the sound; the notice, the effect, the animation and the trigger
        // are expected in both passes.
        EXPECT_EQ(plays, silent ? 0 : 2);
    }
}

// The session's hero with a body of his own and the main scene's door given a collider.
struct ExitWorld {
    // Booting comes first because the door and the hero are looked up in the loaded main scene.
    // They are then set ten units apart, so they do not touch during the two frames that follow.
    ExitWorld() {
        world.BootToMainScene();
        ExitDoor* exit = world.Engine().FindObjectOfType<ExitDoor>();
        EXPECT_NE(exit, nullptr);
        exit->gameObject().transform().SetPosition({0, 1, 10});
        exit->gameObject().AddComponent<Platform::BoxCollider>().SetSize({3, 2.5f, 0.4f});
        hero = world.Engine().FindObjectOfType<Player>();
        EXPECT_NE(hero, nullptr);
        hero->SetGamePlayManager(&world.Game());
        hero->gameObject().AddComponent<Platform::CapsuleCollider>();
        hero->transform().SetPosition({0, 1, 0});
        world.RunFrames(2);
    }
    // Puts the hero right at the door's position instead of walking him there; the frames after it
    // give the physics time to notice the contact.
    void WalkIntoTheDoor() {
        hero->transform().SetPosition({0, 1, 10});
        world.RunFrames(3);
    }
    // Compares whole lines, so a longer entry that merely begins with the same words is not
    // counted.
    long Count(const std::string& line) const {
        return std::count(world.timeline.begin(), world.timeline.end(), line);
    }

    GameTest::GameWorld world;
    Player* hero = nullptr;
};

TEST(DoorTest, TheHeroLeavesThroughTheOpenExitAndTheNextLevelLoads) {
    ExitWorld w;
    w.world.Game().StartGame();
    EXPECT_TRUE(w.world.Engine().FindObjectOfType<ExitDoor>()->IsOpen());
    // An open door alone does not end the level; the change begins only once the hero reaches it.
    EXPECT_EQ(w.Count("StartChangeLevel"), 0);

    w.WalkIntoTheDoor();
    EXPECT_EQ(w.Count("StartChangeLevel"), 1);
    EXPECT_FALSE(w.hero->IsPlayerEnabled()) << "the hero stops at the exit";
    w.world.RunUntilLoaded();
    // Only the departure from the main scene is checked, so the test does not depend on which
    // level scene is loaded.
    EXPECT_NE(w.world.ActiveScene(), "Main") << "a game scene replaces the main scene";
}

TEST(DoorTest, AShutExitBlocksTheHeroAndEndsNothing) {
    ExitWorld w;
    // StartGame is never called here, so the door has not been opened when the hero is put into
    // it.
    w.WalkIntoTheDoor();
    // Gives a delayed level change time to appear before the checks.
    w.world.RunFrames(30);
    EXPECT_EQ(w.Count("StartChangeLevel"), 0);
    EXPECT_EQ(w.world.ActiveScene(), "Main");
}

}  // namespace
