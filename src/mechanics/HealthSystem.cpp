/*
 * Current health is stored only in SetCurrentHealth, which clamps it and raises the change and
 * death events. Damage and Heal work out the new value, pass it there and raise their own event
 * last.
 */
#include "mechanics/HealthSystem.h"

#include <algorithm>

namespace Mechanics::Health {

GA_REGISTER_COMPONENT(HealthSystem)

HealthSystem::HealthSystem(int max, int current) {
    Init(max, current);
}

void HealthSystem::Init(int max, int current) {
    if (max >= 1) {
        maxHealth = max;
        OnMaxHealthChanged.Raise(maxHealth);
    }
    // Comes after the maximum because the clamp reads it: Init(50, 80) ends at 50 of 50.
    SetCurrentHealth(current);
}

void HealthSystem::SetBaseMaxHealth(int value) {
    if (value < 1)
        return;
    maxHealth = value;
    OnMaxHealthChanged.Raise(maxHealth);
}

void HealthSystem::SetCurrentHealth(int value) {
    currentHealth = std::clamp(value, 0, std::max(maxHealth, 0));
    OnCurrentHealthChanged.Raise(currentHealth);
    if (currentHealth == 0)
        OnDead.Raise();
}

void HealthSystem::Damage(int damageAmount) {
    // Widened so a huge hit cannot overflow past the clamp.
    const long long next = static_cast<long long>(currentHealth) - damageAmount;
    SetCurrentHealth(static_cast<int>(std::clamp<long long>(next, 0, maxHealth)));
    OnDamage.Raise();
}

void HealthSystem::Heal(int healAmount) {
    const long long next = static_cast<long long>(currentHealth) + healAmount;
    SetCurrentHealth(static_cast<int>(std::clamp<long long>(next, 0, maxHealth)));
    OnHeal.Raise();
}

float HealthSystem::GetHealthNormolized() const {
    // The casts keep the fraction, so 25 of 100 gives 0.25; a zero maximum gives 0 instead of a
    // division by zero.
    return maxHealth == 0 ? 0.0f : static_cast<float>(currentHealth) / static_cast<float>(maxHealth);
}

}  // namespace Mechanics::Health
