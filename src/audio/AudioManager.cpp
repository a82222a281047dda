/*
 * Keeps one AudioManager alive across scene loads and reads the saved sound switch. Awake claims
 * the shared pointer and OnDestroy gives it up.
 */
#include "audio/AudioManager.h"

#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"

namespace Audio {

namespace {
AudioManager* instance = nullptr;
}

AudioManager* AudioManager::Instance() {
    return instance;
}

bool AudioManager::GetSoundState() {
    return GameDataManager::GetBool(SaveKeys::SoundData, true);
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
    // A duplicate turned away by Awake must not clear the live manager's pointer.
    if (instance == this)
        instance = nullptr;
}

GA_REGISTER_COMPONENT(AudioManager)

}  // namespace Audio
