#pragma once
// An animator controller: the designer's state machines, shared by every animator that plays them.
// Content form (assets/<Name>.json):
//
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "Speed", "type": "Float", "default": 0}, {"name": "Attack", "type":
//     "Trigger"}], "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//       "states": [{"name": "Idle", "tag": "Idle", "speed": 1, "speedParameter": "",
//                   "clip": {"name": "idle", "length": 1.2, "loop": true,
//                            "events": [{"time": 0.5, "function": "Step", "arg": 1}],
//                            "tracks": [{"path": "hips/torso", "property": "rotation",
//                                        "interpolation": "cubic", "keys": [{"time": 0, "value":
//                                        [2, 0, 0]}, {"time": 0.6, "value": [-2, 0, 0]}]}]},
//                   "behaviours": [{"type": "Footsteps", "fields": {"volume": 0.5}}]}],
//       "transitions": [{"from": "Idle" (or "Any"), "to": "Run",
//                        "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 0.1}],
//                        "hasExitTime": false, "exitTime": 1, "duration": 0.1, "fixedDuration": true,
//                        "offset": 0, "canTransitionToSelf": false}]}]}}
//
// Event times and exit times are fractions of the clip (normalised), track key times are seconds
// into it (see AnimationTrackData); a transition's duration is in seconds with `fixedDuration`,
// else a fraction of the source state's clip. "Any" transitions are tried before the current
// state's own, each list in order; the first whose conditions hold wins.
// Mistakes that the loader cannot see (a transition to an unknown state, a condition on an unknown
// parameter or of the wrong kind, a track with an unknown property or interpolation, keys out of
// order or of the wrong size) are logged when the asset loads and that transition or track is
// dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeInfo.h"

namespace Platform {

class StateMachineBehaviour;

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

}  // namespace Platform

GA_ENUM_NAMES(Platform::AnimatorParameterType, {"Float", Platform::AnimatorParameterType::Float},
              {"Int", Platform::AnimatorParameterType::Int}, {"Bool", Platform::AnimatorParameterType::Bool},
              {"Trigger", Platform::AnimatorParameterType::Trigger})
GA_ENUM_NAMES(Platform::AnimatorConditionMode, {"If", Platform::AnimatorConditionMode::If},
              {"IfNot", Platform::AnimatorConditionMode::IfNot},
              {"Greater", Platform::AnimatorConditionMode::Greater},
              {"Less", Platform::AnimatorConditionMode::Less},
              {"Equals", Platform::AnimatorConditionMode::Equals},
              {"NotEqual", Platform::AnimatorConditionMode::NotEqual})

namespace Platform {

/// A parameter: {"name", "type", "default"} (a number for Float/Int, true/false for Bool).
struct AnimatorParameterData {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// An animation event: {"time" (fraction of the clip), "function" (operation name), "arg"
/// (optional: a whole number, a number or a string)}.
struct AnimationEventData {
    float time = 0;
    std::string function;
    OperationArg arg;
};

/// A key of a track: {"time": seconds into the clip, "value": [x, y, z]} (a rotation in Euler
/// degrees, applied x, y, z in that order).
struct AnimationKeyData {
    static void Describe(TypeBuilder<AnimationKeyData>& t) {
        t.Field("time", &AnimationKeyData::time);
        t.Field("value", &AnimationKeyData::value);
    }
    float time = 0;
    std::vector<float> value;
};

/// A track moves one property of one node of the model: {"path": "hips/legL", "property":
/// "position" | "rotation" | "scale", "interpolation": "linear" | "cubic", "keys": [...]}, keys in
/// increasing time. Values are offsets over the node's rest (see Pose.h). Before the first key and
/// after the last the track holds that key's value. Rotations are slerped; "cubic" runs a smooth
/// curve through the keys (tangents from the neighbouring keys, flat at the ends, or wrapping round
/// a looping clip whose keys span it from 0 to its length).
struct AnimationTrackData {
    static void Describe(TypeBuilder<AnimationTrackData>& t) {
        t.Field("path", &AnimationTrackData::path);
        t.Field("property", &AnimationTrackData::property);
        t.Field("interpolation", &AnimationTrackData::interpolation);
        t.Field("keys", &AnimationTrackData::keys);
    }
    std::string path;
    std::string property;
    std::string interpolation = "linear";
    std::vector<AnimationKeyData> keys;
};

struct AnimationClipData {
    static void Describe(TypeBuilder<AnimationClipData>& t) {
        t.Field("name", &AnimationClipData::name);
        t.Field("length", &AnimationClipData::length);
        t.Field("loop", &AnimationClipData::loop);
        t.Field("events", &AnimationClipData::events);
        t.Field("tracks", &AnimationClipData::tracks);
    }
    std::string name;
    float length = 1;  ///< seconds at speed 1
    bool loop = false;
    std::vector<AnimationEventData> events;
    std::vector<AnimationTrackData> tracks;  ///< only the window's renderer reads them
};

/// A state behaviour as content gives it: {"type": kind, "fields": {...}}. The loaded instance is
/// the prototype every animator copies.
struct AnimatorBehaviourData {
    std::string type;
    std::shared_ptr<const StateMachineBehaviour> prototype;
};

struct AnimatorStateData {
    static void Describe(TypeBuilder<AnimatorStateData>& t) {
        t.Field("name", &AnimatorStateData::name);
        t.Field("tag", &AnimatorStateData::tag);
        t.Field("speed", &AnimatorStateData::speed);
        t.Field("speedParameter", &AnimatorStateData::speedParameter);
        t.Field("clip", &AnimatorStateData::clip);
        t.Field("behaviours", &AnimatorStateData::behaviours);
    }
    std::string name;
    std::string tag;
    float speed = 1;
    std::string speedParameter;  ///< a Float parameter multiplying `speed`; empty for none
    AnimationClipData clip;
    std::vector<AnimatorBehaviourData> behaviours;
};

struct AnimatorConditionData {
    static void Describe(TypeBuilder<AnimatorConditionData>& t) {
        t.Field("param", &AnimatorConditionData::param);
        t.Field("mode", &AnimatorConditionData::mode);
        t.Field("threshold", &AnimatorConditionData::threshold);
    }
    std::string param;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransitionData {
    static void Describe(TypeBuilder<AnimatorTransitionData>& t) {
        t.Field("from", &AnimatorTransitionData::from);
        t.Field("to", &AnimatorTransitionData::to);
        t.Field("conditions", &AnimatorTransitionData::conditions);
        t.Field("hasExitTime", &AnimatorTransitionData::hasExitTime);
        t.Field("exitTime", &AnimatorTransitionData::exitTime);
        t.Field("duration", &AnimatorTransitionData::duration);
        t.Field("fixedDuration", &AnimatorTransitionData::fixedDuration);
        t.Field("offset", &AnimatorTransitionData::offset);
        t.Field("canTransitionToSelf", &AnimatorTransitionData::canTransitionToSelf);
    }
    std::string from;  ///< a state name, or "Any"
    std::string to;
    std::vector<AnimatorConditionData> conditions;
    bool hasExitTime = false;
    /// With `hasExitTime`: below 1 the transition may fire at that fraction of every run of the
    /// clip; from 1 up only once, when the state's normalised time reaches it.
    float exitTime = 1;
    float duration = 0;
    bool fixedDuration = true;
    float offset = 0;  ///< normalised time the destination starts at
    bool canTransitionToSelf = false;
};

struct AnimatorLayerData {
    static void Describe(TypeBuilder<AnimatorLayerData>& t) {
        t.Field("name", &AnimatorLayerData::name);
        t.Field("weight", &AnimatorLayerData::weight);
        t.Field("defaultState", &AnimatorLayerData::defaultState);
        t.Field("states", &AnimatorLayerData::states);
        t.Field("transitions", &AnimatorLayerData::transitions);
    }
    std::string name;
    float weight = 1;
    std::string defaultState;  ///< empty: the first state
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
};

template <>
struct FieldCodec<AnimatorParameterData> {
    static bool Load(const nlohmann::json& j, AnimatorParameterData& out, LoadContext& ctx,
                     const std::string& path);
    static void Remap(AnimatorParameterData&, const CopyContext&) {}
    static nlohmann::json Save(const AnimatorParameterData& v);
};
template <>
struct FieldCodec<AnimationEventData> {
    static bool Load(const nlohmann::json& j, AnimationEventData& out, LoadContext& ctx,
                     const std::string& path);
    static void Remap(AnimationEventData&, const CopyContext&) {}
    static nlohmann::json Save(const AnimationEventData& v);
};
template <>
struct FieldCodec<AnimatorBehaviourData> {
    static bool Load(const nlohmann::json& j, AnimatorBehaviourData& out, LoadContext& ctx,
                     const std::string& path);
    static void Remap(AnimatorBehaviourData&, const CopyContext&) {}
    static nlohmann::json Save(const AnimatorBehaviourData& v);
};

class AnimatorController : public DataAsset {
    GA_ASSET(AnimatorController, DataAsset)
public:
    static void Describe(TypeBuilder<AnimatorController>& t) {
        t.Field("parameters", &AnimatorController::parameters);
        t.Field("layers", &AnimatorController::layers);
    }
    AnimatorController();
    ~AnimatorController() override;

    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorLayerData> layers;

    // ---- the form animators play, built by Compile() from the data above ----
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
        bool onFloat;    // the parameter is a Float (else an Int, Bool or Trigger)
        bool onTrigger;  // a trigger, reset when the transition fires
    };
    struct Transition {
        int to;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool fixedDuration;
        float offset;
        bool canTransitionToSelf;
        std::vector<Condition> conditions;
    };
    enum class TrackProperty : std::uint8_t { Position = 0, Rotation = 1, Scale = 2 };
    struct Track {
        int node;  // index into NodePaths()
        TrackProperty property;
        bool cubic;
        std::uint32_t firstKey;  // into the state's keyTimes / keyValues / keyTangents
        std::uint32_t keyCount;  // >= 1
    };
    struct State {
        std::string name;
        int shortNameHash;
        int fullPathHash;
        int tagHash;
        float speed;
        int speedParameter;  // -1: none
        float length;        // > 0
        bool loop;
        std::vector<AnimationEventData> events;  // by time
        std::vector<int> transitions;            // indices into the layer's transitions
        std::vector<const StateMachineBehaviour*> behaviours;
        int firstBehaviour;  // index of its first behaviour among all of the controller's
        std::vector<Track> tracks;
        std::vector<float> keyTimes;  // seconds
        // Positions and scales in xyz; rotations as quaternions (x, y, z, w), each key on the same
        // side of the sphere as the one before it.
        std::vector<glm::vec4> keyValues;
        std::vector<glm::vec4> keyTangents;  // per second; cubic tracks only (else zero)
    };
    struct Layer {
        std::string name;
        float weight;
        int defaultState;  // -1 when the layer has no states
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<int> anyTransitions;
    };
    struct Parameter {
        std::string name;
        int hash;
        AnimatorParameterType type;
        float defaultFloat;
        int defaultInt;
        bool defaultBool;
    };

    /// Builds the playable form; bad parts are logged and left out. Called when the asset loads;
    /// call it again after filling the data in code (animators playing it then start over).
    void Compile();
    /// Moves on at every Compile().
    std::uint64_t Revision() const { return revision; }
    const std::vector<Parameter>& CompiledParameters() const { return compiledParameters; }
    const std::vector<Layer>& CompiledLayers() const { return compiledLayers; }
    /// Number of state behaviours over all states of all layers.
    int BehaviourCount() const { return behaviourCount; }
    /// Index of a parameter by name hash; -1 when there is none.
    int FindParameter(int hash) const;
    /// Index of a state of a layer by name or "Layer.State" hash; -1 when there is none.
    int FindState(int layer, int hash) const;
    /// Every node path that a track of some state moves, each once; Track::node indexes it.
    const std::vector<std::string>& NodePaths() const { return nodePaths; }

    /// Compiles once the content loader has filled the data.
    void OnLoaded() override { Compile(); }

private:
    std::vector<Parameter> compiledParameters;
    std::vector<Layer> compiledLayers;
    std::vector<std::string> nodePaths;
    int behaviourCount = 0;
    std::uint64_t revision = 0;
};

}  // namespace Platform
