#pragma once
// Stand-in for the talents manager until talents are built: the persistent manager in the first
// scene. It owns no catalogue and writes no key yet.
#include "platform/core/Component.h"

namespace Boosters::Talents {

class TalentsManager : public Platform::Component {
    GA_COMPONENT(TalentsManager, Platform::Component)
public:
    /// The live TalentsManager; null before the first scene has woken it and after it is gone.
    static TalentsManager* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Boosters::Talents
