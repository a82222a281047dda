// Timed routines and delayed calls against the deterministic clock (1/60 s per frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

using Platform::NextFrame;
using Platform::Routine;
using Platform::WaitRealSeconds;
using Platform::WaitSeconds;
using Platform::WaitUntil;

// A component whose operations leave a trace, so that a test can tell which calls ran, in what
// order and in which frame.
class Host : public Platform::Component {
    GA_COMPONENT(Host, Platform::Component)
public:
    // Invoke and CallOperation find a method by the name given here; a name missing from this list
    // is refused.
    static void Describe(Platform::TypeBuilder<Host>& t) {
        t.Operation("Ring", &Host::Ring);
        t.Operation("Chime", &Host::Chime);
        t.Operation("Silence", &Host::Silence);
        t.Operation("Add", &Host::Add);
    }
    void Ring() {
        ++rings;
        Note("ring");
    }
    void Chime() { Note("chime"); }
    /// Cancels the rings still waiting.
    void Silence() {
        // Takes away waiting calls by name, including one due later in the same frame, which the
        // ordering test below relies on.
        CancelInvoke("Ring");
        Note("silence");
    }
    void Note(const std::string& what) {
        // Entries look like "ring@1": what happened, then the frame it happened in.
        log.push_back(what + "@" + std::to_string(engine().time().frameCount));
    }
    /// Rings heard by every host, destroyed or not, since the count was last reset.
    static inline int rings = 0;
    void Add(int n) { total += n; }
    std::vector<std::string> log;
    int total = 0;
};
GA_REGISTER_COMPONENT(Host)

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { engine.NewScene("test"); }
    Host& MakeHost() { return engine.CreateObject("host").AddComponent<Host>(); }
    long long Frame() const { return engine.time().frameCount; }
    Platform::Engine engine;
};

// Both parameters are references, which a coroutine does not copy, so the host and the vector must
// outlive the routine.
Routine Steps(Host& h, std::vector<long long>& frames) {
    frames.push_back(h.engine().time().frameCount);
    co_await NextFrame{};
    frames.push_back(h.engine().time().frameCount);
    co_await WaitSeconds{0.5f};
    frames.push_back(h.engine().time().frameCount);
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesOnLaterFrames) {
    Host& h = MakeHost();
    std::vector<long long> frames;
    auto handle = h.StartRoutine(Steps(h, frames));
    // StartRoutine runs the body up to its first wait before it returns, so frame 0 is noted
    // without any step.
    EXPECT_EQ(frames, (std::vector<long long>{0}));
    EXPECT_TRUE(h.IsRoutineRunning(handle));
    engine.RunFrames(40);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], 1);
    // 0.5 s at 60 frames a second is 30 frames, and 1 + 30 = 31.
    EXPECT_EQ(frames[2], 31) << "half a second after frame 1";
    EXPECT_FALSE(h.IsRoutineRunning(handle));
}

Routine WaitBoth(std::vector<std::string>& log) {
    co_await WaitSeconds{0.25f};
    log.push_back("scaled");
}
Routine WaitReal(std::vector<std::string>& log) {
    co_await WaitRealSeconds{0.25f};
    log.push_back("real");
}

TEST_F(RoutineTest, ScaledWaitsFreezeUnderTimeScaleZeroButRealWaitsDoNot) {
    Host& h = MakeHost();
    std::vector<std::string> log;
    h.StartRoutine(WaitBoth(log));
    h.StartRoutine(WaitReal(log));
    h.Invoke("Ring", 0.25f);
    engine.time().timeScale = 0;
    // One full second of real time, four times the wait, yet no scaled time passes.
    engine.RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    EXPECT_TRUE(h.log.empty()) << "delayed calls follow scaled time";
    engine.time().timeScale = 1;
    // 0.25 s is 15 frames; the sixteenth leaves room for rounding in the summed time.
    engine.RunFrames(16);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
    EXPECT_EQ(h.log.size(), 1u);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    co_await NextFrame{};
    log.push_back("inner end");
}
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer after inner");
    co_await Inner(log);
    log.push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
    Host& h = MakeHost();
    std::vector<std::string> log;
    h.StartRoutine(Outer(log));
    // The first frame ends the first wait of Inner and the second frame its second. Inner then
    // finishes, and Outer goes on in that same frame into the next Inner, up to its first wait.
    engine.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner",
                                             "inner start"}));
    engine.RunFrames(2);
    EXPECT_EQ(log.back(), "outer end");
}

