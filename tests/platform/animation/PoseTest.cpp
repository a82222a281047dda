// Poses sampled from the tracks of the states an animator plays: keys and what lies between them,
// looping and one-shot clips, cross-fades, layer weights, and tracks the animator cannot play.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "platform/animation/Pose.h"

namespace {

using AnimTest::AnimatorFixture;
using AnimTest::LogCapture;
using Platform::Animator;
using Platform::AnimatorController;
using Platform::NodeOffset;
using Platform::Pose;

// A state whose clip carries these tracks.
std::string Clip(const std::string& name, float length, bool loop, const std::string& tracks) {
    // Doubled braces print as single ones in fmt. The tracks go between the brackets unquoted, so
    // the argument may be several Track() results joined with commas.
    return fmt::format(R"({{"name": "{}", "clip": {{"length": {}, "loop": {}, "tracks": [{}]}}}})", name,
                       length, loop ? "true" : "false", tracks);
}

std::string Track(const std::string& path, const std::string& property, const std::string& interpolation,
                  const std::string& keys) {
    // The keys are pasted in as they are; an empty string yields an empty array, which the "no
    // keys" case uses.
    return fmt::format(R"({{"path": "{}", "property": "{}", "interpolation": "{}", "keys": [{}]}})", path,
                       property, interpolation, keys);
}

// Comparing a turned vector instead of the quaternion avoids the sign question, as q and -q turn a
// vector the same way.
glm::vec3 Turned(const glm::quat& q, const glm::vec3& v) {
    return q * v;
}

class PoseTest : public AnimatorFixture {};

// Positions, rotations and scales are read from one animator by jumping to a state at a normalised
// time. That time is a share of the clip's length: 0.75 of the 2 s Linear clip is 1.5 s, halfway
// between 1 and 3, so x is 2.
TEST_F(PoseTest, TracksAreSampledAtAndBetweenTheirKeys) {
    // x: 0 -> 1 -> 3 at 0, 1 and 2 s: linear halfway is the mean, the curve bends with its tangents
    // (flat at the ends, 1.5 per second at the middle key).
    const std::string ramp = R"({"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]},
                                {"time": 2, "value": [3, 0, 0]})";
    AnimatorController* c =
        Controller("Keys", R"({"layers": [{"states": [)" +
                               Clip("Linear", 2, false, Track("a", "position", "linear", ramp)) + "," +
                               Clip("Cubic", 2, false, Track("a", "position", "cubic", ramp)) + "," +
                               Clip("Turn", 2, false,
                                    Track("a", "rotation", "linear",
                                          R"({"time": 0, "value": [0, 0, 0]},
                                                                 {"time": 1, "value": [0, 90, 0]},
                                                                 {"time": 2, "value": [90, 0, 90]})")) +
                               "," +
                               Clip("Grow", 1, true,
                                    Track("a", "scale", "linear",
                                          R"({"time": 0.5, "value": [1, 1, 1]},
                                                                 {"time": 1, "value": [2, 3, 1]})")) +
                               "]}]}");
    ASSERT_NE(c, nullptr);
    Animator& a = Animated(c);

    // The defaults are a node at rest: no offset, facing +z, scale 1. A case that names one
    // property therefore also checks that the other two were left alone.
    struct Case {
        const char* what;
        const char* state;
        float normalizedTime;
        float advance;  // seconds played after the jump
        glm::vec3 position{0.0f};
        glm::vec3 forward{0, 0, 1};  // where the node's rotation turns +z
        glm::vec3 scale{1.0f};
    };
    // For the cubic cases the middle tangent is (3 - 0) / 2 s = 1.5. Halfway through the first
    // second x is 0.5 - 0.125 * 1.5 = 0.3125, and halfway through the second it is 2 + 0.125 * 1.5
    // = 2.1875. For the Euler case (90, 0, 90), the turn about x takes +z to -y and the turn about
    // z takes that to +x; in the other order the result would be -y.
    const std::vector<Case> cases = {
        {"linear at a key", "Linear", 0.5f, 0, {1, 0, 0}},
        {"linear between keys", "Linear", 0.75f, 0, {2, 0, 0}},
        {"linear at the first key", "Linear", 0, 0, {0, 0, 0}},
        {"cubic at a key", "Cubic", 0.5f, 0, {1, 0, 0}},
        {"cubic between keys follows the tangents", "Cubic", 0.25f, 0, {0.3125f, 0, 0}},
        {"cubic after the middle key", "Cubic", 0.75f, 0, {2.1875f, 0, 0}},
        {"a one-shot clip holds its last frame", "Cubic", 0, 5.0f, {3, 0, 0}},
        {"rotation slerped halfway",
         "Turn",
         0.25f,
         0,
         {},
         {glm::sin(glm::radians(45.0f)), 0, glm::cos(glm::radians(45.0f))}},
        {"Euler degrees turn about x, then y, then z", "Turn", 1, 0, {}, {1, 0, 0}},
        {"scale holds its first key before it", "Grow", 0.25f, 0, {}, {0, 0, 1}, {1, 1, 1}},
        {"scale between keys", "Grow", 0.75f, 0, {}, {0, 0, 1}, {1.5f, 2, 1}},
        {"a looping clip wraps its normalised time", "Grow", 3.75f, 0, {}, {0, 0, 1}, {1.5f, 2, 1}},
        {"a long frame over a looping clip wraps", "Grow", 0, 10.75f, {}, {0, 0, 1}, {1.5f, 2, 1}},
    };
    // One pose serves the whole loop, so SamplePose has to replace what the previous case left
    // there.
    Pose pose;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        a.Play(k.state, 0, k.normalizedTime);
        // A step of zero lets the jump take hold first, so the next call plays exactly k.advance
        // seconds from it. On the looping 1 s clip 10.75 s ends at 0.75, while the one-shot clip
        // stays at its end.
        a.Advance(0);
        a.Advance(k.advance);
        a.SamplePose(pose);
        ASSERT_EQ(pose.Size(), 1u);
        const NodeOffset* o = pose.Find("a");
        ASSERT_NE(o, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(o->position[i], k.position[i], 1e-4f) << "position " << i;
            EXPECT_NEAR(Turned(o->rotation, {0, 0, 1})[i], k.forward[i], 1e-4f) << "forward " << i;
            EXPECT_NEAR(o->scale[i], k.scale[i], 1e-4f) << "scale " << i;
        }
    }
}

