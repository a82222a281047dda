/*
 * Turns a trigger entry into one hit of damage on the Player found through the entering collider's
 * object, if any.
 */
#include "characters/enemies/Spike.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

void Spike::Describe(Platform::TypeBuilder<Spike>& t) {
    t.Field("damage", &Spike::damage);
}

void Spike::OnTriggerEnter(Platform::Collider& other) {
    if (Player* hero = other.gameObject().GetComponent<Player>())
        hero->Hit(damage);
}

GA_REGISTER_COMPONENT(Spike)
