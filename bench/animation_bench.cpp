// The cost of the animation update for a crowd of characters. Target: 300 characters within 0.3 ms
// per frame. Each character plays a hero-like controller (three weapon layers and a top layer,
// seven states, a behaviour on every state, shot and footstep events) and is driven the way the game
// drives its animators: a move speed every frame, attacks and reloads now and then.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Pose.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace {

// Global because the engine creates the components and behaviours that count here, and they hold
// no link back to the benchmark.
int eventsHeard = 0;
int statesEntered = 0;

class BenchEvents : public Platform::Component {
    GA_COMPONENT(BenchEvents, Platform::Component)
public:
    // The operation names must match the "function" strings in the clip events that WeaponLayer
    // writes, since the controller names them only as text.
    static void Describe(Platform::TypeBuilder<BenchEvents>& t) {
        t.Operation("ShotEvent", &BenchEvents::ShotEvent);
        t.Operation("StepEvent", &BenchEvents::StepEvent);
        t.Operation("ReloadEvent", &BenchEvents::ReloadEvent);
    }
    void ShotEvent() { ++eventsHeard; }
    // The int receives the event's "arg" (0 or 1 for the two steps of a run cycle). Its value is
    // ignored, but it makes events with an argument part of the measured work.
    void StepEvent(int) { ++eventsHeard; }
    void ReloadEvent() { ++eventsHeard; }
};
GA_REGISTER_COMPONENT(BenchEvents)

// What a game behaviour does on its state: remember the tag, report on every update.
class BenchReporter : public Platform::StateMachineBehaviour {
    GA_STATE_BEHAVIOUR(BenchReporter, Platform::StateMachineBehaviour)
public:
    // Exposes tag so that the "fields" object written by State can fill it for each state.
    static void Describe(Platform::TypeBuilder<BenchReporter>& t) { t.Field("tag", &BenchReporter::tag); }
    int tag = 0;
    float last = 0;
    void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo&, int) override {
        ++statesEntered;
    }
    void OnStateUpdate(Platform::Animator&, const Platform::AnimatorStateInfo& s, int) override {
        last = s.normalizedTime;
    }
    void OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo& s, int) override {
        // Here last turns from a time into a flag: leaving at normalizedTime 0.6 stores 0, leaving
        // at 1.2 stores 1, meaning the clip had played through.
        last = s.normalizedTime >= 1 ? 1.0f : 0.0f;
    }
};
GA_REGISTER_STATE_BEHAVIOUR(BenchReporter)

std::string State(const char* name, float length, bool loop, int tag, const char* events) {
    // The text is joined without escaping, so name must not contain quotes or backslashes. The
    // events argument is the inside of a JSON array: objects separated by commas, or an empty
    // string for no events.
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + name + R"(", "clip": {"length": )" +
           std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") + R"(, "events": [)" +
           events + R"(]}, "behaviours": [{"type": "BenchReporter", "fields": {"tag": )" +
           std::to_string(tag) + "}}]}";
}

// Each weapon layer gets the same seven states and twelve transitions, and only name and weight
// differ. Fire can be reached only from Aim, so an attack needs an aim first, and the order of
// triggers in Drive depends on that.
std::string WeaponLayer(const char* name, float weight) {
    const std::string states =
        State("Idle", 1.2f, true, 1, "") + "," +
        State("Run", 0.7f, true, 2,
              R"({"time": 0.25, "function": "StepEvent", "arg": 0},
                                        {"time": 0.75, "function": "StepEvent", "arg": 1})") +
        "," + State("Aim", 0.4f, true, 4, "") + "," +
        State("Fire", 0.35f, false, 3, R"({"time": 0.3, "function": "ShotEvent"})") + "," +
        State("Reload", 1.1f, false, 7, R"({"time": 0.9, "function": "ReloadEvent"})") + "," +
        State("Swap", 0.5f, false, 6, "") + "," + State("Death", 1.5f, false, 8, "");
    return std::string(R"({"name": ")") + name + R"(", "weight": )" + std::to_string(weight) +
           R"(, "defaultState": "Idle", "states": [)" + states + R"(], "transitions": [
        {"from": "Any", "to": "Death", "conditions": [{"param": "Dead", "mode": "If"}], "duration": 0.1},
        {"from": "Idle", "to": "Run", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 0.1}], "duration": 0.15},
        {"from": "Run", "to": "Idle", "conditions": [{"param": "Speed", "mode": "Less", "threshold": 0.1}], "duration": 0.15},
        {"from": "Idle", "to": "Aim", "conditions": [{"param": "Aim", "mode": "If"}], "duration": 0.1},
        {"from": "Aim", "to": "Fire", "conditions": [{"param": "Attack", "mode": "If"}], "duration": 0.05},
        {"from": "Fire", "to": "Aim", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1, "fixedDuration": false},
        {"from": "Aim", "to": "Run", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 0.1}], "duration": 0.1},
        {"from": "Idle", "to": "Reload", "conditions": [{"param": "Reload", "mode": "If"}], "duration": 0.1},
        {"from": "Aim", "to": "Reload", "conditions": [{"param": "Reload", "mode": "If"}], "duration": 0.1},
        {"from": "Reload", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
        {"from": "Idle", "to": "Swap", "conditions": [{"param": "Swap", "mode": "If"}], "duration": 0.05},
        {"from": "Swap", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.05}]})";
}

