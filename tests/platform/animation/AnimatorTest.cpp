// The animator stepped frame by frame: transitions on parameters, enter/exit order across a blend,
// events under long frames, where events go, layers, Play and CrossFade, speeds and restarts.
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestSupport.h"

namespace {

using AnimTest::AnimatorFixture;
using AnimTest::State;
using AnimTest::StateLog;
using Platform::Animator;
using Platform::AnimatorController;
using Strings = std::vector<std::string>;

// Steps animators frame by frame and compares what happened with exact expected timelines.
// Controllers are written as JSON around states made by State(), whose StateLog behaviours write
// enter and exit lines, while clip events write lines through the EventProbe on the same object.
// Both end up in one shared timeline, which Take() returns and empties, so each check covers just
// the span since the previous Take(). The frame counts are worked out from a 1/60 s frame, except
// in AnimatorFrames, which sets its own frame length.
class AnimatorTest : public AnimatorFixture {};

// STATES is a placeholder that Machine() fills in. Grounded defaults to true, as otherwise the
// IfNot transition would take Idle to Fall at once. Speed has strict comparisons both ways, so a
// value of exactly 0.1 moves neither Idle to Run nor Run to Idle. The Any transition stands last
// in the list on purpose: it must win by its kind, not by its position.
const char* kMachine = R"({
    "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Attack", "type": "Trigger"},
                   {"name": "Grounded", "type": "Bool", "default": true}, {"name": "Weapon", "type": "Int"},
                   {"name": "Dead", "type": "Trigger"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [STATES], "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Run", "to": "Idle", "conditions": [{"param": "Speed", "mode": "Less", "threshold": 0.1}]},
        {"from": "Idle", "to": "Attack", "conditions": [{"param": "Attack", "mode": "If"}]},
        {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1},
        {"from": "Idle", "to": "Fall", "conditions": [{"param": "Grounded", "mode": "IfNot"}]},
        {"from": "Idle", "to": "Rifle", "conditions": [{"param": "Weapon", "mode": "Equals", "threshold": 2}]},
        {"from": "Rifle", "to": "Idle", "conditions": [{"param": "Weapon", "mode": "NotEqual", "threshold": 2}]},
        {"from": "Any", "to": "Death", "conditions": [{"param": "Dead", "mode": "If"}]}
    ]}]})";

// The controller text with its six states put in. The search is case sensitive, so it finds the
// placeholder and not the "states" key. Death has to stay the last state, because a test below
// picks its behaviour with back().
std::string Machine() {
    std::string text = kMachine;
    const std::string states = State("Idle", 1, true) + "," + State("Run", 0.8f, true) + "," +
                               State("Attack", 0.5f, false) + "," + State("Fall", 1, true) + "," +
                               State("Rifle", 1, true) + "," + State("Death", 2, false);
    text.replace(text.find("STATES"), 6, states);
    return text;
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    AnimatorController* machine = Controller("Machine", Machine());
    ASSERT_NE(machine, nullptr);
    struct Case {
        const char* what;
        std::function<void(Animator&)> act;
        int frames;
        const char* expected;
    };
    // The frame counts carry meaning: 1 asks for the change on the very next update, and 5 gives a
    // wrong transition time to show itself. With 40 frames the 0.5 s Attack clip, 30 frames long,
    // plays out and returns to Idle, where a trigger still set would start Attack again.
    const Case cases[] = {
        {"a float above its threshold", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 1, "Run"},
        {"a float at its threshold is not above it", [](Animator& a) { a.SetFloat("Speed", 0.1f); }, 5,
         "Idle"},
        {"a trigger", [](Animator& a) { a.SetTrigger("Attack"); }, 1, "Attack"},
        {"a trigger is used once: the clip ends and the state is not entered again",
         [](Animator& a) { a.SetTrigger("Attack"); }, 40, "Idle"},
        {"a reset trigger fires nothing",
         [](Animator& a) {
             a.SetTrigger("Attack");
             a.ResetTrigger("Attack");
         },
         5, "Idle"},
        {"a bool that is off", [](Animator& a) { a.SetBool("Grounded", false); }, 1, "Fall"},
        {"an int equal to the threshold", [](Animator& a) { a.SetInteger("Weapon", 2); }, 1, "Rifle"},
        {"an int that is not", [](Animator& a) { a.SetInteger("Weapon", 3); }, 5, "Idle"},
        {"Any goes first and does not enter its target again",
         [](Animator& a) {
             a.SetFloat("Speed", 1);
             a.SetTrigger("Dead");
         },
         3, "Death"},
    };
    // The controller is shared by all cases, but parameter values belong to the animator. A new
    // one starts from the defaults, so the Speed of 0.5 from the first case does not reach the
    // second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Animator& a = Animated(machine);
        engine.Step();  // started: in its default state
        c.act(a);
        engine.RunFrames(c.frames);
        EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName(c.expected));
        // A trigger can be read as a bool: true would mean it was set and never used up or reset.
        EXPECT_FALSE(a.GetBool("Attack")) << "no trigger is left set";
        // Speed alone would have led to Run, so reaching Death shows that Any is tried first. Over
        // the three frames Death must be entered once, not once per frame.
        if (std::string(c.expected) == "Death") {
            EXPECT_EQ(a.GetBehaviours<StateLog>().back()->enters, 1);
        }
        engine.DestroyImmediate(a.gameObject());
    }
}

