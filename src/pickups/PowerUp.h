#pragma once
// Stand-in for a power-up until power-ups are built: a pick-up of one kind (a temporary firearm,
// healing, or a spell cast at an enemy) that the hero reacts to when he walks into its trigger.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"

namespace Platform {
class Transform;
}

class PowerUp : public Platform::Component {
    GA_COMPONENT(PowerUp, Platform::Component)
public:
    enum class Kind : std::int32_t { Bullet = 0, Health = 1, Spell = 2 };

    static void Describe(Platform::TypeBuilder<PowerUp>& t);

    bool IsBulletPowerUp() const { return kind == Kind::Bullet; }
    bool IsHealthPowerUp() const { return kind == Kind::Health; }
    bool IsSpellPowerUp() const { return kind == Kind::Spell; }
    /// The bullet template whose firearm a weapon power-up hands over; nullptr when unset.
    Platform::GameObject* GetBulletGO() const { return bulletGO.Get(); }
    /// Healing as a percentage of the hero's maximum health.
    int GetHealth() const { return health; }
    /// Casts the spell at `target`; the stand-in only counts the casts.
    void Fire(Platform::Transform& target);
    int FireCount() const { return fireCount; }

private:
    Kind kind = Kind::Health;
    Platform::Ref<Platform::GameObject> bulletGO;
    int health = 25;
    int fireCount = 0;
};

GA_ENUM_NAMES(PowerUp::Kind, {"Bullet", PowerUp::Kind::Bullet}, {"Health", PowerUp::Kind::Health},
              {"Spell", PowerUp::Kind::Spell})
