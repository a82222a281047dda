/*
 * Finds the component of an object that implements IHitBody and keeps references to both; the
 * interface is recovered by a cast on each request.
 */
#include "mechanics/HitBodyData.h"

#include "mechanics/IHitBody.h"
#include "platform/log/Log.h"

HitBodyData::HitBodyData(Platform::GameObject* go) {
    if (go == nullptr) {
        Platform::Log::Error("hitBody == null!!!");
        return;
    }
    if (Platform::Component* body = FindHitBodyComponent(*go)) {
        hitBody = Platform::Ref<Platform::Component>(body);
        gameObject = Platform::Ref<Platform::GameObject>(go);
        return;
    }
    Platform::Log::Error("hitBody == null!!!");
}

IHitBody* HitBodyData::HitBody() const {
    return dynamic_cast<IHitBody*>(hitBody.Get());
}

bool HitBodyData::IsEquals(const HitBodyData& other) const {
    return gameObject == other.gameObject && hitBody == other.hitBody;
}

Platform::Component* FindHitBodyComponent(const Platform::GameObject& go) {
    for (const auto& c : go.Components()) {
        // A body already being destroyed is passed over; among several, the first in component
        // order wins.
        if (!c->IsBeingDestroyed() && dynamic_cast<IHitBody*>(c.get()) != nullptr)
            return c.get();
    }
    return nullptr;
}

IHitBody* FindHitBody(const Platform::GameObject& go) {
    // A dynamic_cast of null gives null, so an object without a body needs no check.
    return dynamic_cast<IHitBody*>(FindHitBodyComponent(go));
}