TEST_F(AnimatorTest, ABlendEntersTheNewStateAtItsStartAndLeavesTheOldAtItsEnd) {
    // A: 1 s loop, events at 0.3 and 0.8; B: 1 s loop, event at 0.1. "Go" blends A into B over 0.5 s.
    AnimatorController* c = Controller("Blend",
                                       R"({"parameters": [{"name": "Go", "type": "Trigger"}],
        "layers": [{"states": [)" + State("A", 1, true, R"({"time": 0.3, "function": "Step", "arg": 3},
                                                         {"time": 0.8, "function": "Step", "arg": 8})") +
                                           "," + State("B", 1, true, R"({"time": 0.1, "function": "Hit"})") +
                                           R"(], "transitions": [{"from": "A", "to": "B",
            "conditions": [{"param": "Go", "mode": "If"}], "duration": 0.5}]}]})");
    Animator& a = Animated(c);
    // A is past its event at 0.3 and short of the one at 0.8.
    engine.RunFrames(27);  // 0.45 s
    EXPECT_EQ(Take(), (Strings{"enter A", "probe Step 3"}));

    a.SetTrigger("Go");
    engine.Step();  // the blend starts: A at 0.4667, B at 0.0167
    EXPECT_EQ(Take(), (Strings{"enter B"}));
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A")) << "the old state stays current while blending";
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("B"));

    // B reaches 0.1 six frames into the blend, when A is only at about 0.55, so Hit comes before
    // Step 8. After these 28 frames A stands at 56/60 = 0.933 and B at 29/60 = 0.483.
    engine.RunFrames(28);  // 0.4833 s into the blend: both played, both sent their events
    EXPECT_EQ(Take(), (Strings{"probe Hit", "probe Step 8"}));
    EXPECT_TRUE(a.IsInTransition(0));
    // The behaviours come in the order of the states in the content: A's first, then B's.
    auto logs = a.GetBehaviours<StateLog>();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]->updates, 56) << "A is updated on every frame it plays, the blend's included";
    EXPECT_EQ(logs[1]->updates, 29) << "B from the frame the blend began";

    // The frame that began the blend counts too, so this is its 30th and completes 0.5 s. A has
    // then played 57 frames, 57/60 = 0.95, which is the time its exit reports.
    engine.Step();  // the blend ends
    EXPECT_EQ(Take(), (Strings{"exit A at 0.95"}));
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

// Frame lengths from a steady 60 per second to the longest the engine shows (hitches are cut at 1/3 s).
class AnimatorFrames : public AnimatorFixture, public ::testing::WithParamInterface<float> {
protected:
    // The frame length must be known when the engine is built, so it is passed through the base
    // constructor. GetParam() can be called that early because it is static and needs no finished
    // object.
    AnimatorFrames() : AnimatorFixture(Settings()) {}
    static Platform::EngineSettings Settings() {
        Platform::EngineSettings s;
        s.frameSeconds = GetParam();
        return s;
    }
};

