#pragma once
// The music and sound-effect switches: saved in the save store ("MusicData", "SoundData", JSON text
// "true"/"false"), applied to the main mixer's two exposed parameters and announced through two
// static events, which exist before any manager does. One manager lives in the first scene and
// survives scene loads; the switch operations are static and work without it (the mixer then
// follows when the manager starts).
//
// A change runs in this order: save → mixer (when the manager exists) → state event → analytics.
// Reading a switch that was never saved saves it on, with the same mixer and event, but sends no
// analytics event (the player changed nothing).
//
// Lifecycle:
//   Awake   the first manager becomes Instance and is pinned across loads; a second one destroys
//           its own object
//   Start   applies the sound level, then the music level
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class AudioMixer;
}

namespace Audio {

class AudioManager : public Platform::Component {
    GA_COMPONENT(AudioManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<AudioManager>& t);

    static constexpr std::string_view musicMixerValueKey = "MusicVolume";
    static constexpr std::string_view soundMixerValueKey = "SoundVolume";
    static constexpr std::string_view musicSaveKey = "MusicData";
    static constexpr std::string_view soundSaveKey = "SoundData";
    /// Mixer levels in dB.
    static constexpr float MusicOnDb = 0.0f;
    static constexpr float SoundOnDb = -20.0f;
    static constexpr float OffDb = -80.0f;

    /// The live AudioManager; null before the first scene has woken it and after it is gone.
    static AudioManager* Instance();

    /// Raised with the new music state after it is saved (and applied, when a manager exists).
    static Platform::Event<void, bool> OnUpdateMusicState;
    /// The same for the sound effects.
    static Platform::Event<void, bool> OnUpdateSoundState;

    /// The saved music switch; a switch never saved (or unreadable) is saved on first and reads on.
    static bool GetMusicState();
    /// Saves the music switch, then reports it to analytics.
    static void SetMusicState(bool value);
    /// The saved sound-effects switch, read as the music one is.
    static bool GetSoundState();
    /// Saves the sound-effects switch, then reports it to analytics.
    static void SetSondState(bool value);
    /// Turns music off when on and on when off (the music button).
    static void SwitchMusicState();
    /// Turns the sound effects off when on and on when off (the sound button).
    static void SwitchSoundState();

    /// Sets "MusicVolume" to the level of the saved music switch (0 dB on, -80 dB off).
    void UpdateMusicAudioMixerState();
    /// Sets "SoundVolume" to the level of the saved sound switch (-20 dB on, -80 dB off).
    void UpdateSoundAudioMixerState();
    /// Applies both levels.
    void Init();
    /// The mixer of a manager made in code (content sets `mainAudioMixer`).
    void SetMainAudioMixer(Platform::AudioMixer* mixer);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void SaveMusicState(bool value);
    static void SaveSoundState(bool value);
    void SetMixer(std::string_view parameter, float db);

    // designer-set
    Platform::Ref<Platform::AudioMixer> mainAudioMixer;
};

}  // namespace Audio
