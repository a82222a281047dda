// Animator controllers from content: state behaviours made per animator with their fields, state
// snapshots, and what happens to bad data.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace {

using AnimTest::AnimatorFixture;
using AnimTest::LogCapture;
using AnimTest::State;
using AnimTest::StateLog;
using Platform::Animator;
using Platform::AnimatorController;
using Strings = std::vector<std::string>;

// Loads animator controllers from JSON text and checks what animators playing them do. Content
// faults are handled at two levels: data of the wrong shape keeps the whole asset from loading,
// while data that reads well but cannot be played is logged and then dropped or replaced. Apart
// from the malformed files, the controllers are built through the fixture, put on a new object and
// stepped with the engine, and results are read from state snapshots, log lines and StateLog
// behaviours. A LogCapture holds only lines written during its lifetime, so the place where it is
// declared decides what a test counts.
class AnimatorControllerTest : public AnimatorFixture {};

TEST_F(AnimatorControllerTest, EachAnimatorGetsItsOwnBehavioursWithTheFieldsOfTheContent) {
    AnimatorController* c = Controller("Hero", R"({"layers": [{"name": "Arms", "states": [
        {"name": "Aim", "tag": "Ready", "clip": {"length": 0.8, "loop": true},
         "behaviours": [{"type": "StateLog", "fields": {"label": "aiming", "logUpdates": true}}]}]}]})");
    ASSERT_NE(c, nullptr);
    Animator& first = Animated(c, "first");
    Animator& second = Animated(c, "second");
    StateLog* mine = first.GetBehaviour<StateLog>();
    StateLog* theirs = second.GetBehaviour<StateLog>();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->label, "aiming");
    EXPECT_TRUE(mine->logUpdates);

    // Both animators update in this frame, and only the first goes on for two more, hence 3
    // updates against 1.
    engine.Step();
    second.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(mine->updates, 3);
    EXPECT_EQ(theirs->updates, 1) << "a disabled animator's behaviours hear nothing";

    // lastEnter is a copy made in OnStateEnter, so it still shows normalized time 0 after three
    // frames. The live state has moved on: 3 frames of 1/60 s over a 0.8 s clip make 0.0625. The
    // bare state name and the name with its layer in front both match, but fullPathHash is the
    // hash of the longer one.
    const Platform::AnimatorStateInfo& s = mine->lastEnter;
    EXPECT_TRUE(s.IsName("Aim"));
    EXPECT_TRUE(s.IsName("Arms.Aim"));
    EXPECT_EQ(s.fullPathHash, Animator::StringToHash("Arms.Aim"));
    EXPECT_TRUE(s.IsTag("Ready"));
    EXPECT_FLOAT_EQ(s.length, 0.8f);
    EXPECT_TRUE(s.loop);
    EXPECT_FLOAT_EQ(s.normalizedTime, 0);
    EXPECT_NEAR(first.GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f / 60.0f / 0.8f, 1e-5f);
}

TEST_F(AnimatorControllerTest, TransitionsTheAnimatorCannotPlayAreDroppedWithALogLineAndTheRestWorks) {
    // Must exist before the controller is loaded, because loading writes the messages counted
    // below.
    LogCapture log;
    AnimatorController* c =
        Controller("Sloppy", R"({
        "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Speed", "type": "Float"},
                       {"name": "Go", "type": "Bool"}],
        "layers": [{"defaultState": "Nowhere", "states": [)" +
                                 State("A", 1, true) + "," +
                                 State("B", -2, true, R"({"time": 1.5, "function": "Hit"})") + R"(],
            "transitions": [
                {"from": "A", "to": "Ghost", "conditions": [{"param": "Go", "mode": "If"}]},
                {"from": "A", "to": "B", "conditions": [{"param": "Missing", "mode": "If"}]},
                {"from": "A", "to": "B", "conditions": [{"param": "Speed", "mode": "If"}]},
                {"from": "A", "to": "B"},
                {"from": "A", "to": "B", "conditions": [{"param": "Go", "mode": "If"}]}]}]})");
    ASSERT_NE(c, nullptr);
    // Event times are fractions of the clip, so 1.5 is outside it whatever the length. Transitions
    // are numbered by their place in the content: the fourth is still transition 3 although the
    // three before it were dropped.
    for (const char* culprit :
         {"'Go' is empty or declared twice", "default state 'Nowhere'", "clip length -2", "outside the clip",
          "transition 0 ('A' to 'Ghost')", "unknown parameter 'Missing'",
          "mode If does not suit parameter 'Speed'", "transition 3 ('A' to 'B'): has neither"})
        EXPECT_EQ(log.Count(culprit), 1) << culprit;
    // Just the last transition survives. SetTrigger on Go still fires it below, so the first
    // declaration of Go, the Trigger, is the one in force.
    ASSERT_EQ(c->CompiledLayers()[0].transitions.size(), 1u);

    Animator& a = Animated(c);
    engine.Step();
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"))
        << "the first state stands in for a missing default";
    a.SetTrigger("Go");
    engine.Step();
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
    // B asked for a length of -2 and plays with 1 s instead.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 1.0f);
}

