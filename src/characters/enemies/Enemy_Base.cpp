#include "characters/enemies/Enemy_Base.h"

#include "mechanics/AttackData.h"
#include "mechanics/DefenceSystem.h"
#include "mechanics/HealthSystem.h"

namespace Characters::Enemies {

void Enemy_Base::Describe(Platform::TypeBuilder<Enemy_Base>& t) {
    t.Field("healthSystem", &Enemy_Base::healthSystem);
    t.Field("defenceSystem", &Enemy_Base::defenceSystem);
}

Mechanics::Health::HealthSystem* Enemy_Base::Health() const {
    if (healthSystem)
        return healthSystem.Get();
    return GetComponent<Mechanics::Health::HealthSystem>();
}

void Enemy_Base::TakeDamage(const Mechanics::Attack::AttackData& attackData) {
    Mechanics::Health::HealthSystem* health = Health();
    if (health == nullptr)
        return;
    Mechanics::Defence::DefenceSystem* defence =
        defenceSystem ? defenceSystem.Get() : GetComponent<Mechanics::Defence::DefenceSystem>();
    if (defence == nullptr) {
        health->Damage(attackData.Damage());
        return;
    }
    const auto damage = defence->CalculateDamageData(&attackData);
    if (damage && !damage->IsIgnoreDamage)
        health->Damage(damage->GetDamage);
}

void Enemy_Base::Heal(int healValue) {
    if (Mechanics::Health::HealthSystem* health = Health())
        health->Heal(healValue);
}

HitBodyData Enemy_Base::GetHitBodyData() {
    return HitBodyData(&gameObject());
}

std::unique_ptr<Mechanics::Health::HealthSystem> Enemy_Base::GetHealthSystem() {
    return nullptr;
}

GA_REGISTER_TYPE_NAMED(Enemy_Base, "Characters.Enemies.Enemy_Base", ::Platform::TypeKind::Component, true)

}  // namespace Characters::Enemies
