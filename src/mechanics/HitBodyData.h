#pragma once
// Names one damageable body. Bodies hand out a fresh record on every request, so records are
// compared by content (IsEquals), never by identity.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class IHitBody;

class HitBodyData {
public:
    static void Describe(Platform::TypeBuilder<HitBodyData>& t) {
        t.Field("gameObject", &HitBodyData::gameObject);
    }

    /// No body.
    HitBodyData() = default;
    /// The body on `gameObject`: its component implementing IHitBody. Without one the record names
    /// nothing (neither body nor object) and "hitBody == null!!!" is logged.
    explicit HitBodyData(Platform::GameObject* gameObject);

    /// The body's scene object; nullptr when the record names nothing or the object is gone.
    Platform::GameObject* GameObject() const { return gameObject.Get(); }
    /// The body; nullptr when the record names nothing or the body is gone.
    IHitBody* HitBody() const;
    /// Same scene object and same body.
    bool IsEquals(const HitBodyData& other) const;

private:
    Platform::Ref<Platform::GameObject> gameObject;
    Platform::Ref<Platform::Component> hitBody;  // the component that implements IHitBody
};