// Returns only the "fields" object, and Crowd wraps it with the asset type. Parameter names must
// agree with the transition conditions and with the hashes in Drive. Pistol has weight 1 and the
// other two weapon layers 0, while Top has a single looping state and no transitions.
std::string HeroController() {
    return std::string(
               R"({"parameters": [{"name": "Speed", "type": "Float"}, {"name": "Attack", "type": "Trigger"},
        {"name": "Aim", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"}, {"name": "Swap", "type": "Trigger"},
        {"name": "Dead", "type": "Trigger"}, {"name": "IsDead", "type": "Bool"}], "layers": [)") +
           WeaponLayer("Pistol", 1) + "," + WeaponLayer("Rifle", 0) + "," + WeaponLayer("Shotgun", 0) + "," +
           R"({"name": "Top", "weight": 1, "states": [)" + State("Blink", 3, true, 0, "") + "]}]}";
}

// Owns the engine and borrows the animators, so the pointers are valid only as long as the engine
// keeps its objects.
struct Crowd {
    Platform::Engine engine;
    std::vector<Platform::Animator*> animators;

    explicit Crowd(int count) {
        engine.NewScene("bench");
        // The file must be added before GetAsset asks for it. The asset name is the file name
        // without folder and extension.
        engine.Content().AddFile("assets/BenchHero.json",
                                 R"({"type": "AnimatorController", "fields": )" + HeroController() + "}");
        // One controller asset is shared by the whole crowd, so its JSON is not built again for
        // each character.
        auto* controller = engine.Content().GetAsset<Platform::AnimatorController>("BenchHero");
        for (int i = 0; i < count; ++i) {
            Platform::GameObject& go = engine.CreateObject("character");
            go.AddComponent<BenchEvents>();
            auto& a = go.AddComponent<Platform::Animator>();
            a.SetController(controller);
            animators.push_back(&a);
        }
        engine.Step();  // starts them
    }

    // The game's writes of one frame: the move speed always, now and then an aim, shot or reload.
    void Drive(long long frame) {
        // The hashes are compile-time constants, so the per-frame writes do no string hashing.
        static constexpr int kSpeed = Platform::Animator::StringToHash("Speed");
        static constexpr int kAim = Platform::Animator::StringToHash("Aim");
        static constexpr int kAttack = Platform::Animator::StringToHash("Attack");
        static constexpr int kReload = Platform::Animator::StringToHash("Reload");
        for (std::size_t i = 0; i < animators.size(); ++i) {
            Platform::Animator& a = *animators[i];
            // Each character runs the same 240-frame script, shifted by 7 frames from its
            // neighbour, which spreads the triggers over the frames. At frame 0 character 20 is at
            // phase 140. As 7 and 240 share no factor, the first 240 characters all have different
            // phases, and character 240 matches character 0 again.
            const long long phase = (frame + static_cast<long long>(i) * 7) % 240;
            a.SetFloat(kSpeed, phase < 120 ? 1.0f : 0.0f);
            // Speed drops at phase 120 and the fade from Run to Idle takes 0.15 s, or 9 frames at
            // 1/60 s. By phase 130 the character can be in Idle, from where Aim is reachable.
            if (phase == 130)
                a.SetTrigger(kAim);
            // Thirty frames leave room for a whole shot: Fire exits at 0.9 of 0.35 s, about 19
            // frames, then fades for 0.1 of the clip, about 2 more. The character is back in Aim
            // before the second trigger.
            if (phase == 150 || phase == 180)
                a.SetTrigger(kAttack);
            // Reload lasts 1.1 s, or 66 frames, so it runs on to about phase 36 of the next cycle.
            // Speed is 1 again by then, and Idle leads straight on to Run.
            if (phase == 210)
                a.SetTrigger(kReload);
        }
    }
};

// The animation system's pass over 300 characters (what the engine runs after the updates).
void BM_AnimatorUpdate300Characters(benchmark::State& state) {
    Crowd crowd(300);
    auto& system = crowd.engine.GetSystem<Platform::AnimationSystem>();
    long long frame = 0;
    // Reset after the crowd is built, because its first engine step may already enter the default
    // states. The counters then cover only the timed loop.
    eventsHeard = statesEntered = 0;
    for (auto _ : state) {
        // Drive is inside the timed loop, so the result includes the cost of the parameter writes
        // as well as the system's pass.
        crowd.Drive(frame++);
        system.AfterUpdate();  // deltaTime stays at the last frame's 1/60 s
    }
    // Frame equals the number of timed iterations, so this is an average over the whole crowd, not
    // per character.
    state.counters["events_per_frame"] = static_cast<double>(eventsHeard) / static_cast<double>(frame);
    state.counters["enters_per_frame"] = static_cast<double>(statesEntered) / static_cast<double>(frame);
}
BENCHMARK(BM_AnimatorUpdate300Characters)->Unit(benchmark::kMicrosecond);

// The same crowd in whole engine frames, for scale.
void BM_EngineFrame300Characters(benchmark::State& state) {
    Crowd crowd(300);
    long long frame = 0;
    for (auto _ : state) {
        crowd.Drive(frame++);
        crowd.engine.Step();
    }
}
BENCHMARK(BM_EngineFrame300Characters)->Unit(benchmark::kMicrosecond);

// A character's clip: a cubic rotation track on each of 12 nodes (5 keys over the clip) and a
// linear position track on the first three.
std::string PoseState(const char* name, float length, float swing) {
    // Paths run from parent to child. The loop below counts to a fixed 12, so the list and that
    // bound must change together, and the first three entries also get a position track.
    static const char* nodes[] = {"hips",
                                  "hips/legL",
                                  "hips/legR",
                                  "hips/torso",
                                  "hips/torso/head",
                                  "hips/torso/armL",
                                  "hips/torso/armR",
                                  "hips/torso/armR/weapon",
                                  "hips/torso/tank",
                                  "hips/torso/head/crest",
                                  "hips/torso/armor",
                                  "hips/torso/wingL"};
    std::string tracks;
    for (int n = 0; n < 12; ++n) {
        std::string keys;
        // Keys are spread evenly: a 1.2 s clip has them at 0, 0.3, 0.6, 0.9 and 1.2. The first
        // value cycles through -swing, 0 and +swing, shifted by one key per node. For node 0 and
        // swing 8 it is -8, 0, 8, -8, 0.
        for (int k = 0; k <= 4; ++k)
            keys += (k ? ", " : "") + std::string(R"({"time": )") +
                    std::to_string(length * static_cast<float>(k) / 4) + R"(, "value": [)" +
                    std::to_string(swing * static_cast<float>((k + n) % 3 - 1)) + ", " +
                    std::to_string(static_cast<float>(n)) + ", 0]}";
        tracks += (n ? ", " : "") + std::string(R"({"path": ")") + nodes[n] +
                  R"(", "property": "rotation", "interpolation": "cubic", "keys": [)" + keys + "]}";
        // The position track reuses the same keys and always follows a rotation track, so its
        // leading comma is unconditional. In total a clip has 15 tracks.
        if (n < 3)
            tracks += std::string(R"(, {"path": ")") + nodes[n] +
                      R"(", "property": "position", "interpolation": "linear", "keys": [)" + keys + "]}";
    }
    return std::string(R"({"name": ")") + name + R"(", "clip": {"length": )" + std::to_string(length) +
           R"(, "loop": true, "tracks": [)" + tracks + "]}}";
}

