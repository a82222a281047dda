#pragma once
// A trigger volume of an attack (a blade, a claw, a body that burns on contact). It reports the
// damageable bodies whose tag it lists, in the contact phases it lists; it deals no damage itself.
// Put it on the object of its trigger collider: contacts reach the components of that object.
//
// The hero answers GetHitBodyData and enemies do not, so `tags` must name only the hero.
#include <string>
#include <vector>

#include "mechanics/ColliderTriggeretMode.h"
#include "mechanics/HitBodyData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Collider;
}

namespace Mechanics::Attack {

class AttackCollider : public Platform::Component {
    GA_COMPONENT(AttackCollider, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<AttackCollider>& t);

    /// Switches the trigger volume on or off; off, it reports nothing.
    void SetColliderEnabled(bool isEnabled);

    /// An accepted body touched the volume in a reported phase.
    Platform::Event<AttackCollider, const HitBodyData&> OnTriggered{this};

    /// Tags of the objects that may be hit.
    std::vector<std::string> tags;
    /// The contact phases reported.
    std::vector<ColliderTriggeretMode> colliderTriggeretModes;
    /// The trigger volume.
    Platform::Ref<Platform::Collider> attackCollider;

protected:
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerStay(Platform::Collider& other) override;

private:
    void Triggered(Platform::Collider& other, ColliderTriggeretMode phase);
};

}  // namespace Mechanics::Attack
