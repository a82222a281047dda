// Power-ups on the floor: the hero takes one once (its collider goes off, its sound plays only while
// the sound setting is on, the "collected" clip ends by removing it and its arrow), it blinks and
// expires on its own timeline, a spell lands on its target, and the timer bar empties and closes.
#include "pickups/PowerUp.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "pickups/PickupsLevel.h"
#include "pickups/PowerUpProgressBar.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "player/Player.h"
#include "weapons/Bullet.h"

namespace {

// Puts shipped power-up templates into the level of PickupsLevel and steps the engine frame by
// frame, reading the results from the animator, the audio event log, the session data and the
// hero. Place makes the power-up and the base class's Hero makes the one who takes it; the pick-up
// itself comes from their colliders meeting while frames run. Objects that are expected to vanish
// are watched through Platform::Ref, because a plain reference to them must not be used once they
// are destroyed. The expected times rest on steps of a sixtieth of a second.
class PowerUpTest : public PickupsTest::PickupsLevel {
protected:
    PowerUp& Place(const std::string& templateName, const glm::vec3& at) {
        Platform::GameObject* original = engine->Content().Template(templateName);
        EXPECT_NE(original, nullptr) << templateName;
        Platform::GameObject& go = engine->Instantiate(*original, at, glm::quat(1, 0, 0, 0));
        return *go.GetComponent<PowerUp>();
    }
    // Counts over the events the audio system has logged so far, not since the last call, so a
    // caller takes the number before and after and compares the difference.
    int PickUpSounds() const {
        int count = 0;
        for (const auto& event : engine->GetSystem<Platform::AudioSystem>().Events())
            count += event.kind == Platform::AudioSystem::AudioEvent::Kind::PlayClipAtPoint &&
                             event.clip == "powerup_pickup"
                         ? 1
                         : 0;
        return count;
    }
};

TEST_F(PowerUpTest, TheHeroTakesAHealthPowerUpOnceWithItsSoundOnlyWhileSoundIsOnAndItsClipRemovesIt) {
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        Audio::AudioManager::SetSondState(sound);
        Player& hero = Hero({0, 1.05f, -6});
        hero.SetHealth(40);
        auto& level = GameDataManager::GetGameSessionData().LevelSessionData();
        // Both cases run in one engine and one session, so hearts and sounds carry over from the
        // first; these starting values make the checks relative.
        const int hearts = level.CountPickedHeart();
        const int sounds = PickUpSounds();
        // Placed at the hero's x and z, so the two colliders overlap without him having to move.
        PowerUp& powerUp = Place("Pickups/PowerUpHealth", {0, 0.8f, -6});
        Platform::GameObject& arrow = engine->CreateObject("Arrow");
        powerUp.SetPointer(&arrow);
        const Platform::Ref<Platform::GameObject> alive(&powerUp.gameObject());
        const Platform::Ref<Platform::GameObject> arrowAlive(&arrow);
        int taken = 0;
        hero.OnPowerUpTaken.Subscribe([&](PowerUp&) { ++taken; });

        engine->RunFrames(3);
        // Stops here if the power-up is already gone, because the lines below read it through a
        // plain reference.
        ASSERT_TRUE(alive);
        EXPECT_TRUE(powerUp.Taken());
        // With the collider off there is nothing left to touch, which keeps the hero from taking
        // it again while the clip plays out.
        EXPECT_FALSE(powerUp.GetComponent<Platform::Collider>()->Enabled());
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(level.CountPickedHeart(), hearts + 1);
        // Healing is a share of full health and not of what is left: 40 plus 25 gives 65, where a
        // quarter of 40 would give 50.
        EXPECT_EQ(hero.GetCurrentHealth(), 65) << "25 % of 100 healed";
        EXPECT_EQ(PickUpSounds() - sounds, sound ? 1 : 0);
        EXPECT_TRUE(powerUp.animator->GetCurrentAnimatorStateInfo(0).IsName("Collected"));

        engine->RunFrames(40);
        EXPECT_FALSE(alive) << "the end of the collected clip removes it";
        EXPECT_FALSE(arrowAlive) << "with its arrow";
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(hero.GetCurrentHealth(), 65);
        // The next case creates its own hero at the same spot; the old one would otherwise stand
        // there too and could take the new power-up first.
        engine->Destroy(hero.gameObject());
        engine->RunFrames(1);
    }
}

