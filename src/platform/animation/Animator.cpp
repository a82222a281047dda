/*
 * Runs a layered state machine over a bound controller and turns the result into node offsets. The
 * enabled animator sits in the AnimationSystem, whose frame pass calls Advance; that takes each
 * layer through queued jumps, transitions, clip time, animation events and state behaviours.
 * Parameter setters and Play or CrossFade merely store values and requests, which the next update
 * reads. SamplePose later reads the same layer runs without changing them. Callbacks may disable
 * or rebind the animator in the middle of an update, so the stepping methods return bool, and
 * false means unwind at once without going on with the layer. Rebinding asked for during an update
 * waits until it ends.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Pose.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_COMPONENT(Animator)

namespace {

// Counts the transitions ChooseTransition hands to one layer in one update; a queued jump or fade
// is not counted. Without a cap, two states whose conditions both hold would swap for ever without
// using up any time.
constexpr int kMaxTransitionsPerUpdate = 8;
// A clip far shorter than a frame could otherwise send its events thousands of times in one update.
constexpr long long kMaxRunsPerUpdate = 1000;
// Infinity lies beyond every finite window end, so "no further point" needs no special case in
// std::min or in comparisons.
constexpr double kNever = std::numeric_limits<double>::infinity();

// The final return answers a value outside the enumeration, so a warning can still be put
// together.
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// The first point of an exit time at or after `from` (after it, unless `inclusive`). Below 1 the
// exit time comes back on every run of the clip; from 1 up it comes once.
double NextPoint(float exitTime, double from, bool inclusive) {
    // With exit time 0.75 and time 2.8, the exclusive case gives floor(2.05) + 1 = 3, so 3.75. At
    // exactly 2.75 the inclusive case gives ceil(2.0) = 2 and hands back 2.75 itself, while the
    // exclusive one moves on to 3.75.
    const double e = exitTime;
    if (e >= 1.0)
        return (e > from || (inclusive && e == from)) ? e : kNever;
    double k = inclusive ? std::ceil(from - e) : std::floor(from - e) + 1.0;
    // The earliest point is the exit time of the first run, so no negative run number is let
    // through.
    k = std::max(k, 0.0);
    // Rounding in (from - e) must not hand back a point already passed: time would stop there.
    double p = e + k;
    while (p < from || (!inclusive && p == from))
        p += 1.0;
    return p;
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
    // These settings are exposed by name; parameter values, layer runs and behaviours are runtime
    // state that Bind builds from the controller.
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("updateMode", &Animator::updateMode);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// ---- binding ----------------------------------------------------------------------------------------

void Animator::Awake() {
    Bind(false);
}

// The first enable leaves the runtime state as it is. Later ones restart the layers from their
// default states and the parameters from their defaults, while the behaviour objects survive as
// long as the controller is the same.
void Animator::OnEnable() {
    if (enabledBefore)
        Rebind();
    enabledBefore = true;
    engine().GetSystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    // Moves the epoch away from the value Advance noted, so that an update under way, whose
    // callback may have caused this, stops instead of playing on.
    ++epoch;
    // The system is looked up without insisting on it: when there is none, there is no list to
    // leave.
    if (auto* system = engine().FindSystem<AnimationSystem>())
        system->Remove(*this);
}

// Outside an update this rebinds at once, with new behaviours. Inside one, the callers up the
// stack still hold references into the runs and may be running a behaviour's own method, so
// clearing those lists must wait for the end of Advance. Until then `bound` is still the old
// controller, and parameters set in between are lost when the rebinding resets them.
void Animator::SetController(AnimatorController* value) {
    controller = value;
    if (updating) {
        rebindAfterUpdate = true;
        ++epoch;
        return;
    }
    Bind(false);
}

// Goes back to default parameters and default states but keeps the behaviour objects. It is put
// off during an update for the same reason as in SetController.
void Animator::Rebind() {
    if (updating) {
        rebindAfterUpdate = true;
        ++epoch;
        return;
    }
    Bind(true);
}

// Rebuilds the runtime state from `controller`. With none set, the lists stay empty and `bound` is
// null, which Advance, Parameter and SamplePose all test for. No state is entered here:
// OnStateEnter goes out in the layer's next update, once its parameters may have been set.
void Animator::Bind(bool keepBehaviours) {
    ++epoch;
    const AnimatorController* next = controller.Get();
    // Behaviours are clones of one controller's prototypes, so a different controller forces new
    // ones whatever the caller asked for.
    if (next != bound)
        keepBehaviours = false;
    bound = next;
    // Remembered so that a rebuild of the same controller object is noticed: its indices may then
    // no longer fit the lists made here.
    boundRevision = bound != nullptr ? bound->Revision() : 0;
    values.clear();
    runs.clear();
    if (!keepBehaviours)
        behaviours.clear();
    if (bound == nullptr)
        return;

    // `values` runs parallel to the compiled parameters, so an index found by FindParameter, or
    // kept in a condition, addresses both.
    for (const auto& p : bound->CompiledParameters()) {
        Value v{};
        switch (p.type) {
            case AnimatorParameterType::Float:
                v.f = p.defaultFloat;
                break;
            case AnimatorParameterType::Int:
                v.i = p.defaultInt;
                break;
            case AnimatorParameterType::Bool:
                v.b = p.defaultBool;
                break;
            // A trigger starts unset and takes no default from the controller.
            case AnimatorParameterType::Trigger:
                v.b = false;
                break;
        }
        values.push_back(v);
    }
    for (const auto& layer : bound->CompiledLayers()) {
        LayerRun run;
        run.weight = layer.weight;
        run.current.state = layer.defaultState;
        runs.push_back(run);
    }
    // One flat list in the order layer, state, behaviour. NotifyBehaviours addresses it by a
    // state's firstBehaviour plus an offset, so this order must stay in step with the way the
    // controller numbers them.
    if (!keepBehaviours) {
        behaviours.reserve(static_cast<std::size_t>(bound->BehaviourCount()));
        for (const auto& layer : bound->CompiledLayers())
            for (const auto& state : layer.states)
                for (const StateMachineBehaviour* proto : state.behaviours)
                    behaviours.push_back(StateMachineBehaviour::Clone(*proto));
    }
}

// ---- parameters -------------------------------------------------------------------------------------

void Animator::WarnOnce(int id, const std::string& message) const {
    // Ids are parameter hashes, or hashes of prefixed texts such as "layer 3" or "event X", all in
    // one list. Nothing in these methods empties it, so a message already given stays silent after
    // a rebind too.
    if (std::find(warned.begin(), warned.end(), id) != warned.end())
        return;
    warned.push_back(id);
    Log::Warning("{}", message);
}

// Turns a hash and an expected type into an index into `values`, or -1 after a warning. Every
// setter and getter goes through here, so a misspelt or mistyped parameter changes nothing and
// reads as zero or false.
int Animator::Parameter(int id, int type, std::string_view name) const {
    const auto wanted = static_cast<AnimatorParameterType>(type);
    // Calls made by hash have no name to show, so they are reported as, say, "#1234".
    auto label = [&] { return name.empty() ? "#" + std::to_string(id) : "'" + std::string(name) + "'"; };
    if (bound == nullptr) {
        // Id 0 is shared by all parameters here, so an animator without a controller warns about
        // the first one used and not about each.
        WarnOnce(0, fmt::format("'{}': animator has no controller; parameter {} ignored", gameObject().Name(),
                                label()));
        return -1;
    }
    const int index = bound->FindParameter(id);
    if (index >= static_cast<int>(values.size()))
        return -1;  // the controller was rebuilt since; the next update rebinds
    if (index < 0) {
        WarnOnce(id, fmt::format("'{}': animator controller '{}' has no parameter {}; ignored",
                                 gameObject().Name(), bound->AssetName(), label()));
        return -1;
    }
    const auto actual = bound->CompiledParameters()[static_cast<std::size_t>(index)].type;
    // A trigger keeps its state in the same flag as a bool, so SetBool and GetBool work on it. The
    // reverse is refused: SetTrigger on a plain Bool warns and does nothing.
    const bool flagLike = (wanted == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (actual != wanted && !flagLike) {
        WarnOnce(id, fmt::format("'{}': parameter {} of animator controller '{}' is a {}, not a {}; ignored",
                                 gameObject().Name(), label(), bound->AssetName(), TypeName(actual),
                                 TypeName(wanted)));
        return -1;
    }
    return index;
}

// The overloads by name hash it on each call and pass it on for the messages; those by id skip the
// hashing. Either way the value takes effect when a layer next tests its conditions, not during
// this call.
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Float), name);
        i >= 0)
        values[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Float), {}); i >= 0)
        values[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Int), name);
        i >= 0)
        values[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Int), {}); i >= 0)
        values[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Bool), name);
        i >= 0)
        values[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Bool), {}); i >= 0)
        values[static_cast<std::size_t>(i)].b = value;
}
// The flag stays set over any number of frames until a transition that tests it is taken, or until
// it is reset or the animator is rebound. Setting it twice before then still counts once.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Trigger), name);
        i >= 0)
        values[static_cast<std::size_t>(i)].b = true;
}
void Animator::SetTrigger(int id) {
    if (const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Trigger), {}); i >= 0)
        values[static_cast<std::size_t>(i)].b = true;
}
// Withdraws a trigger that no transition has used yet; transitions already started are not undone.
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Trigger), name);
        i >= 0)
        values[static_cast<std::size_t>(i)].b = false;
}
void Animator::ResetTrigger(int id) {
    if (const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Trigger), {}); i >= 0)
        values[static_cast<std::size_t>(i)].b = false;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Float), name);
    return i >= 0 ? values[static_cast<std::size_t>(i)].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Float), {});
    return i >= 0 ? values[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Int), name);
    return i >= 0 ? values[static_cast<std::size_t>(i)].i : 0;
}
int Animator::GetInteger(int id) const {
    const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Int), {});
    return i >= 0 ? values[static_cast<std::size_t>(i)].i : 0;
}
// On a trigger this tells whether it is still waiting to be used.
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(StringToHash(name), static_cast<int>(AnimatorParameterType::Bool), name);
    return i >= 0 && values[static_cast<std::size_t>(i)].b;
}
bool Animator::GetBool(int id) const {
    const int i = Parameter(id, static_cast<int>(AnimatorParameterType::Bool), {});
    return i >= 0 && values[static_cast<std::size_t>(i)].b;
}
// Finds a parameter of any type and stays silent when there is none, so it suits a check before a
// setter that would warn.
bool Animator::HasParameter(std::string_view name) const {
    return bound != nullptr && bound->FindParameter(StringToHash(name)) >= 0;
}

// ---- layers -----------------------------------------------------------------------------------------

bool Animator::ValidLayer(int layer) const {
    // The revision is compared as well because, after a rebuild, `runs` still has the old shape
    // until the next update rebinds it.
    return layer >= 0 && layer < static_cast<int>(runs.size()) && bound != nullptr &&
           bound->Revision() == boundRevision;
}

int Animator::LayerCount() const {
    return static_cast<int>(runs.size());
}

// Names are compared exactly, and the first layer of that name wins; -1 means none or no
// controller.
int Animator::GetLayerIndex(std::string_view name) const {
    if (bound == nullptr)
        return -1;
    const auto& layers = bound->CompiledLayers();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return ValidLayer(layer) ? runs[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// The weight scales how far the layer is laid over those before it in SamplePose, and at 0 it also
// silences the layer's events. The base layer ignores it in both places.
void Animator::SetLayerWeight(int layer, float weight) {
    if (!ValidLayer(layer)) {
        // The layer number is part of the id, so each wrong number is reported once.
        WarnOnce(AnimatorNameHash("layer " + std::to_string(layer)),
                 fmt::format("'{}': animator has no layer {} ({} layers); weight ignored",
                             gameObject().Name(), layer, runs.size()));
        return;
    }
    // std::clamp would let a NaN through, so a value that is not finite is dropped and the old
    // weight stays.
    if (!std::isfinite(weight))
        return;
    runs[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- states -----------------------------------------------------------------------------------------

int Animator::FindStateInLayers(std::string_view state, int& layer) const {
    // `layer` goes in and comes out: a given layer is searched alone, while -1 searches them in
    // order and is replaced by the first one that has the state. On failure it is left as it was,
    // which QueueJump relies on for its message.
    if (bound == nullptr)
        return -1;
    const int hash = StringToHash(state);
    if (layer >= 0)
        return bound->FindState(layer, hash);
    for (int l = 0; l < LayerCount(); ++l) {
        if (const int s = bound->FindState(l, hash); s >= 0) {
            layer = l;
            return s;
        }
    }
    return -1;
}

// Checks the request now but carries it out in the layer's next update, so it may be called from
// callbacks too. There is one slot per layer: a second request before then replaces the first,
// while a refused one leaves the first in place.
void Animator::QueueJump(std::string_view state, int layer, float time, float fadeSeconds,
                         bool normalizedFade) {
    if (layer >= LayerCount() || layer < -1) {
        Log::Warning("'{}': animator has no layer {}; cannot play '{}'", gameObject().Name(), layer, state);
        return;
    }
    const int s = FindStateInLayers(state, layer);
    if (s < 0) {
        Log::Warning("'{}': animator has no state '{}'{}; nothing played", gameObject().Name(), state,
                     layer >= 0 ? fmt::format(" in layer {}", layer) : std::string());
        return;
    }
    PendingJump& p = runs[static_cast<std::size_t>(layer)].pending;
    p.active = true;
    p.state = s;
    // Rejects negative and non-finite start times. Whole runs are kept, so 2.25 starts a looping
    // clip a quarter into its third run.
    p.time = std::isfinite(time) ? std::max(0.0f, time) : 0.0f;
    // A negative fade is the mark for a jump without a blend; a fade that is not finite is treated
    // as one.
    p.fadeSeconds = std::isfinite(fadeSeconds) ? fadeSeconds : -1.0f;
    p.normalizedFade = normalizedFade;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // The -1 selects the hard jump in ApplyPending.
    QueueJump(state, layer, normalizedTime, -1, false);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    // The duration is a fraction of a run of the state faded from. It is held at 0 or more,
    // because a negative one would be taken for a hard jump.
    QueueJump(state, layer, normalizedTimeOffset, std::max(0.0f, normalizedDuration), true);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedTimeOffset) {
    QueueJump(state, layer, normalizedTimeOffset, std::max(0.0f, seconds), false);
}

// Copies the state's data out, so callbacks and callers hold no reference into the runs. The
// normalised time counts runs: 2.25 is a quarter into the third. Without a controller or state the
// default info comes back.
AnimatorStateInfo Animator::Snapshot(int layer, const Playback& playback) const {
    AnimatorStateInfo info;
    if (bound == nullptr || playback.state < 0)
        return info;
    const auto& s = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                        .states[static_cast<std::size_t>(playback.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameter >= 0 ? values[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    info.normalizedTime = static_cast<float>(playback.time);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer))
        return {};
    return Snapshot(layer, runs[static_cast<std::size_t>(layer)].current);
}

// Outside a blend there is no next state, and the default info is returned.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer) || !runs[static_cast<std::size_t>(layer)].inTransition)
        return {};
    return Snapshot(layer, runs[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer) && runs[static_cast<std::size_t>(layer)].inTransition;
}

bool Animator::HasState(int layer, int stateHash) const {
    return bound != nullptr && bound->FindState(layer, stateHash) >= 0;
}

// ---- the update ---------------------------------------------------------------------------------------

void Animator::Advance(float seconds) {
    // A callback that calls back in here must not start a second pass over the same runs and
    // crossings.
    if (bound == nullptr || updating)
        return;
    if (bound->Revision() != boundRevision)
        Bind(false);  // the controller was rebuilt under it
    updating = true;
    // Taken after the possible Bind above, which moves the epoch itself; taken earlier, it would
    // make the fresh update look interrupted.
    haltEpoch = epoch;
    // With a frame of 0.02 s and speed 1.5 the layers get 0.03 s. Negative or non-finite results
    // count as no time.
    double dt = static_cast<double>(seconds) * static_cast<double>(speed);
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    for (int layer = 0; layer < LayerCount() && !Halted(); ++layer)
        UpdateLayer(layer, dt);
    updating = false;
    if (rebindAfterUpdate) {
        rebindAfterUpdate = false;
        // Bind still drops the behaviours if the controller was changed meanwhile, so this one
        // call serves both SetController and Rebind.
        Bind(true);
    }
}

// Runs of the clip per second, in scaled time: speed 1.5 on a clip of 0.5 s gives 3.
double Animator::Rate(int layer, const Playback& playback) const {
    const auto& s = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                        .states[static_cast<std::size_t>(playback.state)];
    float sp = s.speed;
    if (s.speedParameter >= 0)
        sp *= values[static_cast<std::size_t>(s.speedParameter)].f;
    // Written as a negated comparison so that a NaN from the speed parameter counts as stopped
    // too.
    if (!(sp > 0) || !std::isfinite(sp))
        return 0;  // stopped; playing backwards is not supported
    return static_cast<double>(sp) / static_cast<double>(s.length);
}

// All conditions must hold, and an empty list holds at once. Triggers are just read here: one
// whose transition fails on another condition stays set for later.
bool Animator::ConditionsHold(int layer, int transition) const {
    const auto& t = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                        .transitions[static_cast<std::size_t>(transition)];
    for (const auto& c : t.conditions) {
        const Value v = values[static_cast<std::size_t>(c.parameter)];
        // Ints are compared as floats, because the threshold is shared by both kinds of parameter.
        const float number = c.onFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Picks the first transition that may start now: those from any state come before the state's own,
// each in list order. The window is the stretch of clip time just played in this update; without
// one, transitions with an exit time are passed over.
int Animator::ChooseTransition(int layer, double windowFrom, double windowTo, bool inclusive,
                               bool haveWindow) {
    const auto& l = bound->CompiledLayers()[static_cast<std::size_t>(layer)];
    const LayerRun& r = runs[static_cast<std::size_t>(layer)];
    auto pick = [&](const std::vector<int>& list, bool fromAny) {
        for (const int ti : list) {
            const auto& t = l.transitions[static_cast<std::size_t>(ti)];
            if (fromAny && t.to == r.current.state && !t.canTransitionToSelf)
                continue;
            // An exit time counts if its next point falls within the window. After a window from
            // 0.9 to 1.25, exit time 0.25 has its point at 1.25 and passes, while 0.5 has it at
            // 1.5 and does not. Both this test and NextExitPoint use NextPoint with the same
            // start, so a window cut off at a point matches it exactly.
            if (t.hasExitTime && (!haveWindow || NextPoint(t.exitTime, windowFrom, inclusive) > windowTo))
                continue;
            if (!ConditionsHold(layer, ti))
                continue;
            return ti;
        }
        return -1;
    };
    const int any = pick(l.anyTransitions, true);
    if (any >= 0)
        return any;
    return pick(l.states[static_cast<std::size_t>(r.current.state)].transitions, false);
}

// The nearest time at which playback must pause so that a transition can be considered. Conditions
// are not looked at: events sent on the way there may still change the parameters, so
// ChooseTransition tests them on arrival.
double Animator::NextExitPoint(int layer, const Playback& playback) const {
    const auto& l = bound->CompiledLayers()[static_cast<std::size_t>(layer)];
    double next = kNever;
    auto scan = [&](const std::vector<int>& list) {
        for (const int ti : list) {
            const auto& t = l.transitions[static_cast<std::size_t>(ti)];
            if (t.hasExitTime)
                next = std::min(next, NextPoint(t.exitTime, playback.time, playback.fresh));
        }
    };
    scan(l.anyTransitions);
    scan(l.states[static_cast<std::size_t>(playback.state)].transitions);
    return next;
}

bool Animator::Enter(int layer, const Playback& playback) {
    return NotifyBehaviours(layer, playback, &StateMachineBehaviour::OnStateEnter);
}

bool Animator::Exit(int layer, const Playback& playback) {
    return NotifyBehaviours(layer, playback, &StateMachineBehaviour::OnStateExit);
}

bool Animator::UpdateBehaviours(int layer, const Playback& playback) {
    return NotifyBehaviours(layer, playback, &StateMachineBehaviour::OnStateUpdate);
}

// Calls one callback on all behaviours of the state, with a single snapshot taken beforehand.
// Returns false as soon as a callback has disabled or rebound the animator.
bool Animator::NotifyBehaviours(int layer, const Playback& playback, BehaviourCallback callback) {
    const auto& s = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                        .states[static_cast<std::size_t>(playback.state)];
    if (s.behaviours.empty())
        return true;
    const AnimatorStateInfo info = Snapshot(layer, playback);
    for (std::size_t k = 0; k < s.behaviours.size(); ++k) {
        // Empty slots are skipped, but they keep their place in the list so the indices after them
        // still fit.
        if (auto& b = behaviours[static_cast<std::size_t>(s.firstBehaviour) + k])
            ((*b).*callback)(*this, info, layer);
        if (Halted())
            return false;
    }
    return true;
}

// Makes `state` the incoming one beside the current, which plays on and gets its exit once the
// blend is over.
bool Animator::BeginBlend(int layer, int state, float offset, double seconds) {
    LayerRun& r = runs[static_cast<std::size_t>(layer)];
    // The last flag marks the playback as fresh: an event or exit point exactly at the starting
    // offset still counts, which it would not after the first step.
    r.next = Playback{state, offset, true};
    r.inTransition = true;
    r.transitionElapsed = 0;
    r.transitionSeconds = std::max(0.0, seconds);
    if (!Enter(layer, r.next))
        return false;
    // A blend of no length ends here without waiting for time to pass, so it also completes in an
    // update of zero seconds.
    if (r.transitionSeconds <= 0)
        return FinishTransition(layer);
    return true;
}

bool Animator::StartTransition(int layer, int transition) {
    const auto& t = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                        .transitions[static_cast<std::size_t>(transition)];
    // Uses up the triggers this transition tested, and no others, before any callback runs. A
    // callback may therefore set the same trigger again for a later transition.
    for (const auto& c : t.conditions)
        if (c.onTrigger)
            values[static_cast<std::size_t>(c.parameter)].b = false;
    LayerRun& r = runs[static_cast<std::size_t>(layer)];
    double seconds = t.duration;
    // The duration is then a fraction of the outgoing clip's run: 0.25 at 2 runs per second lasts
    // 0.125 s. A stopped state has no rate, so its clip length is used instead: 0.25 of 0.8 s is
    // 0.2 s.
    if (!t.fixedDuration) {
        const double rate = Rate(layer, r.current);
        const auto& from = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                               .states[static_cast<std::size_t>(r.current.state)];
        seconds = rate > 0 ? t.duration / rate : t.duration * from.length;
    }
    return BeginBlend(layer, t.to, t.offset, seconds);
}

// The incoming playback becomes the current one with the time it has reached, so its clip goes on
// without a jump. The swap comes before the exit callback, which therefore already sees the new
// state as current.
bool Animator::FinishTransition(int layer) {
    LayerRun& r = runs[static_cast<std::size_t>(layer)];
    const Playback old = r.current;
    r.current = r.next;
    r.next = Playback{};
    r.inTransition = false;
    r.transitionElapsed = r.transitionSeconds = 0;
    return Exit(layer, old);
}

bool Animator::ApplyPending(int layer) {
    LayerRun& r = runs[static_cast<std::size_t>(layer)];
    // Copied and cleared before any callback, so a jump queued from inside one is kept for the
    // next update and not wiped out here.
    const PendingJump p = r.pending;
    r.pending.active = false;
    if (p.fadeSeconds < 0) {
        // A jump is a blend of no length: the new state is entered, then what played is left.
        const Playback old = r.current;
        const Playback oldNext = r.next;
        const bool hadNext = r.inTransition;
        const bool wasEntered = r.entered;
        // The run is switched over completely before the first callback, so queries made there
        // show the new state and no blend.
        r.current = Playback{p.state, p.time, true};
        r.next = Playback{};
        r.inTransition = false;
        r.entered = true;
        if (!Enter(layer, r.current))
            return false;
        // A default state that was replaced before its first update was never entered, so it is
        // sent no exit either.
        if (wasEntered && !Exit(layer, old))
            return false;
        if (hadNext && !Exit(layer, oldNext))
            return false;
        return true;
    }
    // A blend under way completes at once; the new blend starts from its destination.
    if (r.inTransition && !FinishTransition(layer))
        return false;
    // Fading out of a state that has not been entered yet: its enter goes first, so the exit at
    // the end of the blend has its match.
    if (!r.entered) {
        r.entered = true;
        if (!Enter(layer, r.current))
            return false;
    }
    double seconds = p.fadeSeconds;
    if (p.normalizedFade) {
        const double rate = Rate(layer, r.current);
        const auto& from = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                               .states[static_cast<std::size_t>(r.current.state)];
        seconds = rate > 0 ? p.fadeSeconds / rate : p.fadeSeconds * from.length;
    }
    return BeginBlend(layer, p.state, p.time, seconds);
}

// Gives the event to the first live component of the object that has an operation of that name.
// Returns false if the call halted the animator.
bool Animator::SendEvent(int layer, int state, const AnimationEventData& e) {
    for (const auto& c : gameObject().Components()) {
        Component* target = c.get();
        if (target->IsBeingDestroyed() || target->Type().FindOperation(e.function) == nullptr)
            continue;
        // The method returns right after this call, so the loop does not step on through a
        // component list the operation may have changed.
        target->CallOperation(e.function, e.arg);
        return !Halted();
    }
    const auto& s =
        bound->CompiledLayers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // Reported once per function name, whichever states send it. An event without a receiver does
    // not stop the update.
    WarnOnce(AnimatorNameHash("event " + e.function),
             fmt::format("'{}': animation event '{}' of state '{}' found no component with that operation",
                         gameObject().Name(), e.function, s.name));
    return true;
}

// Adds to `crossings` the events passed while playback goes from its present time to `to`. Each is
// stamped with the seconds from the start of the step, so that two clips at different rates can be
// merged. The start itself counts just for a fresh playback; otherwise an event on the border of
// two steps would be sent twice.
void Animator::Collect(int layer, const Playback& playback, double to, double rate, int order) {
    const double from = playback.time;
    const bool inclusive = playback.fresh;
    const auto& s = bound->CompiledLayers()[static_cast<std::size_t>(layer)]
                        .states[static_cast<std::size_t>(playback.state)];
    if (s.events.empty())
        return;
    // A layer with no weight shows nothing and so sends nothing; the base layer is exempt because
    // it plays in full whatever its weight.
    if (layer != 0 && runs[static_cast<std::size_t>(layer)].weight <= 0)
        return;
    // A stopped clip passes nothing, yet a fresh one may still stand exactly on an event.
    if (!(to > from) && !inclusive)
        return;
    auto add = [&](double p, const AnimationEventData& e) {
        if ((p > from || (inclusive && p == from)) && p <= to)
            crossings.push_back({rate > 0 ? (p - from) / rate : 0.0, order, playback.state, &e});
    };
    // A clip that does not loop passes its events once, although its time keeps counting beyond 1.
    if (!s.loop) {
        for (const auto& e : s.events)
            add(e.time, e);
        return;
    }
    // Goes through the runs touched by the step. From 0.9 to 2.1 these are 0, 1 and 2, so an event
    // at 0.05 is sent for 1.05 and 2.05, while 0.05 itself lies before the window.
    auto first = static_cast<long long>(std::floor(from));
    const auto last = static_cast<long long>(std::floor(to));
    if (last - first > kMaxRunsPerUpdate) {
        WarnOnce(
            AnimatorNameHash("runs " + s.name),
            fmt::format("'{}': state '{}' ran its clip {} times in one update; only the last {} send events",
                        gameObject().Name(), s.name, last - first, kMaxRunsPerUpdate));
        first = last - kMaxRunsPerUpdate;
    }
    for (long long run = first; run <= last; ++run)
        for (const auto& e : s.events)
            add(static_cast<double>(run) + e.time, e);
}

// Sends the collected events in list order. When one halts the animator, the rest are dropped and
// false is returned.
bool Animator::Dispatch(int layer) {
    // Callbacks cannot start another update of this animator, so the list holds still meanwhile.
    for (const Crossing& c : crossings)
        if (!SendEvent(layer, c.state, *c.event))
            return false;
    return true;
}

// Plays a single state up to `to`. The time is stored before the events go out, so their receivers
// see the end of the step as the state's time.
bool Animator::AdvancePlayback(int layer, Playback& playback, double to) {
    crossings.clear();
    Collect(layer, playback, to, 1.0, 0);  // one clip: already in time order
    playback.time = to;
    playback.fresh = false;
    return Dispatch(layer);
}

// Plays both states of a blend for the same seconds, each at its own rate: 0.1 s at 2 and 4 runs
// per second moves them by 0.2 and 0.4. Exit times are not considered meanwhile. The blend's own
// clock is advanced by UpdateLayer.
bool Animator::AdvanceBlend(int layer, double seconds) {
    LayerRun& r = runs[static_cast<std::size_t>(layer)];
    const double fromRate = Rate(layer, r.current);
    const double toRate = Rate(layer, r.next);
    const double fromEnd = r.current.time + seconds * fromRate;
    const double toEnd = r.next.time + seconds * toRate;
    crossings.clear();
    Collect(layer, r.current, fromEnd, fromRate, 0);
    Collect(layer, r.next, toEnd, toRate, 1);
    r.current.time = fromEnd;
    r.current.fresh = false;
    r.next.time = toEnd;
    r.next.fresh = false;
    // Both clips' events in the order they sound, so one long step tells the same story as many
    // short ones; at the same moment the outgoing state's come first.
    std::stable_sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        // An outgoing event 0.25 ahead at rate 2 and an incoming one 0.5 ahead at rate 4 both fall
        // at 0.125 s, so `order` decides. The stable sort keeps the list order among equals of one
        // clip.
        return a.at < b.at || (a.at == b.at && a.order < b.order);
    });
    return Dispatch(layer);
}

// Spends `seconds` on one layer, cutting it at exit points and blend ends. Take rate 1, time 0.9,
// an exit time of 1.0 with a 0.05 s blend, and 0.2 s to spend: the clip plays 0.1 s to the exit
// point, the blend takes 0.05 s, and the new state plays the last 0.05 s.
void Animator::UpdateLayer(int layer, double seconds) {
    const auto& l = bound->CompiledLayers()[static_cast<std::size_t>(layer)];
    if (l.defaultState < 0)
        return;
    // `runs` is not resized during an update (rebinding waits for its end), so this stays valid.
    LayerRun& r = runs[static_cast<std::size_t>(layer)];
    // Requests from outside come before the layer's own transitions, and before the first enter,
    // so a default state replaced at once gets no callbacks.
    if (r.pending.active && !ApplyPending(layer))
        return;
    if (!r.entered) {
        r.entered = true;
        if (!Enter(layer, r.current))
            return;
    }

    double remaining = seconds;
    int started = 0;
    bool haveWindow = false;
    double windowFrom = 0, windowTo = 0;
    bool windowInclusive = false;
    // Each pass starts a transition, ends one, or uses up time; the bound only guards against a
    // rounding loop.
    for (int pass = 0; pass < 10000; ++pass) {
        if (!r.inTransition) {
            if (started < kMaxTransitionsPerUpdate) {
                const int t = ChooseTransition(layer, windowFrom, windowTo, windowInclusive, haveWindow);
                if (t >= 0) {
                    ++started;
                    // The window belonged to the state being left; measured against the next
                    // state's exit times it would mean nothing.
                    haveWindow = false;
                    if (!StartTransition(layer, t))
                        return;
                    continue;
                }
            } else if (started == kMaxTransitionsPerUpdate) {
                // Stepping past the cap keeps this branch from running again in this update. The
                // time left is still played in the current state, just without new transitions.
                ++started;
                WarnOnce(
                    AnimatorNameHash("loop " + l.name),
                    fmt::format("'{}': layer '{}' started {} transitions in one update; its transitions loop "
                                "(the rest wait for the next update)",
                                gameObject().Name(), l.name, kMaxTransitionsPerUpdate));
            }
            // Tested after the choice of transition, so one that became due at the very end of the
            // time still starts in this update.
            if (remaining <= 0)
                break;
            const double rate = Rate(layer, r.current);
            // A stopped state cannot use up time, so what is left is dropped instead of looping
            // here.
            if (rate <= 0)
                break;
            double to = r.current.time + remaining * rate;
            const double limit = NextExitPoint(layer, r.current);
            windowFrom = r.current.time;
            windowInclusive = r.current.fresh;
            haveWindow = true;
            // Stops at the nearest exit point and keeps the rest of the time. From 0.9 at rate 2
            // with 0.2 s left, `to` would be 1.3; a point at 1.0 costs 0.05 s and leaves 0.15 s
            // for what follows.
            if (limit < to) {
                remaining = std::max(0.0, remaining - (limit - r.current.time) / rate);
                to = limit;
            } else {
                remaining = 0;
            }
            windowTo = to;
            if (!AdvancePlayback(layer, r.current, to))
                return;
        } else {
            // Time beyond the end of the blend is kept for the state it leads to.
            const double step = std::min(remaining, r.transitionSeconds - r.transitionElapsed);
            if (step > 0) {
                if (!AdvanceBlend(layer, step))
                    return;
                r.transitionElapsed += step;
                remaining -= step;
            }
            if (r.transitionElapsed >= r.transitionSeconds) {
                // Exit points the incoming state passed during the blend start nothing: its window
                // begins with the next stretch it plays alone. One below 1 comes round again on
                // the next run.
                haveWindow = false;
                if (!FinishTransition(layer))
                    return;
                continue;
            }
            break;
        }
    }
    // Comes after all the time has been spent, so the state that is current at the end gets it,
    // even if it was entered in this very update. During a blend the incoming state gets it as
    // well.
    if (!UpdateBehaviours(layer, r.current))
        return;
    if (r.inTransition)
        UpdateBehaviours(layer, r.next);
}

// ---- the pose ------------------------------------------------------------------------------------------

namespace {

// Bits of one mask, so the properties moved by two states can be joined with a plain "or".
constexpr std::uint8_t kMovesPosition = 1, kMovesRotation = 2, kMovesScale = 4;

// A node's offset while the pose is put together, with the properties that some track moved.
struct Sampled {
    NodeOffset offset;
    // Zero means no track has touched the node, and its offset is still the default one.
    std::uint8_t moved = 0;
};

// Reused from call to call: sampling allocates nothing once it has seen the largest controller.
struct PoseScratch {
    // `total` gathers the layers, `state` holds the layer at hand, and `blendIn` the state being
    // faded in.
    std::vector<Sampled> total, state, blendIn;
};

// assign keeps the vector's capacity, so clearing does not give the memory back.
void ResetScratch(std::vector<Sampled>& v, std::size_t n) {
    v.assign(n, Sampled{});
}

// Value of one track at `at` seconds; the keys must be sorted by time. Outside the keys the first
// or last value is held. Rotations travel as x, y, z, w in the vec4, the other properties in x, y,
// z.
glm::vec4 SampleTrack(const AnimatorController::State& s, const AnimatorController::Track& t, float at) {
    const float* times = &s.keyTimes[t.firstKey];
    const glm::vec4* values = &s.keyValues[t.firstKey];
    const std::size_t n = t.keyCount;
    if (n == 1 || at <= times[0])
        return values[0];
    if (at >= times[n - 1])
        return values[n - 1];
    // upper_bound finds the first key after `at`, and the one before it starts the segment. With
    // keys at 0, 0.5 and 1 and `at` 0.7 it finds index 2, so k is 1 and u is 0.4. As key k is not
    // after `at` and key k + 1 is, the span cannot be zero, even when several keys share one time.
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(times, times + n, at) - times) - 1;
    const float span = times[k + 1] - times[k];
    const float u = (at - times[k]) / span;
    if (!t.cubic) {
        if (t.property != AnimatorController::TrackProperty::Rotation)
            return glm::mix(values[k], values[k + 1], u);
        // glm's quaternion constructor takes w first, unlike the order in which the keys are
        // stored.
        const glm::quat a(values[k].w, values[k].x, values[k].y, values[k].z);
        const glm::quat b(values[k + 1].w, values[k + 1].x, values[k + 1].y, values[k + 1].z);
        const glm::quat q = glm::slerp(a, b, u);
        return glm::vec4(q.x, q.y, q.z, q.w);
    }
    // Cubic Hermite through the two keys with their tangents.
    const glm::vec4* tangents = &s.keyTangents[t.firstKey];
    const float u2 = u * u, u3 = u2 * u;
    // Halfway, at u = 0.5, the weights are 0.5, 0.125, 0.5 and -0.125. The tangents are slopes
    // over seconds, hence the factor `span` that brings them to the 0 to 1 scale of u.
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    glm::vec4 v =
        h00 * values[k] + h10 * span * tangents[k] + h01 * values[k + 1] + h11 * span * tangents[k + 1];
    // Mixing the four numbers one by one leaves unit length, so the result is normalised; a zero
    // vector becomes the identity rotation.
    if (t.property == AnimatorController::TrackProperty::Rotation) {
        const float len = glm::length(v);
        v = len > 0 ? v / len : glm::vec4(0, 0, 0, 1);
    }
    return v;
}

// One state's tracks at its normalised time (counting runs: a looping clip wraps, another holds
// its last frame).
void SampleState(const AnimatorController::State& s, double normalizedTime, std::vector<Sampled>& out) {
    double fraction = normalizedTime;
    // Time 2.25 of a looping clip of 0.8 s gives 0.25 and so 0.2 s. At exactly 1.0 a looping clip
    // is back at its first frame, while another stays on its last.
    if (s.loop)
        fraction -= std::floor(fraction);
    fraction = std::clamp(fraction, 0.0, 1.0);
    const float at = static_cast<float>(fraction * static_cast<double>(s.length));
    for (const auto& t : s.tracks) {
        // Track nodes index the same list as NodePaths, so `out` must already have one entry per
        // path.
        Sampled& node = out[static_cast<std::size_t>(t.node)];
        const glm::vec4 v = SampleTrack(s, t, at);
        switch (t.property) {
            case AnimatorController::TrackProperty::Position:
                node.offset.position = glm::vec3(v);
                node.moved |= kMovesPosition;
                break;
            case AnimatorController::TrackProperty::Rotation:
                node.offset.rotation = glm::quat(v.w, v.x, v.y, v.z);
                node.moved |= kMovesRotation;
                break;
            case AnimatorController::TrackProperty::Scale:
                node.offset.scale = glm::vec3(v);
                node.moved |= kMovesScale;
                break;
        }
    }
}

// `to` laid over `from` at `weight`, for the properties `to` moves (what it leaves alone is kept).
void Blend(Sampled& from, const Sampled& to, float weight, std::uint8_t properties) {
    // Callers pass the mask separately because a cross-fade also blends properties that just the
    // `from` side moves; `to` then holds the default offset and the node fades towards it.
    if (properties & kMovesPosition)
        from.offset.position = glm::mix(from.offset.position, to.offset.position, weight);
    if (properties & kMovesRotation) {
        // Normalised lerp, the short way round: for blending poses it is as good as a slerp, and
        // cheaper.
        const glm::quat& a = from.offset.rotation;
        // A quaternion and its negative are the same rotation; flipping one when the dot product
        // is negative keeps the blend from turning the long way round.
        const glm::quat b = glm::dot(a, to.offset.rotation) < 0 ? -to.offset.rotation : to.offset.rotation;
        from.offset.rotation = glm::normalize(a * (1.0f - weight) + b * weight);
    }
    if (properties & kMovesScale)
        from.offset.scale = glm::mix(from.offset.scale, to.offset.scale, weight);
    from.moved |= properties;
}

}  // namespace

// Puts the pose together from the layer runs as they stand, without advancing anything. Layers are
// laid over each other in order, and nodes that no track moves are left out of `out`.
void Animator::SamplePose(Pose& out) const {
    out.Clear();
    if (bound == nullptr || bound->Revision() != boundRevision)
        return;  // nothing bound, or the controller was rebuilt and the next update rebinds
    const auto& paths = bound->NodePaths();
    if (paths.empty())
        return;
    // Shared by all animators sampled on this thread, so its contents mean nothing between calls
    // and are reset before each use.
    thread_local PoseScratch scratch;
    const std::size_t n = paths.size();
    ResetScratch(scratch.total, n);
    const auto& layers = bound->CompiledLayers();
    for (std::size_t li = 0; li < runs.size() && li < layers.size(); ++li) {
        const LayerRun& r = runs[li];
        const auto& l = layers[li];
        // The base layer always plays in full; the others lay their nodes over it by weight.
        const float weight = li == 0 ? 1.0f : r.weight;
        if (!(weight > 0) || r.current.state < 0)
            continue;
        ResetScratch(scratch.state, n);
        SampleState(l.states[static_cast<std::size_t>(r.current.state)], r.current.time, scratch.state);
        if (r.inTransition && r.next.state >= 0) {
            // A cross-fade: the state blended in takes over as the blend runs. A node that only
            // one of the two moves fades between that state's offset and the rest.
            const double f = r.transitionSeconds > 0 ? r.transitionElapsed / r.transitionSeconds : 1.0;
            // Reset for each layer, since offsets left by an earlier one would be taken for this
            // state's.
            ResetScratch(scratch.blendIn, n);
            SampleState(l.states[static_cast<std::size_t>(r.next.state)], r.next.time, scratch.blendIn);
            const float w = static_cast<float>(std::clamp(f, 0.0, 1.0));
            for (std::size_t i = 0; i < n; ++i) {
                // The union of both masks makes a property moved by one state alone fade too,
                // instead of snapping when the blend ends.
                const std::uint8_t moved = scratch.state[i].moved | scratch.blendIn[i].moved;
                if (moved != 0)
                    Blend(scratch.state[i], scratch.blendIn[i], w, moved);
            }
        }
        // With weight 0.25, a node the layers so far put at x = 0 and this layer at x = 4 ends at
        // x = 1. A node they did not touch is blended from its default offset.
        for (std::size_t i = 0; i < n; ++i)
            if (scratch.state[i].moved != 0)
                Blend(scratch.total[i], scratch.state[i], weight, scratch.state[i].moved);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (scratch.total[i].moved != 0)
            out.At(paths[i]) = scratch.total[i].offset;
}

}  // namespace Platform
