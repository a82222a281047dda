#pragma once
// Makes the edge-of-screen arrows that point from the hero to off-screen enemies and power-ups. The
// one live copy sits on the HUD canvas of the first scene, pinned across loads; each arrow is a copy
// of the arrow template made under it, and destroys itself when its target is gone.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/TargetPointerType.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

class PointerManager : public Platform::Component {
    GA_COMPONENT(PointerManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PointerManager>& t);

    /// The live PointerManager; null before the first scene has woken it and after it is gone.
    static PointerManager* Instance();

    /// An arrow from `playerTransform` to `toTarget`; see the three-argument form.
    Platform::GameObject* CreatePointer(Platform::Transform* toTarget, TargetPointerType type);
    /// An arrow at the screen edge from `fromTarget` to `toTarget`, shown while the target is off
    /// screen: the arrow's scene object, a child of the manager's; nullptr (and a log line) when there
    /// is no arrow template or no target.
    Platform::GameObject* CreatePointer(Platform::Transform* fromTarget, Platform::Transform* toTarget,
                                        TargetPointerType type);

    /// The origin of arrows made without one: the hero, when the content names him.
    void SetPlayerTransform(Platform::Transform* value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // designer-set
    Platform::Ref<Platform::GameObject> pointerPrefab;    ///< the arrow template; carries a Pointer
    Platform::Ref<Platform::GameObject> playerTransform;  // its transform
};
