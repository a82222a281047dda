#include "audio/AudioManager.h"

#include <string_view>

#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"

namespace Audio {

namespace {

AudioManager* instance = nullptr;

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
    return instance;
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
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

GA_REGISTER_COMPONENT(AudioManager)

}  // namespace Audio
