/*
 * Drives a character's animations frame by frame in a headless engine and checks what the driver
 * reports: its state, its blocking flags, its callbacks and the animator's parameters and layer
 * weights. The fixture builds one hero from JSON and leaves him in Idle; most tests then call Aim,
 * request an animation and step until a state is reached. Frames last 1/60 s, so frame counts in
 * the tests stand for clip times, and changing a clip's length in the hero's animator asset can
 * move these expectations.
 */
#include "animations/CharacterAnimatorController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "animations/AnimationActionResponce.h"
#include "animations/CharacterAnimatorEventSender.h"
#include "animations/PreviewCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace {

using Animations::AnimationActionResponce;
using Animations::AnimationResponce;
using Animations::CharacterAnimationState;
using Animations::CharacterAnimatorController;
using Weapons::FirearmType;

std::string Name(AnimationResponce r) {
    switch (r) {
        case AnimationResponce::None:
            return "None";
        case AnimationResponce::Start:
            return "Start";
        case AnimationResponce::Update:
            return "Update";
        case AnimationResponce::End:
            return "End";
        case AnimationResponce::Break:
            return "Break";
    }
    return "?";
}

// The table is indexed by the state's numeric value, so its order must match the enum's, and a new
// state needs its entry here or the lookup reads past the end.
std::string Name(CharacterAnimationState s) {
    static const char* names[] = {"None",       "Idle",        "Run",    "Fire", "Aim",
                                  "TakeDamage", "SwipeWeapon", "Reload", "Death"};
    return names[static_cast<int>(s)];
}

// The hero's rig as the game builds it: the driver on the character, the animator and the clip
// event receiver on its model, playing the hero's own animator asset.
class CharacterAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene has to exist first, because Build adds its tree to the active scene.
        engine.NewScene("test");
        Build(R"({"name": "Hero", "id": "hero",
                  "components": [{"type": "CharacterAnimatorController", "fields": {
                      "animator": {"object": "model"}, "animatorEventSender": {"object": "model"}}}],
                  "children": [{"name": "Model", "id": "model", "components": [
                      {"type": "Animator", "fields": {"controller": {"asset": "Animators/Hero"}}},
                      {"type": "CharacterAnimatorEventSender"}]}]})");
        hero = engine.FindObjectOfType<CharacterAnimatorController>();
        ASSERT_NE(hero, nullptr);
        animator = hero->Animator();
        ASSERT_NE(animator, nullptr);
        Frames(2);  // starts, enters Idle
    }

    // Builds an object tree from JSON text and makes it live in the active scene. A build failure
    // is reported with the content library's own message.
    Platform::GameObject& Build(const std::string& text) {
        std::string error;
        auto root = engine.Content().BuildObject(nlohmann::json::parse(text), "test", error);
        EXPECT_TRUE(root) << error;
        // Taken before the move below, after which root no longer owns the object and can't be
        // used to reach it.
        Platform::GameObject& ref = *root;
        engine.AddLiveTree(std::move(root), &engine.ActiveScene(), nullptr);
        return ref;
    }
    void Frames(int n) { engine.RunFrames(n); }
    /// Steps until the driver reports `state`; false after `maxFrames`.
    bool RunUntilState(CharacterAnimationState state, int maxFrames = 240) {
        return engine.RunUntil([&] { return hero->NowAnimationState() == state; }, maxFrames);
    }
    /// Brings the hero from Idle into Aim the way the hero controller does: by asking if he is ready.
    void Aim() {
        ASSERT_EQ(hero->NowAnimationState(), CharacterAnimationState::Idle);
        // The question has a side effect: asking an idle hero whether he is ready is what sets the
        // animator's Aim flag. Without this call the wait below would have nothing to bring him
        // into Aim.
        EXPECT_FALSE(hero->IsReadyToAttack());
        ASSERT_TRUE(RunUntilState(CharacterAnimationState::Aim));
    }

    Platform::Engine engine;
    CharacterAnimatorController* hero = nullptr;
    Platform::Animator* animator = nullptr;
};

