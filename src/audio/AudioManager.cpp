#include "audio/AudioManager.h"

#include <string_view>

#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

namespace Audio {

namespace {

using Single = Platform::SingleInstance<AudioManager>;

// A switch is on until the player turns it off. A value the game cannot read (a native bool from an
// older build, say) is kept aside by the data store, and the switch starts on again.
bool LoadSwitch(std::string_view key) {
    if (const std::optional<bool> saved = GameDataManager::LoadData<bool>(key))
        return *saved;
    GameDataManager::SaveData(key, true);
    return true;
}

}  // namespace

AudioManager* AudioManager::Instance() {
    return Single::Instance();
}

bool AudioManager::GetMusicState() {
    return LoadSwitch(SaveKeys::MusicData);
}

void AudioManager::SetMusicState(bool value) {
    GameDataManager::SaveData(SaveKeys::MusicData, value);
}

bool AudioManager::GetSoundState() {
    return LoadSwitch(SaveKeys::SoundData);
}

void AudioManager::SetSondState(bool value) {
    GameDataManager::SaveData(SaveKeys::SoundData, value);
}

void AudioManager::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
}

void AudioManager::OnDestroy() {
    Single::Release(*this);
}

GA_REGISTER_COMPONENT(AudioManager)

}  // namespace Audio
