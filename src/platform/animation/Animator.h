#pragma once
// The animator: plays an AnimatorController's state machines on its object: each layer's timeline
// of states, transitions, animation events and behaviours. The game's run needs nothing else; the
// clips' node tracks are only sampled into a Pose when the window's renderer asks (SamplePose).
//
// Updates. The AnimationSystem advances every enabled, started animator once per frame after the
// components' updates and routines (scaled time, or real time with UpdateMode UnscaledTime), times
// `speed`. One update of a layer: a Play or CrossFade asked since the last update takes over; then
// time runs in pieces, so that a long frame behaves like many short ones:
//   - outside a transition, transitions are tried (Any first, then the state's own); time then runs
//     up to the next exit time of the state's transitions, or to the end of the frame;
//   - inside a transition both states advance until the blend ends; the old state is then left.
//     No transition interrupts a running blend; Play and CrossFade cut it short.
// A transition starting enters its destination at once; its source is left when the blend ends (a
// zero-length blend: enter, then exit, at the same moment). Triggers that a transition used are
// reset when it fires. At most 8 transitions start per layer and update, so that two states
// switching on the same condition cannot lock the frame.
//
// Events. When a state's time passes an event's time, the event calls its operation (with its
// argument) on the first component of this object that has it, once per crossing: a looping clip
// passing an event three times in one long frame sends it three times, in time order (during a
// blend the two states' events interleave by time). Events sound from every state that plays on the
// base layer and on layers of weight above 0. Parameters, Play and CrossFade may be used from events and
// behaviours; a Play asked there takes over at the next update.
//
// Enabling: a re-enabled animator starts over from its default states with default parameters.
// Disabling or destroying it calls no exits. Writes to parameters the controller lacks, or of
// another kind, are ignored with one log line per name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Component.h"

namespace Platform {

class AnimatorController;
class Pose;
struct AnimationEventData;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

}  // namespace Platform

GA_ENUM_NAMES(Platform::AnimatorUpdateMode, {"Normal", Platform::AnimatorUpdateMode::Normal},
              {"UnscaledTime", Platform::AnimatorUpdateMode::UnscaledTime})

namespace Platform {

class Animator : public Component {
    GA_COMPONENT(Animator, Component)
public:
    static void Describe(TypeBuilder<Animator>& t);  // in the .cpp, where the controller is a complete type
    Animator();
    ~Animator() override;

    Ref<AnimatorController> controller;  ///< set in content; SetController() changes it at run time
    float speed = 1;                     ///< multiplies the time of every layer (0 stops it)
    /// Normal follows scaled time; UnscaledTime keeps playing while the game is paused.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// The name hash used for parameters and states (see AnimatorNameHash).
    static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    /// Plays another controller from its default states (nullptr: nothing).
    void SetController(AnimatorController* value);
    /// Back to the default states and parameter values of the controller, without exits.
    void Rebind();

    // ---- parameters, by name or by name hash (StringToHash) ----
    /// Writes a Float parameter.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    /// Writes an Int parameter.
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    /// Writes a Bool parameter.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    /// Sets a trigger: it stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    /// Clears a trigger.
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    /// A Float's value; 0 for a parameter that does not exist.
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    /// An Int's value; 0 for a parameter that does not exist.
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    /// A Bool's or a trigger's value; false for a parameter that does not exist.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    /// True when the controller declares this parameter.
    bool HasParameter(std::string_view name) const;

    // ---- layers ----
    /// Number of layers of the controller (0 without one).
    int LayerCount() const;
    /// Index of a layer by name; -1 when there is none.
    int GetLayerIndex(std::string_view name) const;
    /// Weight 0..1; 0 for a layer that does not exist.
    float GetLayerWeight(int layer) const;
    /// Sets a layer's weight (clamped to 0..1). The base layer always plays at full weight.
    void SetLayerWeight(int layer, float weight);

    // ---- states ----
    /// Jumps to a state (in `layer`, or the first layer that has it when -1) at `normalizedTime`,
    /// at the next update.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    /// Blends into a state over a fraction of the current state's clip, at the next update.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    /// Blends into a state over `seconds`, at the next update.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0);
    /// The state a layer plays (the source while in a transition). Default snapshot when the layer
    /// does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The destination of the running transition; a default snapshot outside transitions.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    /// True while a layer blends from one state to another.
    bool IsInTransition(int layer) const;
    /// True when a layer has a state with this name or path hash.
    bool HasState(int layer, int stateHash) const;