// The same 4.2 s are played at each frame length and must give an identical timeline. With 0.3 s
// frames, Swing ends at 0.4 s, inside the second frame, and the 0.2 s left over must be played by
// Loop rather than lost.
TEST_P(AnimatorFrames, LongFramesSendEveryEventOnceAndInTheSameOrderAsShortOnes) {
    // Swing (0.4 s, once) -> at its end -> Loop (0.25 s, looping) -> after ten runs, blend 0.2 s -> Rest.
    AnimatorController* c = Controller(
        "Frames", R"({"layers": [{"states": [)" +
                      State("Swing", 0.4f, false, R"({"time": 0.5, "function": "Hit"},
                                                         {"time": 1, "function": "Say", "arg": "end"})") +
                      "," + State("Loop", 0.25f, true, R"({"time": 0, "function": "Step", "arg": 0},
                                                         {"time": 0.2, "function": "Step", "arg": 1})") +
                      "," + State("Rest", 1, false, R"({"time": 0, "function": "Say", "arg": "rest"})") +
                      R"(], "transitions": [
            {"from": "Swing", "to": "Loop", "hasExitTime": true, "exitTime": 1},
            {"from": "Loop", "to": "Rest", "hasExitTime": true, "exitTime": 10, "duration": 0.2}]}]})");
    Animated(c);
    // Rounding matters: 0.3f is slightly more than 0.3, so 4.2 / 0.3f falls just below 14 and a
    // plain cast would give 13. The span covers 0.4 s of Swing, 2.5 s of Loop, the 0.2 s blend and
    // the rest of the Rest clip.
    const int frames = static_cast<int>(std::lround(4.2 / GetParam()));
    engine.RunFrames(frames + 1);  // the first frame only starts the components

    // A transition without a duration still enters the new state before it leaves the old one. The
    // exit time is 1.00 even where the frame reaches beyond the end of the clip.
    Strings expected = {"enter Swing", "probe Hit", "probe Say end", "enter Loop", "exit Swing at 1.00"};
    for (int run = 0; run < 10; ++run) {
        expected.push_back("probe Step 0");
        expected.push_back("probe Step 1");
    }
    // Run ten ends exactly at the exit time: its start event sounds, then the blend begins and the
    // loop plays on through it; Rest's start comes before the loop's next event even when one frame
    // holds both.
    expected.insert(expected.end(),
                    {"probe Step 0", "enter Rest", "probe Say rest", "probe Step 1", "exit Loop at 10.80"});
    EXPECT_EQ(Take(), expected);
}

// The last value is longer than a whole run of Loop, so one frame can hold events from more than
// one run.
INSTANTIATE_TEST_SUITE_P(FrameLengths, AnimatorFrames, ::testing::Values(1.0f / 60.0f, 0.1f, 0.3f));

TEST_F(AnimatorTest, EventsCallTheFirstComponentWithTheirOperationAndSayWhenThereIsNone) {
    AnimatorController* c =
        Controller("Calls", R"({"layers": [{"states": [)" +
                                State("Talk", 0.5f, true, R"({"time": 0.1, "function": "Step", "arg": 4},
                                                        {"time": 0.2, "function": "Say", "arg": "hi"},
                                                        {"time": 0.3, "function": "Scale", "arg": 1.5},
                                                        {"time": 0.4, "function": "Missing"})") +
                                "]}]}");
    Animator& a = Animated(c);
    // Both probes offer the same operations. The labels show which one an event reached, and
    // "second" must never appear.
    a.gameObject().GetComponent<AnimTest::EventProbe>()->label = "first";
    a.gameObject().AddComponent<AnimTest::EventProbe>().label = "second";
    AnimTest::LogCapture log;
    // 61 frames are 1.017 s, just into the third run and still before its first event at 0.1.
    engine.RunFrames(61);  // two runs of the clip
    EXPECT_EQ(Take(), (Strings{"enter Talk", "first Step 4", "first Say hi", "first Scale 1.50",
                               "first Step 4", "first Say hi", "first Scale 1.50"}));
    EXPECT_EQ(log.Count("'Missing'"), 1) << "named once, not at every run";
}

