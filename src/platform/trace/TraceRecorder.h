#pragma once
// What a person sees, hears and feels, written as JSON lines: the trace behind `--trace FILE`.
// Every line starts with "frame" (frames run so far; 0 before the first one) and "t" (scaled game
// seconds, 3 decimals):
//
//   {"frame":0,"t":0.000,"ui":"Canvas/StartPanel","kind":"panel","components":["StartPanel"],"active":true}
//   {"frame":9,"t":0.150,"ui":"Canvas/StartPanel/PlayButton","click":true}
//   {"frame":9,"t":0.150,"audio":"play","clip":"Music/Arena Theme","channel":"music"}
//   {"frame":9,"t":0.150,"audio":"mixer","param":"SoundVolume","db":-20.000}
//   {"frame":9,"t":0.150,"device":"vibrate"}                   (also "open_url" + "url", "share" + "text")
//   {"frame":10,"t":0.167,"ui":"Canvas/StartPanel","active":false}
//   {"frame":31,"t":0.517,"ui":"Canvas/PointerManager/Pointer#2","destroyed":true}
//
// UI lines come at the very end of a frame (after layout, destruction and scene loads), one per UI
// object whose visible state changed, naming only what changed; an object's first line (the first
// capture, or the frame it appeared) carries every property it has, its "kind" and its "components".
// Clicks, sounds and device requests are written as they happen; one between two frames carries
// the number of the frame before it. Lines reach the file at the end of each frame.
//
// The UI objects are every object under a root canvas (screen or world space; each is a root), active
// or not. Their state, in this order:
//   "active"        active in the hierarchy
//   "text"          a Text's string
//   "interactable"  a Button's or Slider's interactable flag (false too while the component is disabled)
//   "value"         a Slider's value, 3 decimals
//   "fill"          a Filled Image's fill amount, 3 decimals (other images show no fill)
//   "alpha"         an Image's colour alpha, 3 decimals
// Numbers are compared as they are written, so a change below the third decimal makes no line.
// "kind": slider, button (another pressable widget), text, image, in that order of precedence, else
// panel (containers: a rect with no widget of the engine's own, whatever game components it has).
// "components": the object's game components by registered name, in their order on the object: every
// kind not declared by the engine (TypeInfo::IsEngineKind).
//
// PATH: the object names from the root canvas down, joined by "/". Siblings sharing a name (root
// canvases count as siblings of each other) are told apart by "#2", "#3"... in sibling order. A path
// is given when an object is first seen and kept while it lives, so it names one object at a time; an
// object moved to another parent or renamed gets "destroyed" under its old path and a first line under
// its new one. Copies of templates carry their template's name, as Instantiate gives it.
//
// Sound: "play" for clips started by Play, PlayOneShot and PlayClipAtPoint, "stop" for Stop. The
// channel is "music" when the sound goes to a mixer group named "Music" or one under it; a sound routed
// to no mixer group is music when its clip lies in the "Music/" folder; everything else is "sound".
//
// Nothing here costs anything while no recorder is attached: the engine checks for a frame-end hook,
// the rest are events nobody subscribed to. A recorder must not outlive its engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/services/Device.h"

namespace Platform {

class Button;
class Engine;
class GameObject;
class UiSystem;

class TraceRecorder {
public:
    /// Receives the lines, a frame's worth at a time; returns false when they could not be written.
    using Sink = std::function<bool(std::string_view lines)>;

    /// Creates (or empties) `path` and records `engine` into it; nullptr and `error` (why the file
    /// cannot be written) when it cannot be opened.
    static std::unique_ptr<TraceRecorder> Open(Engine& engine, const std::string& path, std::string& error);

    /// Records `engine` into `sink`. Attaching takes nothing down yet: the first lines come with the
    /// first Capture (the end of the next frame, or an explicit call). One recorder per engine: it
    /// holds the engine's frame-end hook.
    TraceRecorder(Engine& engine, Sink sink);
    /// Writes what is pending and detaches from the engine.
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    /// Writes the UI lines of the state now, then hands everything pending to the sink. The engine
    /// calls it at the end of every frame; the host calls it once after booting, for frame 0.
    void Capture();

    /// True once the sink refused lines (logged once); nothing more is recorded after that.
    bool Failed() const { return failed; }

private:
    // What a line can say about one UI object, numbers in thousandths as they are written.
    struct Shown {
        bool active = false;
        bool hasText = false, hasInteractable = false, hasValue = false, hasFill = false, hasAlpha = false;
        bool interactable = false;
        std::string text;
        long long value = 0, fill = 0, alpha = 0;
    };
    struct Entry {
        Ref<GameObject> object;
        std::uint64_t order = 0;        // when it was first tracked; the parent link of its children
        std::uint64_t parentOrder = 0;  // the parent entry's order; 0 for a root
        std::string name;               // the object's name when its path was given
        std::string label;              // the name, or the name and "#k"
        std::string path;
        std::uint64_t seenPass = 0;
        bool reported = false;  // its first line is written
        Shown shown;
    };

    void Visit(GameObject& go, Entry* parent);
    // The entry of `go` under `parent`, made or given a new path when needed; `hint`, when not null,
    // is the entry of `go` already.
    Entry& Track(GameObject& go, Entry* parent, Entry* hint);
    std::string FreeLabel(const GameObject& go, const Entry* parent) const;
    // The path of an object a click names: tracked when it is under a root canvas.
    std::string PathOf(GameObject& go);
    void RefreshRoots();
    bool IsRoot(const GameObject& go) const;
    void WriteState(Entry& e, const GameObject& go);
    void WriteGone(const Entry& e, std::string& out);
    void CollectGone();

    void BeginLine(std::string& out);
    void OnClick(Button& button);
    void OnAudio(const AudioSystem::AudioEvent& e);
    void OnMixer(const AudioSystem::MixerParameterSet& set);
    void OnDevice(const Device::Action& action);
    void Flush();

    Engine& engine;
    Sink sink;
    UiSystem* ui = nullptr;
    AudioSystem* audio = nullptr;
    Device* device = nullptr;
    SubscriptionId clickId = 0, audioId = 0, mixerId = 0, deviceId = 0;

    std::vector<Ref<GameObject>> roots;                // root canvases, in the order they were first seen
    std::unordered_map<std::uint64_t, Entry> entries;  // by the object's InstanceId
    // This capture's walk and the last one, in visiting order: (InstanceId, entry).
    std::vector<std::pair<std::uint64_t, Entry*>> walk, lastWalk;
    std::uint64_t lastOrder = 0;
    std::uint64_t pass = 0;
    std::size_t seenCount = 0;  // entries seen by this capture's walk
    std::string pending;        // lines not yet handed to the sink
    std::string frameUi;        // this capture's lines of objects that changed
    std::string frameGone;
    bool failed = false;
};

}  // namespace Platform
