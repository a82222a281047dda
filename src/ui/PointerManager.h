#pragma once
// Stand-in for the off-screen arrows' manager until the indicators are built: the persistent manager
// in the first scene. It makes no arrows yet.
#include "platform/core/Component.h"
#include "ui/TargetPointerType.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

class PointerManager : public Platform::Component {
    GA_COMPONENT(PointerManager, Platform::Component)
public:
    /// The live PointerManager; null before the first scene has woken it and after it is gone.
    static PointerManager* Instance();

    /// An arrow at the screen edge from `fromTarget` to `toTarget` while the target is off screen;
    /// the arrow's scene object, or nullptr (no arrows are made yet).
    Platform::GameObject* CreatePointer(Platform::Transform* fromTarget, Platform::Transform* toTarget,
                                        TargetPointerType type);

protected:
    void Awake() override;
    void OnDestroy() override;
};
