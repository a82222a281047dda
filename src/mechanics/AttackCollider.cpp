/*
 * Narrows physics contacts down to hits: the enter and stay callbacks share one check of phase,
 * then tag, then body, and a contact that passes all three raises OnTriggered. Nothing is
 * remembered between contacts, so with OnStay listed a body that remains inside is raised again
 * and again; limiting repeats is left to the listeners.
 */
#include "mechanics/AttackCollider.h"

#include <algorithm>

#include "mechanics/IHitBody.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

namespace Mechanics::Attack {

void AttackCollider::Describe(Platform::TypeBuilder<AttackCollider>& t) {
    t.Field("tags", &AttackCollider::tags);
    t.Field("colliderTriggeretModes", &AttackCollider::colliderTriggeretModes);
    t.Field("attackCollider", &AttackCollider::attackCollider);
}

void AttackCollider::SetColliderEnabled(bool isEnabled) {
    if (Platform::Collider* collider = attackCollider.Get())
        collider->SetEnabled(isEnabled);
    else
        Platform::Log::Warning("AttackCollider on '{}' has no attackCollider to switch", gameObject().Name());
}

void AttackCollider::OnTriggerEnter(Platform::Collider& other) {
    Triggered(other, ColliderTriggeretMode::OnEnter);
}

void AttackCollider::OnTriggerStay(Platform::Collider& other) {
    Triggered(other, ColliderTriggeretMode::OnStay);
}

void AttackCollider::Triggered(Platform::Collider& other, ColliderTriggeretMode phase) {
    // The phase first: a stay is reported every physics step and most volumes ignore it.
    if (std::find(colliderTriggeretModes.begin(), colliderTriggeretModes.end(), phase) ==
        colliderTriggeretModes.end())
        return;
    Platform::GameObject& touched = other.gameObject();
    // An empty tag list matches nothing, so the volume then reports no hits.
    if (std::find(tags.begin(), tags.end(), touched.Tag()) == tags.end())
        return;
    // Only the touched object's own components are searched, so a collider on a child object
    // without an IHitBody gives no hit.
    if (IHitBody* body = FindHitBody(touched))
        OnTriggered.Raise(body->GetHitBodyData());
}

GA_REGISTER_COMPONENT(AttackCollider)

}  // namespace Mechanics::Attack