// Two states share the arm, while the head belongs to A alone and the leg to B alone; the Over
// layer touches just the arm. This separates blending between two values from blending against
// rest.
TEST_F(PoseTest, CrossFadesAndLayersBlendOnlyTheNodesAndPropertiesTheyMove) {
    // One key each: the values do not depend on time, only on the blend.
    auto hold = [](const char* path, const char* property, const char* value) {
        // A single key at time 0 holds its value for the whole clip, before and after any loop.
        return Track(path, property, "linear", fmt::format(R"({{"time": 0, "value": {}}})", value));
    };
    AnimatorController* c = Controller(
        "Blend",
        R"({"layers": [{"name": "Base", "states": [)" +
            Clip("A", 1, true,
                 hold("arm", "position", "[2, 0, 0]") + "," + hold("head", "rotation", "[0, 90, 0]")) +
            "," +
            Clip("B", 1, true,
                 hold("arm", "position", "[4, 0, 0]") + "," + hold("leg", "scale", "[3, 3, 3]")) +
            R"(]}, {"name": "Over", "weight": 0, "states": [)" +
            Clip("Wave", 1, true,
                 hold("arm", "position", "[10, 0, 0]") + "," + hold("arm", "scale", "[2, 2, 2]")) +
            "]}]}");
    ASSERT_NE(c, nullptr);
    Animator& a = Animated(c);
    Pose pose;
    a.Advance(0);
    a.SamplePose(pose);
    // The two nodes are the arm and the head of A, the first state of the base layer, which plays
    // without being asked for.
    EXPECT_EQ(pose.Size(), 2u) << "a layer of weight 0 adds nothing";
    EXPECT_EQ(pose.Find("leg"), nullptr) << "no playing state moves the leg";

    a.CrossFadeInFixedTime("B", 1.0f, 0);
    // The zero step starts the fade, so the half second after it is exactly half of the 1 s fade.
    a.Advance(0);
    a.Advance(0.5f);
    ASSERT_TRUE(a.IsInTransition(0));
    a.SamplePose(pose);
    // A node moved by either side of the fade is in the pose: arm from both, head from A, leg from
    // B.
    ASSERT_EQ(pose.Size(), 3u);
    // The arm lies between 2 and 4, so 3. The leg goes from rest scale 1 towards 3, so 2, and the
    // head from 90 degrees back to 0, so 45.
    EXPECT_NEAR(pose.Find("arm")->position.x, 3.0f, 1e-4f) << "halfway between the two states";
    EXPECT_NEAR(pose.Find("leg")->scale.x, 2.0f, 1e-4f) << "halfway from rest to the incoming state";
    EXPECT_NEAR(glm::degrees(glm::angle(pose.Find("head")->rotation)), 45.0f, 1e-2f)
        << "halfway from the outgoing state back to rest";

    a.SetLayerWeight(1, 0.5f);
    // Sampled again without an Advance: a new layer weight counts at once, while the fade stays at
    // its halfway point.
    a.SamplePose(pose);
    const NodeOffset* arm = pose.Find("arm");
    ASSERT_NE(arm, nullptr);
    // The layer blends on top of the finished base result: 3 + (10 - 3) * 0.5 = 6.5. For the scale
    // the base has nothing, so it is 1 + (2 - 1) * 0.5 = 1.5.
    EXPECT_NEAR(arm->position.x, 6.5f, 1e-4f) << "the layer takes half of the node over";
    EXPECT_NEAR(arm->scale.x, 1.5f, 1e-4f) << "a property the base leaves at rest blends from rest";
    EXPECT_NEAR(pose.Find("leg")->scale.x, 2.0f, 1e-4f) << "the layer leaves what it does not move";

    // With the half second from before this makes 1.5 s, past the end of the 1 s fade, so B now
    // plays alone and the leg reaches its full scale of 3.
    a.Advance(1.0f);
    ASSERT_FALSE(a.IsInTransition(0));
    a.SetLayerWeight(1, 1.0f);
    a.SamplePose(pose);
    EXPECT_EQ(pose.Find("head"), nullptr) << "the state faded out leaves nothing behind";
    EXPECT_NEAR(pose.Find("arm")->position.x, 10.0f, 1e-4f) << "a full layer replaces the node";
    EXPECT_NEAR(pose.Find("leg")->scale.x, 3.0f, 1e-4f);
}