TEST_F(AnimatorControllerTest, MalformedControllersDoNotLoadAndNameTheFileAndPath) {
    // The text in fields becomes the "fields" value of the asset file, which is why each expected
    // path starts with $.fields.
    struct Case {
        const char* fields;
        const char* path;
    };
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "Nonsense"}]}]}]})",
         "$.fields.layers[0].states[0].behaviours[0].type"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "StateLog", "fields": {"colour": 1}}]}]}]})",
         "$.fields.layers[0].states[0].behaviours[0].fields.colour"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"events": [{"time": 0.5}]}}]}]})",
         "$.fields.layers[0].states[0].clip.events[0].function"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"events": [{"function": "F", "arg": [1]}]}}]}]})",
         "$.fields.layers[0].states[0].clip.events[0].arg"},
        {R"({"parameters": [{"name": "T", "type": "Trigger", "default": true}]})",
         "$.fields.parameters[0].default"},
        {R"({"parameters": [{"name": "T", "type": "Colour"}]})", "$.fields.parameters[0].type"},
    };
    int n = 0;
    // Each case gets its own asset name, Broken0 to Broken5, so none can be answered with the
    // result of an earlier one.
    for (const auto& c : cases) {
        const std::string name = "Broken" + std::to_string(n++);
        engine.Content().AddFile(
            "assets/" + name + ".json",
            std::string(R"({"type": "AnimatorController", "fields": )") + c.fields + "}");
        std::string error;
        EXPECT_EQ(engine.Content().Asset(name, error), nullptr) << c.fields;
        EXPECT_NE(error.find("assets/" + name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

TEST_F(AnimatorControllerTest, WritesToParametersTheControllerLacksAreIgnoredAndNamedOnce) {
    AnimatorController* c =
        Controller("Params", R"({"parameters": [{"name": "Speed", "type": "Float", "default": 0.5},
        {"name": "Hits", "type": "Int", "default": 2}], "layers": [{"states": [)" +
                                 State("A", 1, true) + "]}]}");
    Animator& a = Animated(c);
    LogCapture log;
    // Three rounds of the same two bad writes must still give one log line for each.
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("MoveSpeedMultipline", 2);
        a.SetBool("Speed", true);
    }
    EXPECT_EQ(log.Count("no parameter 'MoveSpeedMultipline'"), 1);
    EXPECT_EQ(log.Count("'Speed' of animator controller 'Params' is a Float, not a Bool"), 1);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f) << "a write of the wrong kind changes nothing";
    // A parameter can be reached by the hash of its name as well as by the name.
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("Hits")), 2);
    EXPECT_TRUE(a.HasParameter("Hits"));
    EXPECT_FALSE(a.HasParameter("MoveSpeedMultipline"));

    // An animator without a controller accepts writes and steps; it has no layers, and asking for
    // layer 0 gives a snapshot that matches no state name.
    Animator& bare = Animated(nullptr, "bare");
    bare.SetTrigger("Attack");
    engine.Step();
    EXPECT_EQ(bare.LayerCount(), 0);
    EXPECT_FALSE(bare.GetCurrentAnimatorStateInfo(0).IsName("A"));
}

}  // namespace
