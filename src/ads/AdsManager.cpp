/*
 * Keeps one AdsManager alive across scenes: the first to wake takes the shared pointer, a later
 * one destroys its own object, and only the holder clears the pointer.
 */
#include "ads/AdsManager.h"

#include "platform/core/Engine.h"

namespace Ads {

namespace {
AdsManager* instance = nullptr;
}

AdsManager* AdsManager::Instance() {
    return instance;
}

void AdsManager::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

bool AdsManager::IsAdReady(AdType) const {
    return false;
}

GA_REGISTER_COMPONENT(AdsManager)

}  // namespace Ads
