#include "ui/PointerManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

namespace {
using Single = Platform::SingleInstance<PointerManager>;
}

PointerManager* PointerManager::Instance() {
    return Single::Instance();
}

void PointerManager::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
}

void PointerManager::OnDestroy() {
    Single::Release(*this);
}

Platform::GameObject* PointerManager::CreatePointer(Platform::Transform*, Platform::Transform*,
                                                    TargetPointerType) {
    return nullptr;
}

GA_REGISTER_COMPONENT(PointerManager)
