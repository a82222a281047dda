#pragma once
// The sound of one engine. Headless nothing is heard: every play and stop is recorded as an event
// that tests read; the window listens to OnAudioEvent and plays the same events through the sound
// device. Clips are names; their lengths (which decide when a source stops playing) come from the
// "audio" section of project.json, {"clipSeconds": {"Hit": 0.4, ...}, "defaultClipSeconds": 1}, or
// from SetClipLength. Sound runs on real time: freezing the game does not pause it.
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {

class AudioMixer;

class AudioSystem : public EngineSystem {
public:
    struct AudioEvent {
        enum class Kind { Play, Stop, PlayOneShot, PlayClipAtPoint };
        Kind kind = Kind::Play;
        std::string clip;
        glm::vec3 position{0.0f};  ///< where the sound is (the source's object, or the point)
        float volume = 1;          ///< 0..1 before the mixer
        float pitch = 1;
        bool loop = false;
        Ref<AudioMixer> mixer;     ///< empty: not routed through a mixer
        std::string group;         ///< the mixer group
        std::uint64_t source = 0;  ///< InstanceId of the AudioSource; 0 for sounds at a point
        double time = 0;           ///< real seconds since the engine started
    };

    /// An exposed mixer parameter that was set, with the value it took (clamped).
    struct MixerParameterSet {
        std::string parameter;
        float db = 0;
    };

    explicit AudioSystem(Engine& engine);

    /// Raised for every event as it is recorded.
    Event<AudioSystem, const AudioEvent&> OnAudioEvent{this};
    /// Raised whenever a mixer of this engine's content sets an exposed parameter (AudioMixer::SetFloat).
    Event<AudioSystem, const MixerParameterSet&> OnMixerParameterSet{this};

    /// The latest events, oldest first (at most RecordLimit of them).
    const std::deque<AudioEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }
    /// Events recorded since the engine started, including those no longer kept.
    std::uint64_t TotalEvents() const { return total; }
    std::size_t RecordLimit() const { return recordLimit; }
    void SetRecordLimit(std::size_t limit);
    void Record(AudioEvent e);

    /// Seconds a clip plays at pitch 1.
    float ClipLength(std::string_view clip) const;
    void SetClipLength(std::string clip, float seconds);

    /// A one-shot sound at a world point, not tied to any source.
    void PlayClipAtPoint(const std::string& clip, const glm::vec3& position, float volume = 1);

    /// Real seconds, the clock events are stamped with.
    double Now() const;

private:
    Engine& engine;
    std::deque<AudioEvent> events;
    std::size_t recordLimit = 4096;  // a long bot run must not grow the record without bound
    std::uint64_t total = 0;
    std::unordered_map<std::string, float> clipSeconds;
    float defaultClipSeconds = 1;
};

}  // namespace Platform
