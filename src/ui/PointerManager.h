#pragma once
// Stand-in for the off-screen arrows' manager until the indicators are built: the persistent manager
// in the first scene. It makes no arrows yet.
#include "platform/core/Component.h"

class PointerManager : public Platform::Component {
    GA_COMPONENT(PointerManager, Platform::Component)
public:
    /// The live PointerManager; null before the first scene has woken it and after it is gone.
    static PointerManager* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;
};
