#pragma once
// Health of a body. Invariant after any operation: 0 <= current <= max. A body is dead while its
// current health is 0; there is no separate flag, and every operation that leaves it at 0 raises
// OnDead again (subscribers disable the body at the first one).
//
// Event order: Damage raises OnCurrentHealthChanged, then OnDead (if 0), then OnDamage; Heal raises
// OnCurrentHealthChanged, then OnDead (if still 0), then OnHeal.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Mechanics::Health {

class HealthSystem : public Platform::Component {
    GA_COMPONENT(HealthSystem, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<HealthSystem>& t) {
        t.Field("currentHealth", &HealthSystem::currentHealth);
        t.Field("maxHealth", &HealthSystem::maxHealth);
    }

    HealthSystem() = default;
    /// A free-standing health value (not on a scene object); runs Init(maxHealth, currentHealth).
    HealthSystem(int maxHealth, int currentHealth);

    int CurrentHealth() const { return currentHealth; }
    int MaxHealth() const { return maxHealth; }

    /// Sets the maximum when it is at least 1 (else keeps it, silently), then the current health.
    void Init(int maxHealth, int currentHealth);
    /// Sets the maximum when it is at least 1; the current health is not re-clamped.
    void SetBaseMaxHealth(int value);
    /// Clamps into 0..max, stores, raises OnCurrentHealthChanged, then OnDead when 0.
    void SetCurrentHealth(int value);
    /// Takes health away (a negative amount adds it), then raises OnDamage.
    void Damage(int damageAmount);
    /// Adds health, then raises OnHeal.
    void Heal(int healAmount);
    /// current / max.
    float GetHealthNormolized() const;

    Platform::Event<HealthSystem> OnDead{this};
    Platform::Event<HealthSystem, int> OnCurrentHealthChanged{this};
    Platform::Event<HealthSystem, int> OnMaxHealthChanged{this};
    Platform::Event<HealthSystem> OnDamage{this};
    Platform::Event<HealthSystem> OnHeal{this};

private:
    int currentHealth = 100;
    int maxHealth = 100;
};

}  // namespace Mechanics::Health