// What the renderer pays per drawn character and window frame: a 12-node pose sampled in the
// middle of a cross-fade between two states (both states' tracks, then the blend).
void BM_SamplePose12NodesCrossFade(benchmark::State& state) {
    Platform::Engine engine;
    engine.NewScene("bench");
    engine.Content().AddFile("assets/BenchPose.json",
                             R"({"type": "AnimatorController", "fields": {"layers": [{"states": [)" +
                                 PoseState("Idle", 1.2f, 8) + "," + PoseState("Run", 0.6f, 30) + "]}]}}");
    auto* controller = engine.Content().GetAsset<Platform::AnimatorController>("BenchPose");
    auto& animator = engine.CreateObject("character").AddComponent<Platform::Animator>();
    animator.SetController(controller);
    // The controller has no transitions, so the fade is requested from code: one second, on layer
    // 0.
    animator.CrossFadeInFixedTime("Run", 1.0f, 0);
    animator.Advance(0);
    // Stops 0.37 s into the one-second fade. The timed loop never advances the animator, so every
    // iteration samples the same blended moment.
    animator.Advance(0.37f);
    // Kept outside the loop so that one pose object is filled again and again, rather than a new
    // one being constructed per sample.
    Platform::Pose pose;
    for (auto _ : state) {
        animator.SamplePose(pose);
        benchmark::DoNotOptimize(pose.OffsetAt(0));
    }
    state.counters["nodes"] = static_cast<double>(pose.Size());
    // Shows that the fade was still active: 0 would mean that the loop had not measured a blend of
    // two states.
    state.counters["blending"] = animator.IsInTransition(0) ? 1 : 0;
}
BENCHMARK(BM_SamplePose12NodesCrossFade);

}  // namespace

BENCHMARK_MAIN();
