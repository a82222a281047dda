#pragma once
// Keeps an arrow pointing along its flight, so a lobbed arrow noses over as it falls.
#include "platform/core/Component.h"

namespace Platform {
class Rigidbody;
}

namespace Weapons {

class Arrow : public Platform::Component {
    GA_COMPONENT(Arrow, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Arrow>& t);

    /// The body whose velocity it follows; the object's own rigid body when unset.
    Platform::Ref<Platform::Rigidbody> rb;

protected:
    void Update() override;
};

}  // namespace Weapons
