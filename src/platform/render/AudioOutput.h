#pragma once
// Plays the engine's recorded audio events through the sound device. Every play, one-shot and stop
// the headless game records (AudioSystem) starts or ends a voice here; voices are the clips that
// ClipSynth makes from their names, scaled by the event's volume and by the mixer group's gain, read
// again every frame so that switching music or sound off silences what already plays. Without a
// sound device the game runs silent (logged once).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {

class AudioMixer;
class Engine;

class AudioOutput {
public:
    /// Starts listening to `engine`'s audio at once; nothing is heard until Open.
    explicit AudioOutput(Engine& engine);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the sound device; false when there is none (the game stays silent and this stops
    /// listening).
    bool Open();
    bool IsOpen() const { return device != 0; }
    /// Refreshes the mixer gains of playing voices; once per frame on the main thread.
    void Update();
    /// Voices sounding now.
    int VoiceCount() const;

    /// Called on the sound device's thread.
    void Mix(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0;  // in samples, fractional for pitch
        float step = 1;       // samples per output sample
        float volume = 1;     // the event's
        float gain = 1;       // volume times the mixer's, refreshed by Update
        bool loop = false;
        bool oneShot = false;
        std::uint64_t source = 0;
        Ref<AudioMixer> mixer;
        std::string group;
    };

    void OnEvent(const AudioSystem::AudioEvent& e);
    void StopListening();
    std::shared_ptr<const std::vector<float>> Clip(const std::string& name);

    Engine& engine;
    AudioSystem* audio = nullptr;
    SubscriptionId subscription = 0;
    std::uint32_t device = 0;
    static constexpr int sampleRate = 48000;
    std::vector<Voice> voices;  // guarded by the device lock
    std::unordered_map<std::string, std::shared_ptr<const std::vector<float>>> clips;
};

}  // namespace Platform
