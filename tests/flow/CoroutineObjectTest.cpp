// The restartable routine objects, stepped on the deterministic clock (1/60 s per frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/CoroutineObject.h"
#include "platform/core/Engine.h"

namespace {

using CoroutineHandler::CoroutineObject;
using Platform::Routine;

// Starts, restarts and stops CoroutineObject instances and reads what happened from one shared
// list of strings. Owner is an empty component that serves only as the host the routines run on.
// The routines log their own beginning and end, Listen logs each finish, and the tests subscribe
// to stops themselves. When they subscribe matters, because a restart drops the stop subscribers
// it finds. Start runs a routine up to its first wait at once, so some tests need no frame at all.
class Owner : public Platform::Component {
    GA_COMPONENT(Owner, Platform::Component)
};
GA_REGISTER_COMPONENT(Owner)

class CoroutineObjectTest : public ::testing::Test {
protected:
    // The label is taken by value so that it lives in the coroutine's own frame; a reference to a
    // temporary would dangle once the routine resumes after the wait.
    Routine Wait(float seconds, std::string label) {
        log.push_back("begin " + label);
        co_await Platform::WaitSeconds{seconds};
        log.push_back("end " + label);
    }
    Routine Immediate() {
        log.push_back("ran");
        co_return;
    }
    void Listen(CoroutineHandler::CoroutineObjectBase& routine) {
        routine.OnFinished.Subscribe([this] { log.push_back("finished"); });
    }

    // Has to be declared before owner, whose initializer already creates an object in this engine.
    Platform::Engine engine;
    Owner& owner = engine.CreateObject("owner").AddComponent<Owner>();
    std::vector<std::string> log;
};

// The second Start stops the first run, which logs "stopped" and uses up the subscription. The
// third Start stops the second run with nobody left listening, so the log just gains another
// "begin run".
TEST_F(CoroutineObjectTest, ArgumentlessRestartTellsALaterStopSubscriberOnceThenForgetsIt) {
    CoroutineObject<> routine(owner, [this] { return Wait(1, "run"); });
    routine.Start();
    routine.OnStoped.Subscribe([this] { log.push_back("stopped"); });
    routine.Start();
    routine.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"begin run", "stopped", "begin run", "begin run"}));
}

// Unlike the variant without arguments, these drop their stop subscribers before stopping the old
// run, so neither "stopped" line ever reaches the log.
TEST_F(CoroutineObjectTest, RoutinesWithArgumentsForgetStopSubscribersBeforeTheyStop) {
    CoroutineObject<float> one(owner, [this](float s) { return Wait(s, "one"); });
    one.Start(1);
    one.OnStoped.Subscribe([this] { log.push_back("stopped one"); });
    one.Start(1);

    CoroutineObject<float, std::string> two(owner, [this](float s, std::string l) { return Wait(s, l); });
    two.Start(1, "two");
    two.OnStoped.Subscribe([this] { log.push_back("stopped two"); });
    two.Start(1, "two again");
    EXPECT_EQ(log, (std::vector<std::string>{"begin one", "begin one", "begin two", "begin two again"}));
}

TEST_F(CoroutineObjectTest, ARoutineThatEndsInItsFirstStepIsIdleAndFinishedOnce) {
    CoroutineObject<> routine(owner, [this] { return Immediate(); });
    // Subscribed before Start, because a routine without a wait can be over by the time Start
    // returns.
    Listen(routine);
    routine.Start();
    EXPECT_FALSE(routine.IsProcessing());
    // The extra frames would expose a second finish notice or a second run.
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"ran", "finished"}));
}

TEST_F(CoroutineObjectTest, FinishSubscribersHearEveryRunThatEndsButNoStop) {
    CoroutineObject<float> routine(owner, [this](float s) { return Wait(s, "run"); });
    Listen(routine);
    for (int run = 0; run < 3; ++run) {
        routine.Start(0.5f);
        EXPECT_TRUE(routine.IsProcessing());
        // Half a second is 30 frames at 1/60 s; one more allows for the frame on which the wait is
        // found to be over.
        engine.RunFrames(31);
        EXPECT_FALSE(routine.IsProcessing());
    }
    routine.Start(0.5f);
    routine.Stop();
    // Longer than the 30 frames the stopped run would still have needed, so a late resume would
    // show up as a fourth "end run".
    engine.RunFrames(40);
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end run"), 3) << "a stopped run never resumes";
}

TEST_F(CoroutineObjectTest, TheWrapperEndsOnlyWhenTheNestedRoutineHasEnded) {
    CoroutineObject<> routine(owner, [this] { return Wait(0.5f, "inner"); });
    Listen(routine);
    routine.Start();
    engine.RunUntil([&] { return !routine.IsProcessing(); }, 100);
    // A wait can only end on a frame boundary, hence the tolerance of one frame.
    EXPECT_NEAR(engine.time().time, 0.5, 1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"begin inner", "end inner", "finished"}));
}

TEST_F(CoroutineObjectTest, StopOnAnIdleObjectDoesNothing) {
    CoroutineObject<> routine(owner, [this] { return Wait(1, "run"); });
    routine.OnStoped.Subscribe([this] { log.push_back("stopped"); });
    routine.Stop();
    EXPECT_TRUE(log.empty());
}

TEST_F(CoroutineObjectTest, ARunStoppedByTheEngineWithItsOwnerRaisesNothingAndKeepsItsHandle) {
    CoroutineObject<> routine(owner, [this] { return Wait(0.5f, "run"); });
    Listen(routine);
    routine.Start();
    routine.OnStoped.Subscribe([this] { log.push_back("stopped"); });
    // Disabling the owner makes the engine end the run without telling the routine object. No
    // finish or stop is raised, and IsProcessing stays true although nothing is running any more.
    owner.SetEnabled(false);
    engine.RunFrames(40);
    EXPECT_TRUE(routine.IsProcessing()) << "the stale handle stays until the next Start or Stop";
    EXPECT_EQ(log, (std::vector<std::string>{"begin run"}));
    routine.Stop();
    EXPECT_FALSE(routine.IsProcessing());
}

// Run 1 waits a frame, sees 1 < 2 and starts run 2, which stops run 1 while it is still executing.
// Run 2 does not restart and ends by itself, so one finish is heard.
TEST_F(CoroutineObjectTest, ARoutineThatRestartsItsOwnObjectLeavesOnlyTheNewRunBehind) {
    // The routine needs a pointer to the very object being constructed around it, so the lambda
    // captures this variable by reference and it is filled in before the first Start.
    CoroutineObject<int>* self = nullptr;
    CoroutineObject<int> routine(owner, [this, &self](int n) -> Routine {
        // The inner lambda captures nothing and takes what it needs as parameters. Captures would
        // live in the temporary lambda object, which is gone when the coroutine resumes, while
        // parameters are kept in the coroutine's frame.
        return [](CoroutineObject<int>* object, int count, std::vector<std::string>& out) -> Routine {
            out.push_back("run " + std::to_string(count));
            co_await Platform::NextFrame{};
            if (count < 2)
                object->Start(count + 1);  // stops this run from inside
            out.push_back("after " + std::to_string(count));
        }(self, n, log);
    });
    self = &routine;
    Listen(routine);
    routine.Start(1);
    engine.RunFrames(5);
    EXPECT_FALSE(routine.IsProcessing());
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 1) << "only the run that ended by itself";
}

}  // namespace
