#include "audio/AudioManager.h"

#include "platform/core/Engine.h"

namespace Audio {

namespace {
AudioManager* instance = nullptr;
}

AudioManager* AudioManager::Instance() {
    return instance;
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
