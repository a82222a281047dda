/*
 * Reads and writes the JSON forms of an animator controller's parameters, events and behaviours,
 * and compiles the controller's data into the tables that are looked up while it plays. Loading is
 * strict: the first wrong property is reported and ends that load. Compile is lenient: it logs
 * each bad piece, then drops or repairs it and goes on. It resolves names into indices in a fixed
 * order, parameters first, then each layer's states, then that layer's default state and
 * transitions, because each step looks up what the one before accepted. FindParameter and
 * FindState search the compiled tables, so they see a change to the data only after the next
 * Compile.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/LoadContext.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_ASSET(AnimatorController)

namespace {

// Makes a misspelt key fail the load instead of being silently skipped. The check stops at the
// first key missing from `known` and reports it as path.key. Anything but an object is refused
// first, so the callers can go straight to looking up keys.
bool CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> known, LoadContext& ctx,
               const std::string& path) {
    if (!j.is_object()) {
        ctx.Error(path, "expected an object, found " + Detail::JsonKind(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) {
            ctx.Error(path + "." + it.key(), "unknown property; expected one of its documented names");
            return false;
        }
    }
    return true;
}

// The result tells whether loading may go on, not whether the key was there: a missing optional
// key returns true and leaves `out` as it was.
bool ReadName(const nlohmann::json& j, const char* key, std::string& out, bool required, LoadContext& ctx,
              const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required)
            ctx.Error(path + "." + key, "missing");
        return !required;
    }
    return FieldCodec<std::string>::Load(*it, out, ctx, path + "." + key);
}

// Euler degrees applied about x, then y, then z (as the models' nodes use them).
glm::quat EulerXYZ(const glm::vec3& degrees) {
    // Quaternion products apply from right to left, so x stands last in the product to act first.
    // With (90, 90, 0) the y axis first turns to z about x, then to x about y; the reverse order
    // would give another pose.
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.z, glm::vec3(0, 0, 1)) * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
           glm::angleAxis(r.x, glm::vec3(1, 0, 0));
}

// Why a track cannot play; empty when it can.
std::string TrackProblem(const AnimationTrackData& t) {
    // Returns the first problem found. Compile relies on these checks: it reads three numbers per
    // key without testing again, and takes the address of the track's first key, which needs at
    // least one key.
    if (t.path.empty())
        return "no node path";
    if (t.property != "position" && t.property != "rotation" && t.property != "scale")
        return fmt::format("unknown property '{}' (expected position, rotation or scale)", t.property);
    if (t.interpolation != "linear" && t.interpolation != "cubic")
        return fmt::format("unknown interpolation '{}' (expected linear or cubic)", t.interpolation);
    if (t.keys.empty())
        return "no keys";
    for (std::size_t k = 0; k < t.keys.size(); ++k) {
        const auto& key = t.keys[k];
        if (!std::isfinite(key.time) || key.time < 0)
            return fmt::format("key {} has time {}; times are seconds from 0 up", k, key.time);
        // Equal times are refused as well, not just falling ones: CubicTangents divides by the
        // time between keys, which must be above 0.
        if (k > 0 && !(key.time > t.keys[k - 1].time))
            return fmt::format("key {} at {} s does not come after key {} at {} s (keys out of order)", k,
                               key.time, k - 1, t.keys[k - 1].time);
        if (key.value.size() != 3)
            return fmt::format("key {} has {} numbers; a {} takes 3", k, key.value.size(), t.property);
        for (const float v : key.value)
            if (!std::isfinite(v))
                return fmt::format("key {} has a value that is not a number", k);
    }
    return {};
}

// Tangents (per second) of a cubic track's keys: from the neighbouring keys, flat at the ends, or
// across the seam when the keys span a looping clip from 0 to its end.
void CubicTangents(const float* times, const glm::vec4* values, glm::vec4* tangents, std::size_t n,
                   float length, bool loop) {
    // All tangents start at zero, so a track of one or two keys stays flat at each key, and so do
    // the end keys of a longer track that does not loop.
    for (std::size_t k = 0; k < n; ++k)
        tangents[k] = glm::vec4(0.0f);
    if (n < 3)
        return;
    // Each inner key takes the slope between its two neighbours, whatever its own value. With keys
    // at 0, 0.5 and 1 s and values 0, 10 and 4, the middle tangent is (4 - 0) / (1 - 0) = 4 per
    // second.
    for (std::size_t k = 1; k + 1 < n; ++k)
        tangents[k] = (values[k + 1] - values[k - 1]) / (times[k + 1] - times[k - 1]);
    constexpr float kSeam = 1e-4f;
    // Only keys that reach both ends of the clip, within kSeam, can be joined: the last key then
    // stands at the same moment of the loop as the first, and both get one slope.
    if (loop && n >= 3 && times[0] <= kSeam && std::abs(times[n - 1] - length) <= kSeam) {
        // The neighbours across the seam are the second key and the last but one. In a 1 s clip
        // with keys at 0, 0.25, 0.75 and 1 s, the span is 0.25 + 0.25 = 0.5 s; values of 2 and 1
        // at those neighbours give a slope of (2 - 1) / 0.5 = 2 per second.
        const float span = times[1] + (length - times[n - 2]);
        if (span > 0)
            tangents[0] = tangents[n - 1] = (values[1] - values[n - 2]) / span;
    }
}

}  // namespace

// ---- content forms --------------------------------------------------------------------------------

bool FieldCodec<AnimatorParameterData>::Load(const nlohmann::json& j, AnimatorParameterData& out,
                                             LoadContext& ctx, const std::string& path) {
    if (!CheckKeys(j, {"name", "type", "default"}, ctx, path))
        return false;
    // Filled as a local and moved to `out` only at the end, so a failed load leaves the caller's
    // value untouched. The event and behaviour loaders work the same way.
    AnimatorParameterData p;
    if (!ReadName(j, "name", p.name, true, ctx, path))
        return false;
    // The type must be read before the default, wherever the two stand in the JSON, because it
    // decides which codec reads the default and which field receives it.
    if (auto it = j.find("type"); it != j.end()) {
        if (!FieldCodec<AnimatorParameterType>::Load(*it, p.type, ctx, path + ".type"))
            return false;
    }
    if (auto it = j.find("default"); it != j.end()) {
        const std::string where = path + ".default";
        switch (p.type) {
            case AnimatorParameterType::Float:
                if (!FieldCodec<float>::Load(*it, p.defaultFloat, ctx, where))
                    return false;
                break;
            case AnimatorParameterType::Int:
                if (!FieldCodec<int>::Load(*it, p.defaultInt, ctx, where))
                    return false;
                break;
            case AnimatorParameterType::Bool:
                if (!FieldCodec<bool>::Load(*it, p.defaultBool, ctx, where))
                    return false;
                break;
            case AnimatorParameterType::Trigger:
                ctx.Error(where, "a trigger has no default (it starts unset)");
                return false;
        }
    }
    out = std::move(p);
    return true;
}

// A trigger is saved without a default, since Load refuses one that has it. For the other types
// only the field that belongs to the type is written.
nlohmann::json FieldCodec<AnimatorParameterData>::Save(const AnimatorParameterData& v) {
    nlohmann::json j{{"name", v.name}, {"type", FieldCodec<AnimatorParameterType>::Save(v.type)}};
    if (v.type == AnimatorParameterType::Float)
        j["default"] = v.defaultFloat;
    if (v.type == AnimatorParameterType::Int)
        j["default"] = v.defaultInt;
    if (v.type == AnimatorParameterType::Bool)
        j["default"] = v.defaultBool;
    return j;
}

bool FieldCodec<AnimationEventData>::Load(const nlohmann::json& j, AnimationEventData& out, LoadContext& ctx,
                                          const std::string& path) {
    if (!CheckKeys(j, {"time", "function", "arg"}, ctx, path))
        return false;
    AnimationEventData e;
    if (auto it = j.find("time"); it != j.end()) {
        if (!FieldCodec<float>::Load(*it, e.time, ctx, path + ".time"))
            return false;
    }
    if (!ReadName(j, "function", e.function, true, ctx, path))
        return false;
    // A null argument counts as none, the same as leaving the key out.
    if (auto it = j.find("arg"); it != j.end() && !it->is_null()) {
        // The integer test has to come first, because is_number() is true for integers too. So 2
        // becomes an int and 2.0 a float, and the event keeps the kind of argument it was written
        // with.
        if (it->is_number_integer())
            e.arg = it->get<int>();
        else if (it->is_number())
            e.arg = it->get<float>();
        else if (it->is_string())
            e.arg = it->get<std::string>();
        else {
            ctx.Error(path + ".arg", "expected a number or a string, found " + Detail::JsonKind(*it));
            return false;
        }
    }
    out = std::move(e);
    return true;
}

// An event without an argument matches none of the three kinds and is saved without "arg", which
// Load reads back as no argument.
nlohmann::json FieldCodec<AnimationEventData>::Save(const AnimationEventData& v) {
    nlohmann::json j{{"time", v.time}, {"function", v.function}};
    if (auto* i = std::get_if<int>(&v.arg))
        j["arg"] = *i;
    if (auto* f = std::get_if<float>(&v.arg))
        j["arg"] = *f;
    if (auto* s = std::get_if<std::string>(&v.arg))
        j["arg"] = *s;
    return j;
}

bool FieldCodec<AnimatorBehaviourData>::Load(const nlohmann::json& j, AnimatorBehaviourData& out,
                                             LoadContext& ctx, const std::string& path) {
    if (!CheckKeys(j, {"type", "fields"}, ctx, path))
        return false;
    AnimatorBehaviourData b;
    if (!ReadName(j, "type", b.type, true, ctx, path))
        return false;
    // Stands in for a missing "fields" key as a JSON null. It is static so that the reference
    // handed on needs no temporary object.
    static const nlohmann::json none;
    auto it = j.find("fields");
    auto made = StateMachineBehaviour::Load(b.type, it != j.end() ? *it : none, ctx, path);
    if (!made)
        return false;
    // The data owns the prototype. Compile puts only a plain pointer to it into the compiled
    // state.
    b.prototype = std::move(made);
    out = std::move(b);
    return true;
}

// Without a prototype, as in data filled in code and not yet compiled, only the type name is
// saved.
nlohmann::json FieldCodec<AnimatorBehaviourData>::Save(const AnimatorBehaviourData& v) {
    nlohmann::json j{{"type", v.type}};
    if (v.prototype)
        j["fields"] = Detail::SaveRecordFields(v.prototype->Type(), v.prototype.get());
    return j;
}

// ---- the playable form ------------------------------------------------------------------------------

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

// Returns an index into the compiled parameters, or -1. Compile also calls it while it fills that
// list, which is how a second parameter with the same hash is noticed.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < compiledParameters.size(); ++i)
        if (compiledParameters[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

// Accepts the hash of the bare state name or of "layer.state": "Run" and "Base.Run" both find the
// state Run of a layer named Base. A layer index out of range gives -1, like an unknown state.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(compiledLayers.size()))
        return -1;
    const auto& states = compiledLayers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

// Rebuilds the compiled form from nothing and can be run again after the data changed. Indices and
// pointers taken from an earlier run are then out of date; the revision, raised on every run, lets
// a user of the controller notice that.
void AnimatorController::Compile() {
    const std::string who = AssetName().empty() ? std::string("animator controller (made in code)")
                                                : "animator controller '" + AssetName() + "'";
    ++revision;
    compiledParameters.clear();
    compiledLayers.clear();
    nodePaths.clear();
    behaviourCount = 0;

    for (const auto& p : parameters) {
        const int hash = AnimatorNameHash(p.name);
        // A skipped parameter takes no index, so positions in compiledParameters can differ from
        // those in `parameters`. The comparison is by hash: two names with the same hash also
        // count as declared twice.
        if (p.name.empty() || FindParameter(hash) >= 0) {
            Log::Error("{}: parameter '{}' is empty or declared twice; the later one is ignored", who,
                       p.name);
            continue;
        }
        compiledParameters.push_back({p.name, hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }

    for (std::size_t li = 0; li < layers.size(); ++li) {
        auto& data = layers[li];
        Layer layer;
        // The name is settled before the states are read, because it becomes part of each state's
        // full path hash.
        layer.name = data.name.empty() ? "Layer " + std::to_string(li) : data.name;
        // The finite test is needed because std::clamp passes a NaN through. A weight of 1.7
        // becomes 1, -0.2 becomes 0 and NaN becomes 1.
        layer.weight = std::clamp(std::isfinite(data.weight) ? data.weight : 1.0f, 0.0f, 1.0f);
        layer.defaultState = -1;
        // Looks only at the states accepted so far. Inside the state loop it therefore finds
        // duplicates; after the loop it resolves the default state and the ends of the
        // transitions.
        auto findState = [&](std::string_view name) {
            const int h = AnimatorNameHash(name);
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].shortNameHash == h)
                    return static_cast<int>(i);
            return -1;
        };

        for (auto& s : data.states) {
            // "Any" is reserved because a transition uses it as its source to mean every state of
            // the layer.
            if (s.name.empty() || s.name == "Any" || findState(s.name) >= 0) {
                Log::Error(
                    "{}: layer '{}': state name '{}' is empty, reserved or used twice; that state is ignored",
                    who, layer.name, s.name);
                continue;
            }
            State state;
            state.name = s.name;
            state.shortNameHash = AnimatorNameHash(s.name);
            state.fullPathHash = AnimatorNameHash(layer.name + "." + s.name);
            state.tagHash = AnimatorNameHash(s.tag);
            state.speed = s.speed;
            if (!std::isfinite(state.speed) || state.speed < 0) {
                Log::Error("{}: state '{}': speed {} must be 0 or more; using 1", who, s.name, s.speed);
                state.speed = 1;
            }
            // Stays -1 when the state has no speed parameter or names an unsuitable one; otherwise
            // it is an index into compiledParameters.
            state.speedParameter = -1;
            if (!s.speedParameter.empty()) {
                const int p = FindParameter(AnimatorNameHash(s.speedParameter));
                if (p < 0 ||
                    compiledParameters[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float) {
                    Log::Error("{}: state '{}': speed parameter '{}' is not a Float parameter; ignored", who,
                               s.name, s.speedParameter);
                } else {
                    state.speedParameter = p;
                }
            }
            // Repaired before the tracks are compiled, as CubicTangents compares the last key's
            // time with this length.
            state.length = s.clip.length;
            if (!std::isfinite(state.length) || state.length <= 0) {
                Log::Error("{}: state '{}': clip length {} must be above 0; using 1 second", who, s.name,
                           s.clip.length);
                state.length = 1;
            }
            state.loop = s.clip.loop;
            state.events = s.clip.events;
            for (auto& e : state.events) {
                // Event times are fractions of the clip, while the keys of tracks are in seconds.
                // The negated form also catches NaN, which fails both comparisons. An event at 1.3
                // moves to 1; a NaN or infinite time moves to 0.
                if (!(e.time >= 0 && e.time <= 1)) {
                    Log::Error("{}: state '{}': event '{}' at {} is outside the clip (0..1); moved inside",
                               who, s.name, e.function, e.time);
                    e.time = std::isfinite(e.time) ? std::clamp(e.time, 0.0f, 1.0f) : 0.0f;
                }
            }
            // Sorting comes after the repair, since a NaN would break the ordering and moved times
            // must sort by their new value. The stable sort keeps events at the same time in the
            // order they were written.
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimationEventData& a, const AnimationEventData& b) { return a.time < b.time; });
            for (std::size_t ti = 0; ti < s.clip.tracks.size(); ++ti) {
                const auto& t = s.clip.tracks[ti];
                std::string problem = TrackProblem(t);
                Track track{};
                if (problem.empty()) {
                    track.property = t.property == "position"   ? TrackProperty::Position
                                     : t.property == "rotation" ? TrackProperty::Rotation
                                                                : TrackProperty::Scale;
                    // Node paths are shared by all layers and states of the controller, so one
                    // path has one index everywhere. For a new path the search ends at the list's
                    // end, which is the index it gets when it is appended: with two paths known,
                    // the third becomes 2.
                    const auto known = std::find(nodePaths.begin(), nodePaths.end(), t.path);
                    track.node = static_cast<int>(known - nodePaths.begin());
                    if (known == nodePaths.end())
                        nodePaths.push_back(t.path);
                    // Compares with accepted tracks only, so the first usable track on a node and
                    // property wins, and one dropped earlier does not block it.
                    for (const auto& other : state.tracks)
                        if (other.node == track.node && other.property == track.property)
                            problem = "a second track on the same node and property";
                }
                // Leaves before any key is appended, so a dropped track leaves no gap in the
                // state's key arrays.
                if (!problem.empty()) {
                    Log::Error("{}: state '{}': track {} ('{}' {}): {}; dropped", who, s.name, ti, t.path,
                               t.property, problem);
                    continue;
                }
                track.cubic = t.interpolation == "cubic";
                // All tracks of a state share the key arrays, each owning the range from firstKey
                // over keyCount keys. After a track of 3 keys, one of 2 keys has firstKey 3 and
                // fills places 3 and 4.
                track.firstKey = static_cast<std::uint32_t>(state.keyTimes.size());
                track.keyCount = static_cast<std::uint32_t>(t.keys.size());
                // Starts as the identity rotation, so the first rotation key gets a w of 0 or
                // more.
                glm::vec4 previous(0.0f, 0.0f, 0.0f, 1.0f);
                for (const auto& key : t.keys) {
                    const glm::vec3 v(key.value[0], key.value[1], key.value[2]);
                    glm::vec4 value(v, 0.0f);
                    if (track.property == TrackProperty::Rotation) {
                        const glm::quat q = EulerXYZ(v);
                        value = glm::vec4(q.x, q.y, q.z, q.w);
                        // A quaternion and its negative are the same rotation, but blending
                        // between two with a negative dot product takes the long way. A key of 270
                        // degrees about x is (0.707, 0, 0, -0.707); after a key of 0 degrees the
                        // dot product is -0.707, so it is stored as (-0.707, 0, 0, 0.707), a turn
                        // of 90 degrees back. A turn of more than 180 degrees therefore needs keys
                        // in between.
                        if (glm::dot(value, previous) < 0)
                            value = -value;  // the short way round from the key before
                        previous = value;
                    }
                    state.keyTimes.push_back(key.time);
                    state.keyValues.push_back(value);
                }
                // Linear tracks get zero tangents too. This keeps the three key arrays equally
                // long, so that one firstKey serves them all. It must also happen before the call
                // below takes addresses into the array.
                state.keyTangents.resize(state.keyValues.size(), glm::vec4(0.0f));
                if (track.cubic)
                    CubicTangents(&state.keyTimes[track.firstKey], &state.keyValues[track.firstKey],
                                  &state.keyTangents[track.firstKey], track.keyCount, state.length,
                                  state.loop);
                state.tracks.push_back(track);
            }
            // Behaviours are numbered through the whole controller. If the first state has 2 and
            // the second 1, they start at 0 and 2 and the count ends at 3. Ignored behaviours and
            // states take no number.
            state.firstBehaviour = behaviourCount;
            for (auto& b : s.behaviours) {
                // The prototype made here is stored in the source data, which keeps it alive for
                // the pointer below and lets a later Compile use it again.
                if (!b.prototype) {
                    // Data filled in code: a behaviour with default fields.
                    if (const auto* kind = StateMachineBehaviour::FindKind(b.type))
                        b.prototype = kind->make();
                }
                if (!b.prototype) {
                    Log::Error("{}: state '{}': unknown state behaviour kind '{}'; ignored", who, s.name,
                               b.type);
                    continue;
                }
                // Not owned: the prototype in `layers` must stay alive for as long as this
                // compiled form is in use.
                state.behaviours.push_back(b.prototype.get());
            }
            behaviourCount += static_cast<int>(state.behaviours.size());
            layer.states.push_back(std::move(state));
        }

        if (layer.states.empty()) {
            Log::Warning("{}: layer '{}' has no states; it plays nothing", who, layer.name);
        } else if (data.defaultState.empty()) {
            layer.defaultState = 0;
        } else {
            // A default state that was itself ignored above is not found either, and the layer
            // then starts in its first accepted state. A layer without states keeps -1.
            layer.defaultState = findState(data.defaultState);
            if (layer.defaultState < 0) {
                Log::Error("{}: layer '{}': default state '{}' does not exist; starting in '{}'", who,
                           layer.name, data.defaultState, layer.states[0].name);
                layer.defaultState = 0;
            }
        }

        // Runs after all the states are in, so a transition may name states in any order.
        for (std::size_t ti = 0; ti < data.transitions.size(); ++ti) {
            const auto& t = data.transitions[ti];
            const std::string what = fmt::format("{}: layer '{}': transition {} ('{}' to '{}')", who,
                                                 layer.name, ti, t.from, t.to);
            const bool fromAny = t.from == "Any";
            // For "Any" the source stays -1 and is never used as an index. As a destination "Any"
            // finds no state, so that transition is dropped.
            const int from = fromAny ? -1 : findState(t.from);
            const int to = findState(t.to);
            if ((!fromAny && from < 0) || to < 0) {
                Log::Error("{}: names a state the layer does not have; dropped", what);
                continue;
            }
            Transition tr;
            tr.to = to;
            tr.hasExitTime = t.hasExitTime;
            // The finite tests are needed because std::max would let an infinity through. An exit
            // time of -0.5 becomes 0, NaN becomes 1 and 2.5 stays: exit time and duration have no
            // upper limit, whereas the offset is held to 0..1.
            tr.exitTime = std::max(0.0f, std::isfinite(t.exitTime) ? t.exitTime : 1.0f);
            tr.duration = std::max(0.0f, std::isfinite(t.duration) ? t.duration : 0.0f);
            tr.fixedDuration = t.fixedDuration;
            tr.offset = std::isfinite(t.offset) ? std::clamp(t.offset, 0.0f, 1.0f) : 0.0f;
            tr.canTransitionToSelf = t.canTransitionToSelf;
            // One bad condition drops the whole transition, since the conditions left over would
            // no longer say what was written.
            bool ok = true;
            for (const auto& c : t.conditions) {
                const int p = FindParameter(AnimatorNameHash(c.param));
                if (p < 0) {
                    Log::Error("{}: condition on unknown parameter '{}'; dropped", what, c.param);
                    ok = false;
                    break;
                }
                const auto type = compiledParameters[static_cast<std::size_t>(p)].type;
                const bool flag =
                    type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                // Starts false, so a mode the switch does not know is refused. Bools and triggers
                // take If and IfNot, Floats take Greater and Less, and Ints take those two as well
                // as Equals and NotEqual.
                bool fits = false;
                switch (c.mode) {
                    case AnimatorConditionMode::If:
                    case AnimatorConditionMode::IfNot:
                        fits = flag;
                        break;
                    case AnimatorConditionMode::Greater:
                    case AnimatorConditionMode::Less:
                        fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                        break;
                    case AnimatorConditionMode::Equals:
                    case AnimatorConditionMode::NotEqual:
                        fits = type == AnimatorParameterType::Int;
                        break;
                }
                if (!fits) {
                    Log::Error("{}: condition mode {} does not suit parameter '{}'; dropped", what,
                               FieldCodec<AnimatorConditionMode>::Save(c.mode).get<std::string>(), c.param);
                    ok = false;
                    break;
                }
                // Stores the parameter's index and the two type flags, so that testing a condition
                // needs no lookup by name.
                tr.conditions.push_back({p, c.mode, c.threshold, type == AnimatorParameterType::Float,
                                         type == AnimatorParameterType::Trigger});
            }
            if (!ok)
                continue;
            if (tr.conditions.empty() && !tr.hasExitTime) {
                Log::Error(
                    "{}: has neither conditions nor an exit time and would fire at once every time; dropped",
                    what);
                continue;
            }
            // The layer holds every transition once; the lists for Any and for each state hold
            // indices into it, in the order of the data. The index is taken before the append, so
            // it is the new entry's place.
            const int index = static_cast<int>(layer.transitions.size());
            layer.transitions.push_back(std::move(tr));
            if (fromAny)
                layer.anyTransitions.push_back(index);
            else
                layer.states[static_cast<std::size_t>(from)].transitions.push_back(index);
        }
        // A layer is added even when it has no states, so layer indices here match those in
        // `layers`.
        compiledLayers.push_back(std::move(layer));
    }
    if (compiledLayers.empty())
        Log::Warning("{}: has no layers; animators playing it do nothing", who);
}

}  // namespace Platform