TEST_F(PowerUpTest, APlacedPowerUpBlinksAndExpiresOnItsOwnTimelineANegativeDelayBlinkingAtOnce) {
    struct Case {
        float time, blink;
        double blinkAt, collectedAt;
    };
    // The blink starts at time minus blink and not before zero: 10 - 3 gives 7 s, while 2 - 3
    // gives -1 and so blinks at 0. Expiry stays at the full time in both cases.
    for (const Case c : {Case{10, 3, 7, 10}, Case{2, 3, 0, 2}}) {
        SCOPED_TRACE(c.time);
        PowerUp& powerUp = Place("Pickups/PowerUpSniper", {5, 0.8f, 5});
        const Platform::Ref<Platform::GameObject> alive(&powerUp.gameObject());
        const double start = engine->time().time;
        powerUp.SetExpiryTime(c.time, c.blink);
        // Stays -1 if the state is never seen, which is far enough from the expected times to fail
        // the checks below.
        double blinked = -1;
        double collected = -1;
        // 900 frames are 15 s, enough for the 10 s expiry and the clip after it, and they end the
        // loop if the power-up never goes.
        for (int frame = 0; frame < 900 && alive; ++frame) {
            engine->RunFrames(1);
            // The frame just run may have destroyed the power-up, so this has to come before its
            // animator is read.
            if (!alive)
                break;
            const auto state = powerUp.animator->GetCurrentAnimatorStateInfo(0);
            if (blinked < 0 && state.IsName("Blink"))
                blinked = engine->time().time - start;
            if (collected < 0 && state.IsName("Collected"))
                collected = engine->time().time - start;
        }
        EXPECT_NEAR(blinked, c.blinkAt, 0.05);
        EXPECT_NEAR(collected, c.collectedAt, 0.05);
        EXPECT_FALSE(alive) << "expired and removed";
    }
}

TEST_F(PowerUpTest, ASpellLandsOnItsTargetAtItsOwnHeightFacingAwayFromThePowerUpAndAGoneTargetCastsNothing) {
    PowerUp& powerUp = Place("Pickups/PowerUpSpell", {0, 0.8f, 0});
    ASSERT_TRUE(powerUp.IsSpellPowerUp());
    ASSERT_FALSE(powerUp.IsBulletPowerUp());
    Platform::GameObject& target = engine->CreateObject("Target");
    target.transform().SetPosition({4, 1, 3});
    engine->RunFrames(1);

    powerUp.Fire(nullptr);
    std::vector<Weapons::Bullet*> spells = engine->FindObjectsOfType<Weapons::Bullet>();
    EXPECT_TRUE(spells.empty());

    powerUp.Fire(&target.transform());
    spells = engine->FindObjectsOfType<Weapons::Bullet>();
    ASSERT_EQ(spells.size(), 1u);
    const glm::vec3 p = spells[0]->transform().Position();
    // The target gives x and z while the height comes from the spell template, so the target's own
    // height of 1 must not show up in the landing point.
    const float ownHeight = powerUp.spell->transform().Position().y;
    EXPECT_NEAR(glm::distance(p, glm::vec3(4, ownHeight, 3)), 0.0f, 1e-4f);
    const glm::vec3 forward = spells[0]->transform().Rotation() * glm::vec3(0, 0, 1);
    // From the power-up at (0, 0.8, 0) to the target at (4, 1, 3) is (4, 0.2, 3). A dot product
    // near 1 means the spell points along that line, away from the power-up.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(4, 0.2f, 3))), 1.0f, 1e-3f);
}

TEST_F(PowerUpTest, TheTimerBarStartsFullIsHalfWayAfterHalfItsTimeAndClosesOnceItRunsOut) {
    Platform::GameObject& barGo = engine->CreateObject("Bar");
    auto& bar = barGo.AddComponent<PowerUpProgressBar>();
    auto& image = engine->CreateObject("Fill", &barGo).AddComponent<Platform::Image>();
    bar.progressBarImage = &image;
    engine->RunFrames(1);
    bar.SetTotalTime(5);
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    engine->RunFrames(150);
    // 150 frames are 2.5 of the 5 seconds, so half of the bar is left.
    EXPECT_NEAR(image.FillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(bar.TimeLapsed(), 2.5f, 0.02f);
    engine->RunFrames(160);
    // Despite its name TimeLapsed counts down: after about 311 frames, or 5.18 s, it stands near
    // -0.18.
    EXPECT_LT(bar.TimeLapsed(), 0.0f) << "run out: the bar now asks to close every frame";
    // Running out does not hide the bar by itself; it stays active until ClearPowerUpProgressBar
    // empties and closes it.
    EXPECT_TRUE(barGo.ActiveSelf());

    bar.ClearPowerUpProgressBar();
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
    EXPECT_FALSE(barGo.ActiveSelf());
}

}  // namespace