    /// This animator's first state behaviour of kind T (any state, any layer); nullptr when none.
    template <typename T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                return t;
        return nullptr;
    }
    /// All of this animator's state behaviours of kind T, layer by layer, state by state.
    template <typename T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                out.push_back(t);
        return out;
    }

    /// Runs the state machines for `seconds` of the animator's clock (before `speed`). The
    /// AnimationSystem calls it every frame; tools and tests may call it directly.
    void Advance(float seconds);

    /// Fills `out` (cleared first) with the node offsets of the states playing now: each layer's
    /// current state, cross-faded into the one it blends to, layers laid over the base layer by
    /// their weights. Reads the animator only; nothing in the game's run depends on it, so only
    /// the renderer calls it, once per drawn character and frame.
    void SamplePose(Pose& out) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        double time = 0;    // normalised, counting runs of the clip
        bool fresh = true;  // nothing of it has been played: events at its start time still sound
    };
    struct PendingJump {
        bool active = false;
        int state = -1;
        float time = 0;
        float fadeSeconds = -1;  // below 0: jump, no blend
        bool normalizedFade = false;
    };
    struct LayerRun {
        Playback current;
        Playback next;
        bool inTransition = false;
        bool entered = false;  // the first state's enter was sent
        double transitionElapsed = 0;
        double transitionSeconds = 0;
        float weight = 1;
        PendingJump pending;
    };
    struct Crossing {
        double at;  // seconds into the step
        int order;  // 0 the current state, 1 the one blended in
        int state;
        const AnimationEventData* event;
    };
    union Value {
        float f;
        int i;
        bool b;
    };

    void Bind(bool keepBehaviours);
    int Parameter(int id, int type, std::string_view name) const;
    // A layer that can be read now: out-of-date indices (a rebuilt controller) read as no layer.
    bool ValidLayer(int layer) const;
    int FindStateInLayers(std::string_view state, int& layer) const;
    void QueueJump(std::string_view state, int layer, float time, float fadeSeconds, bool normalizedFade);
    void UpdateLayer(int layer, double seconds);
    bool ApplyPending(int layer);
    bool Enter(int layer, const Playback& playback);
    bool Exit(int layer, const Playback& playback);
    bool UpdateBehaviours(int layer, const Playback& playback);
    using BehaviourCallback = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
    // Calls `callback` on each behaviour of the state `playback` is in, in order; false when one of them
    // halted this update (rebound, disabled, destroyed), and the rest were not called.
    bool NotifyBehaviours(int layer, const Playback& playback, BehaviourCallback callback);
    bool StartTransition(int layer, int transition);
    bool BeginBlend(int layer, int state, float offset, double seconds);
    bool FinishTransition(int layer);
    int ChooseTransition(int layer, double windowFrom, double windowTo, bool inclusive, bool haveWindow);
    bool ConditionsHold(int layer, int transition) const;
    double NextExitPoint(int layer, const Playback& playback) const;
    double Rate(int layer, const Playback& playback) const;
    bool AdvancePlayback(int layer, Playback& playback, double to);
    bool AdvanceBlend(int layer, double seconds);
    void Collect(int layer, const Playback& playback, double to, double rate, int order);
    bool Dispatch(int layer);
    bool SendEvent(int layer, int state, const AnimationEventData& e);
    AnimatorStateInfo Snapshot(int layer, const Playback& playback) const;
    bool Halted() const { return haltEpoch != epoch; }
    void WarnOnce(int id, const std::string& message) const;

    const AnimatorController* bound = nullptr;
    std::uint64_t boundRevision = 0;
    std::vector<Value> values;
    std::vector<LayerRun> runs;
    std::vector<Crossing> crossings;  // events of the step being played, reused
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;  // by the controller's behaviour index
    // Rebinding, disabling or re-binding from inside a callback moves the epoch on: the update that
    // was running stops at once instead of walking state it no longer owns.
    std::uint64_t epoch = 0;
    std::uint64_t haltEpoch = 0;
    bool updating = false;
    bool rebindAfterUpdate = false;
    bool enabledBefore = false;
    mutable std::vector<int> warned;

    friend class AnimationSystem;
    int systemSlot = -1;  // place in the AnimationSystem's list; -1 when not listed
};

}  // namespace Platform