TEST_F(CharacterAnimatorTest, AnIdleHeroIsAskedToAimAndIsReadyOnlyOnceAiming) {
    EXPECT_FALSE(hero->IsReadyToAttack());
    // Set by the question above, before a single further frame has run.
    EXPECT_TRUE(animator->GetBool("Aim"));
    ASSERT_TRUE(RunUntilState(CharacterAnimationState::Aim));
    EXPECT_TRUE(hero->IsReadyToAttack());
}

TEST_F(CharacterAnimatorTest, ReloadFramesBlockAttacksFromStartToEnd) {
    Aim();
    hero->PlayReloadAnimation(2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("ReloadMultiplineSpeed"), 2.0f);
    ASSERT_TRUE(RunUntilState(CharacterAnimationState::Reload));
    EXPECT_TRUE(hero->IsReloadingWeapon());
    EXPECT_FALSE(hero->IsReadyToAttack());
    // At double speed the 1 s clip ends within 0.5 s and the hero goes back through Idle to Aim.
    Frames(40);
    EXPECT_FALSE(hero->IsReloadingWeapon());
    // Aim asserts that the hero stands in Idle, so this also proves that the 40 frames (0.67 s)
    // brought him out of the reload.
    Aim();
    EXPECT_TRUE(hero->IsReadyToAttack());
}

TEST_F(CharacterAnimatorTest, EveryFirearmKindFiresOnceOnItsOwnShotFrame) {
    struct Case {
        FirearmType held;
        int shots;
    };
    for (const Case c : {Case{FirearmType::Pistol, 1}, Case{FirearmType::Rifle, 1},
                         Case{FirearmType::Shotgun, 1}, Case{FirearmType::Other, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.held));
        hero->ChangeAnimatorLayer(c.held);
        // Only needed when he isn't aiming yet: a round ends in Aim, so the next one can start
        // from there, while Aim itself insists on Idle.
        if (hero->NowAnimationState() != CharacterAnimationState::Aim)
            Aim();
        int shots = 0;
        hero->PlayFireAnimation([&] { ++shots; }, nullptr);
        ASSERT_TRUE(RunUntilState(CharacterAnimationState::Fire));
        // Waiting for the return to Aim lets the whole clip play, so a second shot callback late
        // in it would be counted too. It also keeps the callback from outliving the counter it
        // captures by reference.
        ASSERT_TRUE(RunUntilState(CharacterAnimationState::Aim));
        EXPECT_EQ(shots, c.shots);
    }
}

TEST_F(CharacterAnimatorTest, ChangingLayerLeavesTheLastLayerAlone) {
    ASSERT_EQ(animator->LayerCount(), 4);
    // An odd weight marks the last layer, so that any write to it, whether 0 or 1, would show.
    animator->SetLayerWeight(3, 0.5f);
    hero->ChangeAnimatorLayer(FirearmType::Shotgun);
    // Shotgun selects layer 2 and clears the other firearm layers; Rifle below selects layer 1.
    // All weights are compared at once, so a layer left on by mistake fails as well.
    EXPECT_EQ(std::vector<float>({animator->GetLayerWeight(0), animator->GetLayerWeight(1),
                                  animator->GetLayerWeight(2), animator->GetLayerWeight(3)}),
              std::vector<float>({0, 0, 1, 0.5f}));
    hero->ChangeAnimatorLayer(FirearmType::Rifle);
    EXPECT_EQ(std::vector<float>({animator->GetLayerWeight(1), animator->GetLayerWeight(2)}),
              std::vector<float>({1, 0}));
    EXPECT_EQ(hero->NowFirearmType(), FirearmType::Rifle);

    // On a two-layer animator only layer 0 is a firearm layer.
    engine.Content().AddFile("assets/TwoLayers.json", R"({"type": "AnimatorController", "fields": {
        "layers": [{"name": "A", "states": [{"name": "S", "clip": {"length": 1}}]},
                   {"name": "B", "weight": 0.25, "states": [{"name": "S", "clip": {"length": 1}}]}]}})");
    Build(R"({"name": "Small", "components": [{"type": "CharacterAnimatorController", "fields": {
                  "animator": {"object": "m"}, "animatorEventSender": {"object": "m"}}}],
              "children": [{"name": "M", "id": "m", "components": [
                  {"type": "Animator", "fields": {"controller": {"asset": "TwoLayers"}}},
                  {"type": "CharacterAnimatorEventSender"}]}]})");
    auto* small = engine.Find("Small")->GetComponent<CharacterAnimatorController>();
    // Shotgun's layer 2 lies outside the single firearm layer here, so layer 0 is cleared and
    // nothing is raised, while layer 1, being the last, keeps its 0.25.
    small->ChangeAnimatorLayer(FirearmType::Shotgun);
    EXPECT_EQ(small->Animator()->GetLayerWeight(0), 0.0f);
    EXPECT_EQ(small->Animator()->GetLayerWeight(1), 0.25f);
}

