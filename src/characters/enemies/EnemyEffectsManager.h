#pragma once
// An enemy's visual reactions: the hit flash over its body and the burst left behind when it dies.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Effects {
class Effect_Base;
}

namespace Characters::Enemies::Effects {

class FlashMeshRendererEffect;

class EnemyEffectsManager : public Platform::Component {
    GA_COMPONENT(EnemyEffectsManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<EnemyEffectsManager>& t);

    /// Restarts the hit flash, when there is one.
    void PlayFlashMeshRendererEffect();
    /// Detaches the death effect from the enemy (so it outlives the enemy's removal) and plays it;
    /// nothing without one.
    void PlayDeadEffect();

    /// Optional.
    Platform::Ref<::Effects::Effect_Base> deadEffect;
    /// Optional.
    Platform::Ref<FlashMeshRendererEffect> flashMeshRendererEffect;
};

}  // namespace Characters::Enemies::Effects