// Counts the routine bodies that are alive. Forever never returns, so its Tracker is destroyed
// only when the coroutine itself is, which makes the count show whether stopping frees the locals.
struct Tracker {
    int* alive;
    explicit Tracker(int* a) : alive(a) { ++*alive; }
    ~Tracker() { --*alive; }
};
Routine Forever(int* alive, int* ticks) {
    Tracker t(alive);
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StoppingByHandleDisablingOrDestroyingEndsTheRoutineAndItsLocals) {
    int alive = 0, ticks = 0;
    Host& h = MakeHost();
    auto a = h.StartRoutine(Forever(&alive, &ticks));
    h.StartRoutine(Forever(&alive, &ticks));
    EXPECT_EQ(alive, 2);
    h.StopRoutine(a);
    EXPECT_EQ(alive, 1);
    engine.RunFrames(3);
    // Each routine ticked once when started, which gives 2; only the one not stopped ticks in the
    // 3 frames after.
    EXPECT_EQ(ticks, 2 + 3);
    h.SetEnabled(false);
    EXPECT_EQ(alive, 0) << "disabling the owner stops its routines";

    h.SetEnabled(true);
    h.StartRoutine(Forever(&alive, &ticks));
    engine.Destroy(h.gameObject());
    engine.Step();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

// The handle comes in by pointer because it does not exist until StartRoutine returns. The first
// wait puts off reading it until a later frame, when the caller has stored it.
Routine StopsItself(Host& h, Platform::RoutineHandle* self, int* after) {
    co_await NextFrame{};
    h.StopRoutine(*self);
    // Once stopped, the routine must not come back from this wait, so the count below stays 0.
    co_await NextFrame{};
    ++*after;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    Host& h = MakeHost();
    Platform::RoutineHandle handle;
    int after = 0;
    handle = h.StartRoutine(StopsItself(h, &handle, &after));
    engine.RunFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(h.IsRoutineRunning(handle));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    Host& h = MakeHost();
    bool open = false;
    long long resumed = -1;
    // The outer lambda captures nothing on purpose: the closure is a temporary that is gone after
    // this statement, while the routine lives on. Parameters are copied into the coroutine, so the
    // pointers stay usable. The condition's own capture is a copy of such a pointer.
    h.StartRoutine([](bool* open, long long* resumed, Platform::Engine* e) -> Routine {
        co_await WaitUntil{[open] { return *open; }};
        *resumed = e->time().frameCount;
    }(&open, &resumed, &engine));
    engine.RunFrames(5);
    EXPECT_EQ(resumed, -1);
    open = true;
    engine.Step();
    EXPECT_EQ(resumed, Frame());
}

TEST_F(RoutineTest, DelayedCallsRepeatCancelAndPassNoArgument) {
    Host& h = MakeHost();
    h.InvokeRepeating("Ring", 0.1f, 0.5f);
    EXPECT_TRUE(h.IsInvoking("Ring"));
    engine.RunFrames(70);  // 1.17 s: at 0.1, 0.6 and 1.1
    EXPECT_EQ(h.log.size(), 3u);
    h.CancelInvoke("Ring");
    // Without a name this asks whether any call at all is waiting.
    EXPECT_FALSE(h.IsInvoking());
    // The next rings would fall at 1.6 s and 2.1 s, frames 96 and 126, both within these frames,
    // so a cancel that failed would be seen.
    engine.RunFrames(60);
    EXPECT_EQ(h.log.size(), 3u);
    h.Invoke("NoSuchOperation", 0);
    EXPECT_FALSE(h.IsInvoking()) << "unknown operations are refused with a log line";
}

Routine NoteNextFrame(Host& h) {
    co_await NextFrame{};
    h.Note("routine");
}

TEST_F(RoutineTest, AFrameMakesItsDueCallsEarliestFirstThenResumesRoutines) {
    // Two delayed calls in the order they are asked for, and the log expected after a single
    // frame.
    struct Case {
        const char* name;
        const char* first;
        float firstSeconds;
        const char* second;
        float secondSeconds;
        std::vector<std::string> expect;
    };
    // A frame lasts about 0.0167 s, so a delay of 0.01 s and one of 0 both fall due in frame 1. In
    // the second case Chime still goes first, because its due time is earlier although it was
    // asked for later.
    const Case cases[] = {
        {"ties run in the order asked for", "Ring", 0, "Chime", 0, {"ring@1", "chime@1", "routine@1"}},
        {"an earlier due time runs first", "Ring", 0.01f, "Chime", 0, {"chime@1", "ring@1", "routine@1"}},
        {"one cancelled by an earlier call is skipped", "Silence", 0, "Ring", 0, {"silence@1", "routine@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Engine fresh;  // each case counts frames from 0
        fresh.NewScene("case");
        Host& h = fresh.CreateObject("host").AddComponent<Host>();
        // Started before either call is asked for, yet its note must come last: due calls run
        // ahead of routines whatever the order of starting.
        h.StartRoutine(NoteNextFrame(h));
        h.Invoke(c.first, c.firstSeconds);
        h.Invoke(c.second, c.secondSeconds);
        fresh.Step();
        EXPECT_EQ(h.log, c.expect);
    }
}

TEST_F(RoutineTest, DelayedCallsDieWithTheirComponent) {
    Host& doomed = MakeHost();
    Host& survivor = MakeHost();
    // The counter is static and keeps its value between tests. It is used because the log of the
    // destroyed host can no longer be read.
    Host::rings = 0;
    doomed.Invoke("Ring", 0.2f);
    survivor.Invoke("Ring", 0.2f);
    engine.Destroy(doomed.gameObject());
    engine.RunFrames(30);
    // Only the survivor rang: the destroyed host's call went with it (ASan would also catch a call
    // on freed memory).
    EXPECT_EQ(Host::rings, 1);
    EXPECT_EQ(survivor.log.size(), 1u);
}

TEST_F(RoutineTest, OperationsByNameTakeTheirArgument) {
    Host& h = MakeHost();
    EXPECT_TRUE(h.CallOperation("Add", 4));
    // The float is converted to the operation's int parameter, so the total is 4 + 2 = 6.
    EXPECT_TRUE(h.CallOperation("Add", 2.0f));
    EXPECT_FALSE(h.CallOperation("Missing"));
    EXPECT_EQ(h.total, 6);
}

}  // namespace
