/*
 * Finds the component that makes a scene object damageable and refers to both, so a new record
 * names either body and object together or neither.
 */
#include "mechanics/HitBodyData.h"

#include "mechanics/IHitBody.h"
#include "platform/log/Log.h"

HitBodyData::HitBodyData(Platform::GameObject* go) {
    if (go == nullptr) {
        Platform::Log::Error("hitBody == null!!!");
        return;
    }
    for (const auto& c : go->Components()) {
        // A component already on its way out is passed over, so a live body listed after it is
        // still found.
        if (c->IsBeingDestroyed())
            continue;
        if (dynamic_cast<IHitBody*>(c.get()) != nullptr) {
            hitBody = Platform::Ref<Platform::Component>(c.get());
            gameObject = Platform::Ref<Platform::GameObject>(go);
            return;
        }
    }
    Platform::Log::Error("hitBody == null!!!");
}

IHitBody* HitBodyData::HitBody() const {
    return dynamic_cast<IHitBody*>(hitBody.Get());
}

bool HitBodyData::IsEquals(const HitBodyData& other) const {
    return gameObject == other.gameObject && hitBody == other.hitBody;
}