TEST_F(CharacterAnimatorTest, SpeedFallsToExactlyZeroInAFifthOfASecondAfterRelease) {
    hero->PlayMoveAnimation(1);
    std::vector<float> written;
    // Each round steps one frame and then asks for speed 0, which lowers the parameter by 5 x
    // 1/60. From 1 that takes 12 calls, so written[11] is 1 - 60/60 = 0, and the 14 rounds leave
    // two more to show that it stays there.
    for (int frame = 0; frame < 14; ++frame) {
        Frames(1);
        hero->PlayMoveAnimation(0);
        written.push_back(animator->GetFloat("Speed"));
    }
    EXPECT_NEAR(written[0], 1 - 5.0f / 60, 1e-5);
    EXPECT_NEAR(written[1], 1 - 10.0f / 60, 1e-5);
    // An exact comparison on purpose: a tiny remainder or a slow approach towards zero would not
    // be found.
    const auto zero = std::find(written.begin(), written.end(), 0.0f);
    ASSERT_NE(zero, written.end());
    EXPECT_GE(zero - written.begin(), 10);
    EXPECT_LE(zero - written.begin(), 11);
    for (auto it = written.begin() + 1; it != zero; ++it)
        EXPECT_LT(*it, *(it - 1));
    EXPECT_TRUE(std::all_of(zero, written.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(CharacterAnimatorTest, TheSubscriberHearsItsStateEndOrBreakAndIsReleased) {
    Aim();
    std::vector<std::string> heard;
    auto listen = [&](const AnimationActionResponce& r) {
        // Update records are dropped, so the list holds only changes and doesn't depend on how
        // many frames were run.
        if (r.Responce() != AnimationResponce::Update)
            heard.push_back(Name(r.Responce()) + " " + Name(r.AnimationState()));
    };

    // Played to its end: End, then the release repeats the same record as Break.
    hero->PlayFireAnimation(nullptr, listen);
    EXPECT_FALSE(hero->IsReadyToAttack());
    Frames(60);
    // The new state's Start comes before the old state's End, and the subscriber hears both
    // because it is released only after its own state has ended.
    EXPECT_EQ(heard, (std::vector<std::string>{"Start Fire", "Start Aim", "End Fire", "Break Fire"}));
    EXPECT_TRUE(hero->IsReadyToAttack());

    // Left halfway (the stick moves): Break twice.
    heard.clear();
    hero->PlayFireAnimation(nullptr, listen);
    ASSERT_TRUE(RunUntilState(CharacterAnimationState::Fire));
    hero->PlayMoveAnimation(1);
    Frames(30);
    // The first Break Fire reports the interrupted state, the second the release of the
    // subscriber. Start Run comes before both, in the same order as above.
    EXPECT_EQ(heard, (std::vector<std::string>{"Start Fire", "Start Run", "Break Fire", "Break Fire"}));

    // Replacing the subscriber sends the old one Break on the latest record.
    heard.clear();
    hero->SetCurrentActionResponse(listen);
    // One frame lets the new subscriber receive a record of the running state. That Update is
    // filtered out, but it is the latest record, which the replacement below repeats as Break.
    Frames(1);
    hero->SetCurrentActionResponse(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"Break Run"}));
}

TEST_F(CharacterAnimatorTest, ASwapRunsItsActionOnTheSwapFrameAndBlocksAttacksUntilItsEnd) {
    Aim();
    int swaps = 0;
    hero->PlaySwipeWeaponAnimation([&] { ++swaps; });
    // The flag is up from the request itself, before the animator has entered the swap state, so
    // no attack can slip into the gap.
    EXPECT_TRUE(hero->IsSwipedWeapon());
    EXPECT_FALSE(hero->IsReadyToAttack());
    ASSERT_TRUE(RunUntilState(CharacterAnimationState::SwipeWeapon));
    Frames(10);  // 0.17 s of the 0.5 s clip: before the swap frame
    EXPECT_EQ(swaps, 0);
    // Waits on the flag rather than the state, so the checks below see the very frame on which the
    // swap ends: its action has run once and he is back in Idle, not yet in Aim.
    ASSERT_TRUE(engine.RunUntil([&] { return !hero->IsSwipedWeapon(); }, 60));
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(hero->NowAnimationState(), CharacterAnimationState::Idle);
}

TEST_F(CharacterAnimatorTest, ARevivedHeroIsNotLeftBlockedByAReloadThatDeathCutShort) {
    Aim();
    hero->PlayReloadAnimation(1);
    ASSERT_TRUE(RunUntilState(CharacterAnimationState::Reload));
    // Interrupts the reload before its clip can end, so the reload's normal finish never gets to
    // clear its block.
    hero->PlayDeathAnimation(nullptr);
    EXPECT_TRUE(hero->IsDead());
    ASSERT_TRUE(RunUntilState(CharacterAnimationState::Death));
    // Two seconds, to show that the death state holds instead of falling back to another one.
    Frames(120);
    EXPECT_EQ(hero->NowAnimationState(), CharacterAnimationState::Death);

    hero->SetDeathStateAnimation(false);
    hero->ResetAnimations();
    ASSERT_TRUE(RunUntilState(CharacterAnimationState::Idle));
    Aim();
    // The real point of the test: a reload flag left over from before death would keep this false
    // even while he aims.
    EXPECT_TRUE(hero->IsReadyToAttack());
}

TEST_F(CharacterAnimatorTest, ThePreviewShowRepeatsAfterItsPauseUntilStopped) {
    Build(R"({"name": "MenuHero", "id": "mh", "components": [
                  {"type": "CharacterAnimatorController", "fields": {
                      "animator": {"object": "m"}, "animatorEventSender": {"object": "m"}}},
                  {"type": "PreviewCharacter", "fields": {"animatorController": {"object": "mh"},
                                                          "delayRestartPreviewAnimations": 1.0}}],
              "children": [{"name": "M", "id": "m", "components": [
                  {"type": "Animator", "fields": {"controller": {"asset": "Animators/Hero"}}},
                  {"type": "CharacterAnimatorEventSender"}]}]})");
    // Points the fixture at the new character; the hero built in SetUp stays in the scene but is
    // no longer looked at.
    hero = engine.Find("MenuHero")->GetComponent<CharacterAnimatorController>();
    animator = hero->Animator();
    int shows = 0;
    bool wasPreview = false;
    // Two 2.4 s shows with a 1 s pause fit into 6.5 s; a third would start at 6.8 s.
    for (int frame = 0; frame < 390; ++frame) {
        Frames(1);
        const bool preview = animator->GetCurrentAnimatorStateInfo(0).IsName("Preview");
        // Counts entries into the state, not frames spent in it: only a frame in Preview that
        // follows one outside adds 1.
        shows += preview && !wasPreview;
        wasPreview = preview;
    }
    EXPECT_EQ(shows, 2);
    // The second show ends at about 2.4 + 1 + 2.4 = 5.8 s, so at 6.5 s the pause is running and a
    // third show is scheduled.
    EXPECT_TRUE(hero->IsPreviewRestartPending());
    hero->StopPreviewAnimations();
    EXPECT_FALSE(hero->IsPreviewRestartPending());
    // Four more seconds reach about 10.5 s. With shows starting every 3.4 s, a fourth would have
    // begun at 10.2 s and still be playing, so a restart that was not cancelled would show here.
    Frames(240);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Preview"));
}

}  // namespace
