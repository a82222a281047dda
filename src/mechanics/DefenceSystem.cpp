#include "mechanics/DefenceSystem.h"

#include <algorithm>

namespace Mechanics::Defence {

GA_REGISTER_COMPONENT(DefenceSystem)

DefenceSystem::DefenceSystem()
    : ignoreDamageTimerRoutine(std::make_unique<CoroutineHandler::CoroutineObject<>>(
          *this, [this] { return IgnoreDamageTimer(); })) {}

DefenceSystem::~DefenceSystem() = default;

Platform::Routine DefenceSystem::IgnoreDamageTimer() {
    co_await Platform::WaitSeconds{delayIgnoreDamage};
}

bool DefenceSystem::IsIgnoringDamage() const {
    // The engine stops the timer when the object is disabled without telling the wrapper; a stopped
    // timer is no window, or a re-enabled body would stay invulnerable for good.
    return ignoreDamageTimerRoutine->IsProcessing() &&
           IsRoutineRunning(ignoreDamageTimerRoutine->Coroutine());
}

std::optional<Mechanics::Attack::DamageData> DefenceSystem::CalculateDamageData(
    const Mechanics::Attack::AttackData* attackData) {
    if (attackData == nullptr) {
        previouseDamageData.reset();
        return previouseDamageData;
    }
    Mechanics::Attack::DamageData result;
    result.AttackData = *attackData;
    if (IsIgnoringDamage()) {
        // Not restarted: ignored hits do not stretch the window.
        result.IsIgnoreDamage = true;
        result.GetDamage = 0;
    } else {
        result.GetDamage = std::max(attackData->Damage() - defence, minGetDamage);
        if (IsActiveAndEnabled())
            ignoreDamageTimerRoutine->Start();
    }
    previouseDamageData = result;
    return result;
}

}  // namespace Mechanics::Defence
