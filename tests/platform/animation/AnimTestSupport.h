#pragma once
// What the animator tests watch: a component whose operations animation events call, a state
// behaviour that writes its callbacks down, and a fixture that loads controllers from text.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace AnimTest {

/// Everything the probes and behaviours saw, in order.
std::vector<std::string>& Timeline();

class EventProbe : public Platform::Component {
    GA_COMPONENT(EventProbe, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<EventProbe>& t) {
        t.Operation("Hit", &EventProbe::Hit);
        t.Operation("Step", &EventProbe::Step);
        t.Operation("Say", &EventProbe::Say);
        t.Operation("Scale", &EventProbe::Scale);
    }
    std::string label = "probe";
    void Hit() { Timeline().push_back(label + " Hit"); }
    void Step(int n) { Timeline().push_back(fmt::format("{} Step {}", label, n)); }
    void Say(const std::string& text) { Timeline().push_back(label + " Say " + text); }
    void Scale(float f) { Timeline().push_back(fmt::format("{} Scale {:.2f}", label, f)); }
};

class StateLog : public Platform::StateMachineBehaviour {
    GA_STATE_BEHAVIOUR(StateLog, Platform::StateMachineBehaviour)
public:
    static void Describe(Platform::TypeBuilder<StateLog>& t) {
        t.Field("label", &StateLog::label);
        t.Field("logUpdates", &StateLog::logUpdates);
    }
    std::string label;
    bool logUpdates = false;
    int enters = 0;
    int updates = 0;
    Platform::AnimatorStateInfo lastEnter;
    Platform::AnimatorStateInfo lastExit;

    void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo& s, int) override {
        ++enters;
        lastEnter = s;
        Timeline().push_back("enter " + label);
    }
    void OnStateUpdate(Platform::Animator&, const Platform::AnimatorStateInfo&, int) override {
        ++updates;
        if (logUpdates)
            Timeline().push_back("update " + label);
    }
    void OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo& s, int) override {
        lastExit = s;
        Timeline().push_back(fmt::format("exit {} at {:.2f}", label, s.normalizedTime));
    }
};

/// Log lines written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// Lines containing `text`.
    int Count(const std::string& text) const;
    std::vector<std::string> lines;
};

/// A state in the content form, logged by a StateLog named after it.
std::string State(const std::string& name, float length, bool loop, const std::string& events = "",
                  const std::string& extra = "");

class AnimatorFixture : public ::testing::Test {
protected:
    explicit AnimatorFixture(Platform::EngineSettings settings = {}) : engine(settings) {}
    void SetUp() override;
    /// Adds assets/<name>.json holding an animator controller with these fields, and loads it.
    Platform::AnimatorController* Controller(const std::string& name, const std::string& fieldsJson);
    /// A new object with an event probe and an animator playing `controller`.
    Platform::Animator& Animated(Platform::AnimatorController* controller, const std::string& name = "hero");
    /// The timeline since the last call.
    std::vector<std::string> Take();

    Platform::Engine engine;
};

}  // namespace AnimTest
