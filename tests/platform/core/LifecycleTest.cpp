// The component lifecycle as a timeline of callbacks checked against a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

using Platform::Engine;
using Platform::GameObject;

// One log shared by all probes. It outlives the fixture, so SetUp has to empty it before each
// test.
std::vector<std::string> timeline;

// Writes one "label.Callback" entry per lifecycle call. The optional functions let a test act from
// inside Update or OnDestroy, where changes to the engine are hardest to get right.
class LifecycleProbe : public Platform::Component {
    GA_COMPONENT(LifecycleProbe, Platform::Component)
public:
    std::string label = "p";
    // May be left empty. Calling an empty std::function throws, hence the check before each use.
    std::function<void(LifecycleProbe&)> onUpdate;
    std::function<void(LifecycleProbe&)> onDestroy;

protected:
    void Awake() override { timeline.push_back(label + ".Awake"); }
    void OnEnable() override { timeline.push_back(label + ".OnEnable"); }
    void Start() override { timeline.push_back(label + ".Start"); }
    void FixedUpdate() override { timeline.push_back(label + ".FixedUpdate"); }
    // The entry is logged before the function runs, so it precedes anything the function causes.
    void Update() override {
        timeline.push_back(label + ".Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { timeline.push_back(label + ".LateUpdate"); }
    void OnDisable() override { timeline.push_back(label + ".OnDisable"); }
    void OnDestroy() override {
        timeline.push_back(label + ".OnDestroy");
        if (onDestroy)
            onDestroy(*this);
    }
};
GA_REGISTER_COMPONENT(LifecycleProbe)

LifecycleProbe& AddLifecycleProbe(GameObject& go, std::string label) {
    auto& p = go.AddComponent<LifecycleProbe>();
    // On an active object Awake and OnEnable have already run inside AddComponent and logged "p";
    // the label counts from the next callback on.
    p.label = std::move(label);
    return p;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        timeline.clear();
        engine.NewScene("test");
    }
    Engine engine;
};

// Covers a component's whole life: the calls made on adding, the first frame with Start, and the
// last frame with its teardown.
TEST_F(LifecycleTest, CallbacksRunInEngineOrderAcrossFramesAndDestruction) {
    GameObject& go = engine.CreateObject("a");
    // The label is set after AddComponent, so Awake/OnEnable on a live object log the default label.
    auto& probe = go.AddComponent<LifecycleProbe>();
    EXPECT_EQ(timeline, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    probe.label = "a";
    timeline.clear();

    engine.Step();
    EXPECT_EQ(timeline, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    timeline.clear();

    engine.Destroy(go);
    EXPECT_TRUE(timeline.empty()) << "destruction waits for the end of the frame";
    // The doomed object still gets a full frame of updates, and only then OnDisable followed by
    // OnDestroy. Start does not come again.
    engine.Step();
    EXPECT_EQ(timeline, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                                  "a.OnDestroy"}));
}

// The child is created in the first step's Update, but its Start is expected in the second step,
// ahead of any FixedUpdate. Each phase then runs for both objects before the next phase begins.
TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
    GameObject& spawner = engine.CreateObject("spawner");
    auto& s = AddLifecycleProbe(spawner, "s");
    // Without this flag the second step would create another child and add its entries to the log.
    bool spawned = false;
    s.onUpdate = [&](LifecycleProbe& self) {
        if (spawned)
            return;
        spawned = true;
        AddLifecycleProbe(self.engine().CreateObject("child"), "c");
    };
    engine.Step();
    timeline.clear();
    engine.Step();
    const std::vector<std::string> expected{"c.Start",  "s.FixedUpdate", "c.FixedUpdate", "s.Update",
                                            "c.Update", "s.LateUpdate",  "c.LateUpdate"};
    EXPECT_EQ(timeline, expected);
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsDoNotUpdate) {
    GameObject& parent = engine.CreateObject("parent");
    // The component sits on the child while the parent is switched, so the tests below show the
    // state passing down the hierarchy.
    GameObject& child = engine.CreateObject("child", &parent);
    AddLifecycleProbe(child, "c");
    engine.Step();
    timeline.clear();

    parent.SetActive(false);
    EXPECT_EQ(timeline, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched, which is how it becomes active again along with its
    // parent.
    EXPECT_TRUE(child.ActiveSelf());
    engine.Step();
    // The one entry is the OnDisable from before, so the step added nothing.
    EXPECT_EQ(timeline.size(), 1u);

    parent.SetActive(true);
    engine.Step();
    // Reactivation brings OnEnable only; Awake and Start are not repeated.
    EXPECT_EQ(timeline, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.FixedUpdate", "c.Update",
                                                  "c.LateUpdate"}));
}

// Because Awake is held back until activation, the label is already set and the log reads
// "z.Awake", unlike on an active object.
TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesOnFirstActivation) {
    GameObject& go = engine.CreateObject("sleeper");
    go.SetActive(false);
    AddLifecycleProbe(go, "z");
    EXPECT_TRUE(timeline.empty());
    engine.Step();
    go.SetActive(true);
    engine.Step();
    EXPECT_EQ(timeline, (std::vector<std::string>{"z.Awake", "z.OnEnable", "z.Start", "z.FixedUpdate",
                                                  "z.Update", "z.LateUpdate"}));
}