// A good track on node "a" comes first and the bad one second, so the message must name track 1,
// counting from 0, and the good one must still move its node.
TEST_F(PoseTest, BadTracksAreDroppedWithOneLogLineAndTheRestPlays) {
    struct Case {
        const char* what;
        std::string track;
        const char* logged;
    };
    const std::string key = R"({"time": 0, "value": [1, 2, 3]})";
    // Equal key times count as out of order: 0, 0.5, 0.5 fails at key 2. In the last case the bad
    // track would put x at 1 and the good one at 5, so the final check shows that the first track
    // wins.
    const std::vector<Case> cases = {
        {"unknown property", Track("b", "colour", "linear", key), "unknown property 'colour'"},
        {"unknown interpolation", Track("b", "position", "bouncy", key), "unknown interpolation 'bouncy'"},
        {"keys out of order", Track("b", "position", "linear", key + R"(, {"time": 0.5, "value": [0, 0, 0]},
             {"time": 0.5, "value": [0, 0, 0]})"),
         "key 2 at 0.5 s does not come after key 1"},
        {"a value of the wrong size",
         Track("b", "rotation", "cubic", key + R"(, {"time": 1, "value": [0, 0]})"),
         "key 1 has 2 numbers; a rotation takes 3"},
        {"a negative time", Track("b", "scale", "linear", R"({"time": -1, "value": [1, 1, 1]})"),
         "key 0 has time -1"},
        {"no keys", Track("b", "scale", "linear", ""), "no keys"},
        {"no path", Track("", "scale", "linear", key), "no node path"},
        {"a second track on the same property", Track("a", "position", "linear", key),
         "a second track on the same node and property"},
    };
    // Gives each controller its own asset name, since Controller() adds a file under that name and
    // loads it.
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Created inside the loop and before the controller is loaded, so it holds the lines of
        // this case and includes those written during loading.
        LogCapture log;
        AnimatorController* c = Controller(
            fmt::format("Bad{}", n++),
            R"({"layers": [{"states": [)" +
                Clip("S", 1, true,
                     Track("a", "position", "linear", R"({"time": 0, "value": [5, 0, 0]})") + "," + k.track) +
                "]}]}");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(log.Count(k.logged), 1);
        EXPECT_EQ(log.Count("track 1"), 1) << "names the track";
        // Together with the two counts this proves that the reason and the track number stand in
        // one and the same line.
        EXPECT_EQ(log.lines.size(), 1u);
        ASSERT_EQ(c->CompiledLayers()[0].states[0].tracks.size(), 1u);

        Animator& a = Animated(c);
        a.Advance(0.25f);
        Pose pose;
        a.SamplePose(pose);
        // Size 1 shows that node "b" of the dropped tracks does not appear in the pose, not even
        // at rest.
        ASSERT_EQ(pose.Size(), 1u);
        EXPECT_FLOAT_EQ(pose.Find("a")->position.x, 5.0f);
    }
}

}  // namespace
