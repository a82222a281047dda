/*
 * Turns audio events into voices and mixes them into the stereo float stream that SDL pulls.
 * OnEvent adds and removes voices, Update refreshes their gains, and Mix, run from the SDL
 * callback, advances them and drops the finished ones. The voice list is shared between the
 * threads, so code outside the callback takes the device lock once a device exists. Events are
 * accepted before Open; if Open fails, listening ends and the waiting voices are dropped.
 */
#include "platform/render/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/ClipSynth.h"

namespace Platform {

namespace {
constexpr std::size_t maxVoices = 32;
constexpr float masterGain = 0.7f;

void Callback(void* user, Uint8* stream, int bytes) {
    // A frame is two floats, 8 bytes, so a 4096-byte request asks Mix for 512 frames.
    static_cast<AudioOutput*>(user)->Mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(2 * sizeof(float)));
}

// The device lock held for the scope of one change to the voice list.
class DeviceLock {
public:
    explicit DeviceLock(std::uint32_t device) : device(device) {
        // Device 0 means not opened yet: no callback runs, so there is nothing to lock out.
        if (device != 0)
            SDL_LockAudioDevice(device);
    }
    ~DeviceLock() {
        if (device != 0)
            SDL_UnlockAudioDevice(device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    std::uint32_t device;
};
}  // namespace

AudioOutput::AudioOutput(Engine& engine) : engine(engine) {
    // Listening starts at once, before the device opens after the first frame: the music a scene
    // starts while it loads must not be lost. Voices wait in the list until the device pulls them.
    audio = &engine.GetSystem<AudioSystem>();
    subscription = audio->OnAudioEvent.Subscribe([this](const AudioSystem::AudioEvent& e) { OnEvent(e); });
}

AudioOutput::~AudioOutput() {
    // Unsubscribing comes first because the handler captures this; closing the device then ends
    // the callbacks before the voices are destroyed.
    StopListening();
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::StopListening() {
    // The pointer is compared with the engine's current system before use, so a system that is
    // gone or replaced is not touched. Clearing it afterwards makes a second call harmless.
    if (audio != nullptr && engine.FindSystem<AudioSystem>() == audio)
        audio->OnAudioEvent.Unsubscribe(subscription);
    audio = nullptr;
}

bool AudioOutput::Open() {
    if (device != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("window: no sound ({}); playing silent", SDL_GetError());
        StopListening();
        voices.clear();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms: shots are heard with the muzzle flash
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts to what the device wants, and clips made before the
    // device opened keep their pitch.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Log::Info("window: no sound device ({}); playing silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        StopListening();
        // No callback will ever consume these voices, so they are released.
        voices.clear();
        return false;
    }
    // SDL opens a device paused; the callback starts pulling voices only after this.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

std::shared_ptr<const std::vector<float>> AudioOutput::Clip(const std::string& name) {
    if (auto it = clips.find(name); it != clips.end())
        return it->second;
    // Once listening has stopped there is no system to ask, so the length falls back to one
    // second.
    const float seconds = audio != nullptr ? audio->ClipLength(name) : 1.0f;
    auto made = std::make_shared<const std::vector<float>>(ClipSynth::Make(name, seconds, sampleRate));
    clips.emplace(name, made);
    return made;
}

void AudioOutput::OnEvent(const AudioSystem::AudioEvent& e) {
    using Kind = AudioSystem::AudioEvent::Kind;
    if (e.kind == Kind::Stop) {
        DeviceLock lock(device);
        // Source 0 marks no particular source, so a stop carrying it removes nothing.
        std::erase_if(voices, [&](const Voice& v) { return v.source == e.source && e.source != 0; });
        return;
    }
    if (e.clip.empty())
        return;
    Voice v;
    v.samples = Clip(e.clip);  // made outside the lock: synthesis takes a moment
    v.step = std::clamp(e.pitch, 0.1f, 4.0f);
    v.volume = std::clamp(e.volume, 0.0f, 1.0f);
    // Only a Play may loop; a looping one-shot would never reach its end in Mix.
    v.loop = e.loop && e.kind == Kind::Play;
    v.oneShot = e.kind != Kind::Play;
    v.source = e.source;
    v.mixer = e.mixer;
    v.group = e.group;
    const AudioMixer* mixer = e.mixer.Get();
    // Set here too, so the voice has the right level even if it is mixed before the next Update.
    v.gain = v.volume * (mixer != nullptr ? mixer->GroupGain(e.group) : 1.0f);
    DeviceLock lock(device);
    if (e.kind == Kind::Play && e.source != 0) {
        // Playing a source again restarts its clip; its one-shots carry on.
        std::erase_if(voices, [&](const Voice& other) { return other.source == e.source && !other.oneShot; });
    }
    if (voices.size() >= maxVoices) {
        // New voices go to the back, so the first match is the oldest. One-shots are given up
        // before music or other played clips; with none present, the front voice goes.
        auto oldest = std::find_if(voices.begin(), voices.end(), [](const Voice& o) { return o.oneShot; });
        voices.erase(oldest != voices.end() ? oldest : voices.begin());
    }
    voices.push_back(std::move(v));
}

void AudioOutput::Update() {
    if (device == 0)
        return;
    std::vector<float> gains;
    {
        // One lock covers both passes: if Mix erased a voice between them, gains[i] would belong
        // to a different voice.
        DeviceLock lock(device);
        gains.reserve(voices.size());
        for (const Voice& v : voices) {
            const AudioMixer* mixer = v.mixer.Get();
            gains.push_back(v.volume * (mixer != nullptr ? mixer->GroupGain(v.group) : 1.0f));
        }
        for (std::size_t i = 0; i < voices.size(); ++i)
            voices[i].gain = gains[i];
    }
}

int AudioOutput::VoiceCount() const {
    DeviceLock lock(device);
    return static_cast<int>(voices.size());
}

void AudioOutput::Mix(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : voices) {
        const auto& s = *v.samples;
        const double length = static_cast<double>(s.size());
        if (length < 2)
            continue;
        for (int i = 0; i < frames; ++i) {
            // Interpolation reads the sample after the current one, so the last usable position
            // lies below length - 1. For a looping clip of 5 samples, position 4.5 wraps to 0.5,
            // keeping the fraction.
            if (v.position >= length - 1) {
                if (!v.loop)
                    break;
                v.position = std::fmod(v.position, length - 1);
            }
            const auto at = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            // Position 2.25 blends three quarters of sample 2 with one quarter of sample 3.
            const float sample = (s[at] + (s[at + 1] - s[at]) * frac) * v.gain;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            v.position += v.step;
        }
    }
    // This also removes non-looping clips of fewer than two samples, which the loop above skips.
    std::erase_if(voices, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.samples->size()) - 1;
    });
    // A soft limit instead of hard clipping when many sounds pile up.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::tanh(out[i] * masterGain);
}

}  // namespace Platform
