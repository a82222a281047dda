#pragma once
// Stand-in for the enemy root until the enemies are built: a damageable body whose hits go through
// its defence, then its health. Bullets and parallel shots recognise enemies by this component.
#include <memory>

#include "mechanics/IHitBody.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Mechanics::Defence {
class DefenceSystem;
}

namespace Characters::Enemies {

class Enemy_Base : public Platform::Component, public IHitBody {
    GA_COMPONENT(Enemy_Base, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Enemy_Base>& t);

    /// Defence first (when set), then health.
    void TakeDamage(const Mechanics::Attack::AttackData& attackData) override;
    /// Adds health (when set).
    void Heal(int healValue) override;
    HitBodyData GetHitBodyData() override;
    /// None: the enemy's health is its component, reached through the field.
    std::unique_ptr<Mechanics::Health::HealthSystem> GetHealthSystem() override;

    /// The health component; the object's own when unset.
    Mechanics::Health::HealthSystem* Health() const;

    Platform::Ref<Mechanics::Health::HealthSystem> healthSystem;
    Platform::Ref<Mechanics::Defence::DefenceSystem> defenceSystem;
};

}  // namespace Characters::Enemies