// All five objects are marked for destruction by the first one's Update, while the engine is still
// going through that phase. The others must still get their turn.
TEST_F(LifecycleTest, DestroyingOthersDuringUpdateIsSafeAndTheyStillFinishTheFrame) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 5; ++i) {
        objects.push_back(&engine.CreateObject("o" + std::to_string(i)));
        AddLifecycleProbe(*objects.back(), "o" + std::to_string(i));
    }
    engine.Step();
    timeline.clear();
    // o0 destroys everyone, itself included, in its update.
    objects[0]->GetComponent<LifecycleProbe>()->onUpdate = [&](LifecycleProbe& self) {
        for (auto* o : objects)
            self.engine().Destroy(*o);
    };
    engine.Step();
    int updates = 0, destroys = 0;
    for (const auto& e : timeline) {
        // The bool adds 0 or 1. The dot in ".Update" matters: without it FixedUpdate and
        // LateUpdate would be counted too.
        updates += e.ends_with(".Update");
        destroys += e.ends_with(".OnDestroy");
    }
    EXPECT_EQ(updates, 5) << "destroyed objects live until the end of the frame";
    EXPECT_EQ(destroys, 5);
    EXPECT_EQ(engine.Find("o3"), nullptr);
}

// b is only marked while a is already being torn down, so the end-of-frame work must pick up
// requests made during it and not leave them for the next step.
TEST_F(LifecycleTest, DestroyFromOnDestroyIsHonouredTheSameFrame) {
    GameObject& a = engine.CreateObject("a");
    GameObject& b = engine.CreateObject("b");
    AddLifecycleProbe(a, "a").onDestroy = [&](LifecycleProbe& self) { self.engine().Destroy(b); };
    AddLifecycleProbe(b, "b");
    engine.Step();
    engine.Destroy(a);
    engine.Step();
    EXPECT_EQ(engine.Find("a"), nullptr);
    EXPECT_EQ(engine.Find("b"), nullptr);
}

TEST_F(LifecycleTest, WeakReferencesReadAsMissingOnceTheObjectIsGone) {
    GameObject& go = engine.CreateObject("target");
    auto& probe = AddLifecycleProbe(go, "t");
    Platform::Ref<GameObject> objectRef(&go);
    Platform::Ref<LifecycleProbe> componentRef(&probe);
    engine.Destroy(go);
    EXPECT_TRUE(objectRef) << "still there until the frame ends";
    engine.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // WasSet tells a reference whose target has gone from one that was not set at all.
    EXPECT_TRUE(componentRef.WasSet());
    // A new object may reuse the slot; the old reference must not see it.
    GameObject& other = engine.CreateObject("other");
    // An address alone could not tell the old object from a new one in the same place, so the old
    // reference must stay empty.
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(Platform::Ref<GameObject>(&other).Get(), &other);
}

// Destroying a component goes through the same end-of-frame wait, but its object stays findable at
// the same address.
TEST_F(LifecycleTest, DestroyingAComponentAloneKeepsItsObject) {
    GameObject& go = engine.CreateObject("keeper");
    auto& p = AddLifecycleProbe(go, "k");
    engine.Step();
    engine.Destroy(p);
    engine.Step();
    EXPECT_EQ(go.GetComponent<LifecycleProbe>(), nullptr);
    EXPECT_EQ(engine.Find("keeper"), &go);
}

// At 1/60 s per frame, 20 frames use up about 0.33 s of the 0.5 s. The 60 frozen frames add
// nothing, and 11 more reach about 0.52 s, one frame past the exact 30 so that rounding does not
// decide the result.
TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject& go = engine.CreateObject("timed");
    engine.Destroy(go, 0.5f);
    engine.RunFrames(20);
    EXPECT_NE(engine.Find("timed"), nullptr);
    engine.time().timeScale = 0;
    engine.RunFrames(60);
    EXPECT_NE(engine.Find("timed"), nullptr) << "frozen time must not run the delay out";
    engine.time().timeScale = 1;
    engine.RunFrames(11);
    EXPECT_EQ(engine.Find("timed"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    GameObject& go = engine.CreateObject("physics");
    AddLifecycleProbe(go, "f");
    // Gets Start and the first frame out of the way before counting begins.
    engine.Step();
    auto countFixed = [&] {
        int n = 0;
        for (const auto& e : timeline)
            n += e == "f.FixedUpdate";
        return n;
    };
    timeline.clear();
    engine.RunFrames(60);
    EXPECT_EQ(countFixed(), 60) << "one step per 1/60 s frame";
    timeline.clear();
    engine.time().timeScale = 0;
    engine.RunFrames(30);
    EXPECT_EQ(countFixed(), 0);
    timeline.clear();
    engine.time().timeScale = 2;
    engine.RunFrames(30);
    // 30 frames at double speed cover 30 * 2/60 = 1 s of scaled time, which takes 60 fixed steps.
    EXPECT_EQ(countFixed(), 60);
}

// The unpinned prop is the control: it shows that the scene change really removes objects, while
// the manager stays the same object at the same address.
TEST_F(LifecycleTest, PinnedObjectsSurviveASceneChange) {
    GameObject& manager = engine.CreateObject("manager");
    engine.DontDestroyOnLoad(manager);
    engine.CreateObject("level prop");
    engine.NewScene("next");
    EXPECT_EQ(engine.Find("manager"), &manager);
    EXPECT_EQ(engine.Find("level prop"), nullptr);
}

}  // namespace
