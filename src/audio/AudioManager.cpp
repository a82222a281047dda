/*
 * Turns two saved booleans into decibel levels on one mixer. The static getters, setters and
 * switches work on the saved values and hold no copy of them, so a toggle reads the current value
 * from the store first. Both the save path and the Update methods end in SetMixer, which writes to
 * the mixer of one particular manager. When no manager exists, a change is still saved and
 * announced, and Start later reads it back and applies it.
 */
#include "audio/AudioManager.h"

#include <optional>

#include "analytics/AnalyticsManager.h"
#include "game_data/GameDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"

namespace Audio {

namespace {

using Single = Platform::SingleInstance<AudioManager>;

Analytics::AnalyticsManager* Analytics() {
    return Analytics::AnalyticsManager::Instance();
}

}  // namespace

Platform::Event<void, bool> AudioManager::OnUpdateMusicState;
Platform::Event<void, bool> AudioManager::OnUpdateSoundState;

void AudioManager::Describe(Platform::TypeBuilder<AudioManager>& t) {
    t.Field("mainAudioMixer", &AudioManager::mainAudioMixer);
    t.Operation("Init", &AudioManager::Init);
    t.Operation("UpdateMusicAudioMixerState", &AudioManager::UpdateMusicAudioMixerState);
    t.Operation("UpdateSoundAudioMixerState", &AudioManager::UpdateSoundAudioMixerState);
}

AudioManager* AudioManager::Instance() {
    return Single::Instance();
}

// A value the game cannot read (a native bool from an older build, say) is kept aside by the data
// store and reads as missing, so the switch starts on again.
bool AudioManager::GetMusicState() {
    // The condition tests whether a value was found, not the value itself: a saved false enters
    // the branch and is returned as false.
    if (const std::optional<bool> saved = GameDataManager::LoadData<bool>(musicSaveKey))
        return *saved;
    SaveMusicState(true);
    return true;
}

bool AudioManager::GetSoundState() {
    if (const std::optional<bool> saved = GameDataManager::LoadData<bool>(soundSaveKey))
        return *saved;
    SaveSoundState(true);
    return true;
}

void AudioManager::SetMusicState(bool value) {
    SaveMusicState(value);
    if (Analytics::AnalyticsManager* analytics = Analytics())
        analytics->ChangeMusicSettingsEvent(value);
}

void AudioManager::SetSondState(bool value) {
    SaveSoundState(value);
    if (Analytics::AnalyticsManager* analytics = Analytics())
        analytics->ChangeSoundSettingsEvent(value);
}

void AudioManager::SwitchMusicState() {
    // On a switch without a saved value, the getter first saves true and raises the event with
    // true; the setter then saves false and raises it with false. Listeners therefore hear two
    // states for that first press.
    SetMusicState(!GetMusicState());
}

void AudioManager::SwitchSoundState() {
    SetSondState(!GetSoundState());
}

void AudioManager::SaveMusicState(bool value) {
    GameDataManager::SaveData(musicSaveKey, value);
    // The level of the value itself: a save that failed must not send the mixer back to read it.
    if (AudioManager* manager = Instance())
        manager->SetMixer(musicMixerValueKey, value ? MusicOnDb : OffDb);
    OnUpdateMusicState.Raise(value);
}

void AudioManager::SaveSoundState(bool value) {
    GameDataManager::SaveData(soundSaveKey, value);
    if (AudioManager* manager = Instance())
        manager->SetMixer(soundMixerValueKey, value ? SoundOnDb : OffDb);
    OnUpdateSoundState.Raise(value);
}

void AudioManager::UpdateMusicAudioMixerState() {
    // Reading can itself save the default and set the live manager's mixer. This call then sets
    // the level on this manager's own mixer, so the first run may write 0 dB twice.
    SetMixer(musicMixerValueKey, GetMusicState() ? MusicOnDb : OffDb);
}

void AudioManager::UpdateSoundAudioMixerState() {
    SetMixer(soundMixerValueKey, GetSoundState() ? SoundOnDb : OffDb);
}

void AudioManager::Init() {
    UpdateMusicAudioMixerState();
    UpdateSoundAudioMixerState();
}

void AudioManager::SetMainAudioMixer(Platform::AudioMixer* mixer) {
    mainAudioMixer = mixer;
}

void AudioManager::SetMixer(std::string_view parameter, float db) {
    Platform::AudioMixer* mixer = mainAudioMixer.Get();
    // A missing mixer costs just the level: on the save path the value is already stored, and the
    // event is still raised afterwards.
    if (mixer == nullptr) {
        Platform::Log::Warning("AudioManager '{}': mainAudioMixer is not set; '{}' stays as it is",
                               gameObject().Name(), parameter);
        return;
    }
    mixer->SetFloat(parameter, db);
}

void AudioManager::Awake() {
    Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads);
}

void AudioManager::Start() {
    // A manager that does not hold the claim leaves its own mixer untouched.
    if (Instance() != this)
        return;
    UpdateSoundAudioMixerState();
    UpdateMusicAudioMixerState();
}

void AudioManager::OnDestroy() {
    Single::Release(*this);
}

GA_REGISTER_COMPONENT(AudioManager)

}  // namespace Audio