TEST_F(AnimatorTest, EventsOfALayerSoundOnlyWhileItHasWeightButItsBehavioursAlwaysRun) {
    AnimatorController* c = Controller(
        "Layers", R"({"layers": [
        {"name": "Base", "weight": 0, "states": [)" +
                      State("Walk", 0.5f, true, R"({"time": 0.5, "function": "Step", "arg": 0})") +
                      R"(]},
        {"name": "Arms", "weight": 0, "states": [)" +
                      State("Aim", 0.5f, true, R"({"time": 0.5, "function": "Step", "arg": 1})") + "]}]}");
    Animator& a = Animated(c);
    EXPECT_EQ(a.LayerCount(), 2);
    EXPECT_EQ(a.GetLayerIndex("Arms"), 1);
    // 31 frames are 0.517 s, so each 0.5 s clip has passed its halfway event once. Aim's event
    // stays silent at weight 0, yet its behaviour has logged the enter.
    engine.RunFrames(31);
    EXPECT_EQ(Take(), (Strings{"enter Walk", "enter Aim", "probe Step 0"}))
        << "the base layer always plays in full";
    // A small weight is enough: events are sent or not sent, without regard to how much the layer
    // counts. The next 30 frames take both clips past their halfway event once more, base layer
    // first.
    a.SetLayerWeight(1, 0.25f);
    engine.RunFrames(30);
    EXPECT_EQ(Take(), (Strings{"probe Step 0", "probe Step 1"}));
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.25f);
    // Weights above 1 are cut to 1.
    a.SetLayerWeight(1, 7);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, PlayAndCrossFadeTakeOverAtTheNextUpdate) {
    AnimatorController* c = Controller("Jumps", R"({"layers": [{"states": [)" + State("A", 1, true) + "," +
                                                    State("B", 1, true) + "," + State("C", 2, true) + "]}]}");
    Animator& a = Animated(c);
    engine.RunFrames(10);
    // Drops the "enter A" line, so the next check sees only the jump.
    Take();
    // Play only records the request. The current state is still A until the engine steps.
    a.Play("B", -1, 0.25f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
    // A leaves at 10/60 = 0.17, the time it had before this frame; had it been advanced once more,
    // it would report 0.18. The frame's own time goes to B, on top of the 0.25 it was started at.
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"enter B", "exit A at 0.17"}))
        << "a jump enters, then leaves, as a blend of no length";
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 1.0f / 60.0f, 1e-4f);

    // The fade length is a fraction of the state being left. Measured against the 2 s of C it
    // would take 60 frames, and the exit below would not come yet.
    a.CrossFade("C", 0.5f);  // half of B's second: 30 frames
    engine.RunFrames(29);
    EXPECT_EQ(Take(), (Strings{"enter C"}));
    EXPECT_TRUE(a.IsInTransition(0));
    // B began the fade at 0.267 and played 0.5 s more, which gives the 0.77 in its exit line.
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"exit B at 0.77"}));

    AnimTest::LogCapture log;
    // A jump to an unknown state is logged and leaves the playing state alone.
    a.Play("Nowhere");
    engine.Step();
    EXPECT_EQ(log.Count("'Nowhere'"), 1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("C"));
}

TEST_F(AnimatorTest, SpeedsAndTheUpdateModeScaleTheClock) {
    AnimatorController* c =
        Controller("Speeds", R"({"parameters": [{"name": "Mult", "type": "Float", "default": 1}],
        "layers": [{"states": [)" +
                                 State("Idle", 1, true, "", R"("speedParameter": "Mult")") + "]}]}");
    struct Case {
        const char* what;
        float animatorSpeed;
        float multiplier;
        float timeScale;
        Platform::AnimatorUpdateMode mode;
        float expected;  // normalised time after 30 frames
    };
    const Case cases[] = {
        {"normal", 1, 1, 1, Platform::AnimatorUpdateMode::Normal, 0.5f},
        {"twice as fast", 2, 1, 1, Platform::AnimatorUpdateMode::Normal, 1.0f},
        {"the state's speed parameter", 1, 0.5f, 1, Platform::AnimatorUpdateMode::Normal, 0.25f},
        {"a paused game stops it", 1, 1, 0, Platform::AnimatorUpdateMode::Normal, 0},
        {"unless it runs on real time", 1, 1, 0, Platform::AnimatorUpdateMode::UnscaledTime, 0.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Undoes the pause left by an earlier case, so that each animator starts on a running
        // clock.
        engine.time().timeScale = 1;
        Animator& a = Animated(c);
        a.speed = k.animatorSpeed;
        a.updateMode = k.mode;
        a.SetFloat("Mult", k.multiplier);
        // One frame at normal time starts the animator. Measuring from here keeps that frame out
        // of the result, and only then is the time scale of the case applied.
        engine.Step();
        const float start = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
        engine.time().timeScale = k.timeScale;
        engine.RunFrames(30);
        // Normalized time of a looping state is not wrapped at 1, so the difference is right also
        // at double speed, where 30 frames cover a full run.
        EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime - start, k.expected, 1e-4f);
        engine.DestroyImmediate(a.gameObject());
    }
}

TEST_F(AnimatorTest, AReEnabledAnimatorStartsOverWithoutLeavingItsStates) {
    AnimatorController* c = Controller("Restart", Machine());
    Animator& a = Animated(c);
    a.SetFloat("Speed", 1);
    engine.RunFrames(3);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    Take();
    a.SetEnabled(false);
    engine.RunFrames(3);
    // Enabling resets the parameters at once, before any frame has run; the state follows at the
    // next update.
    a.SetEnabled(true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0) << "parameters are back to their defaults";
    EXPECT_TRUE(a.GetBool("Grounded"));
    engine.Step();
    // The last Take() was before the animator was disabled, so an exit line written at that moment
    // would show up too.
    EXPECT_EQ(Take(), (Strings{"enter Idle"})) << "no exit for the state it was in";
}

}  // namespace
