/*
 * Keeps one persistent manager: the first to wake claims the static pointer, a later one destroys
 * its own object.
 */
#include "ui/PointerManager.h"

#include "platform/core/Engine.h"

namespace {
PointerManager* instance = nullptr;
}

PointerManager* PointerManager::Instance() {
    return instance;
}

void PointerManager::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void PointerManager::OnDestroy() {
    // A duplicate rejected by Awake is destroyed too and must not clear the survivor's pointer.
    if (instance == this)
        instance = nullptr;
}

Platform::GameObject* PointerManager::CreatePointer(Platform::Transform*, Platform::Transform*,
                                                    TargetPointerType) {
    return nullptr;
}

GA_REGISTER_COMPONENT(PointerManager)
