#pragma once
// Turns an attack into the health actually lost: damage minus a flat defence, never below zero, and
// nothing at all for a short window after each counted hit.
#include <memory>
#include <optional>

#include "flow/CoroutineObject.h"
#include "mechanics/DamageData.h"
#include "platform/core/Component.h"

namespace Mechanics::Defence {

class DefenceSystem : public Platform::Component {
    GA_COMPONENT(DefenceSystem, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<DefenceSystem>& t) {
        t.Field("defence", &DefenceSystem::defence);
        t.Field("delayIgnoreDamage", &DefenceSystem::delayIgnoreDamage);
        t.Field("chanceBlock", &DefenceSystem::chanceBlock);
        t.Field("chanceDodge", &DefenceSystem::chanceDodge);
    }

    DefenceSystem();
    ~DefenceSystem() override;

    /// The damage this hit does, opening the invulnerability window when it counts. An absent
    /// attack gives an absent result (also stored as the previous one).
    std::optional<Mechanics::Attack::DamageData> CalculateDamageData(
        const Mechanics::Attack::AttackData* attackData);
    /// True while the invulnerability window after a counted hit lasts.
    bool IsIgnoringDamage() const;
    const std::optional<Mechanics::Attack::DamageData>& PreviouseDamageData() const {
        return previouseDamageData;
    }

    int defence = 0;
    float delayIgnoreDamage = 0.2f;
    // Carried for designers; no rule reads them.
    float chanceBlock = 0;
    float chanceDodge = 0;

private:
    Platform::Routine IgnoreDamageTimer();

    const int minGetDamage = 0;
    std::optional<Mechanics::Attack::DamageData> previouseDamageData;
    std::unique_ptr<CoroutineHandler::CoroutineObject<>> ignoreDamageTimerRoutine;
};

}  // namespace Mechanics::Defence
