#pragma once
// The record every attacker hands to every damageable body. Designers embed it in attack components.
#include <string>

#include "mechanics/HitBodyData.h"
#include "platform/core/GameObject.h"

namespace Weapons {
class Weapon_Base;
}

namespace Mechanics::Attack {

class AttackData {
public:
    static void Describe(Platform::TypeBuilder<AttackData>& t) {
        t.Field("key", &AttackData::key);
        t.Field("damage", &AttackData::damage);
        t.Field("owner", &AttackData::owner);
        t.Field("descriptions", &AttackData::descriptions);
    }

    const std::string& Key() const { return key; }
    void SetKey(std::string value) { key = std::move(value); }
    /// Health to take away before defence.
    int Damage() const { return damage; }
    void SetDamage(int value) { damage = value; }
    Platform::GameObject* Owner() const { return owner.Get(); }
    void SetOwner(Platform::GameObject* value) { owner = value; }
    const std::string& Descriptions() const { return descriptions; }
    void SetDescriptions(std::string value) { descriptions = std::move(value); }
    /// Not saved; carried for the weapon that made the hit, if any.
    Weapons::Weapon_Base* Weapon() const { return weapon; }
    void SetWeapon(Weapons::Weapon_Base* value) { weapon = value; }
    /// The body the attack found; set by attacks that look for their target themselves.
    const HitBodyData& TargetHitBodyData() const { return targetHitBodyData; }
    void SetTargetHitBodyData(HitBodyData value) { targetHitBodyData = std::move(value); }

private:
    std::string key;
    int damage = 0;
    Platform::Ref<Platform::GameObject> owner;
    std::string descriptions;
    Weapons::Weapon_Base* weapon = nullptr;
    HitBodyData targetHitBodyData;
};

}  // namespace Mechanics::Attack
