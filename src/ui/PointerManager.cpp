/*
 * Hands out arrows made from one template. Both CreatePointer forms end in the longer one, which
 * checks the template and the target, copies the template under this object and passes the ends to
 * the copy's Pointer. After that the arrow runs on its own; the manager keeps no list of arrows.
 * Awake claims the single instance and OnDestroy releases it.
 */
#include "ui/PointerManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"
#include "ui/Pointer.h"

namespace {
using Single = Platform::SingleInstance<PointerManager>;
}

void PointerManager::Describe(Platform::TypeBuilder<PointerManager>& t) {
    t.Field("pointerPrefab", &PointerManager::pointerPrefab);
    t.Field("playerTransform", &PointerManager::playerTransform);
}

PointerManager* PointerManager::Instance() {
    return Single::Instance();
}

void PointerManager::Awake() {
    Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads);
}

void PointerManager::OnDestroy() {
    Single::Release(*this);
}

// Affects only arrows made afterwards, because each arrow stores its own origin when it is
// created.
void PointerManager::SetPlayerTransform(Platform::Transform* value) {
    playerTransform = value != nullptr ? &value->gameObject() : nullptr;
}

Platform::GameObject* PointerManager::CreatePointer(Platform::Transform* toTarget, TargetPointerType type) {
    Platform::GameObject* player = playerTransform.Get();
    // Without a player the origin is passed as null, which Pointer accepts by turning from the
    // world origin.
    return CreatePointer(player != nullptr ? &player->transform() : nullptr, toTarget, type);
}

Platform::GameObject* PointerManager::CreatePointer(Platform::Transform* fromTarget,
                                                    Platform::Transform* toTarget, TargetPointerType type) {
    const Platform::GameObject* prefab = pointerPrefab.Get();
    if (prefab == nullptr) {
        Platform::Log::Error("PointerManager '{}': pointerPrefab is not set; no arrow is made",
                             gameObject().Name());
        return nullptr;
    }
    if (toTarget == nullptr) {
        Platform::Log::Warning("PointerManager: an arrow was asked for without a target; none is made");
        return nullptr;
    }
    Platform::GameObject& arrow = engine().Instantiate(*prefab, &gameObject());
    // Set right after the copy is made, because Pointer::Update destroys an arrow that has no
    // target.
    if (Pointer* pointer = arrow.GetComponent<Pointer>())
        pointer->SetTargets(fromTarget, toTarget, type);
    else
        Platform::Log::Error("PointerManager: the arrow template '{}' has no Pointer; the copy stays still",
                             prefab->Name());
    // Returned even when the copy has no Pointer. The arrow destroys itself once its target is
    // gone, so a caller must not keep this raw pointer for long.
    return &arrow;
}

GA_REGISTER_COMPONENT(PointerManager)
