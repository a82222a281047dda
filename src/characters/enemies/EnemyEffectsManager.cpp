/*
 * Plays an enemy's hit flash and death burst through two optional effects. Both are also
 * registered as operations, so they can be called by name.
 */
#include "characters/enemies/EnemyEffectsManager.h"

#include "characters/enemies/Effect_Base.h"
#include "characters/enemies/FlashMeshRendererEffect.h"
#include "platform/core/Transform.h"

namespace Characters::Enemies::Effects {

void EnemyEffectsManager::Describe(Platform::TypeBuilder<EnemyEffectsManager>& t) {
    t.Field("deadEffect", &EnemyEffectsManager::deadEffect);
    t.Field("flashMeshRendererEffect", &EnemyEffectsManager::flashMeshRendererEffect);
    t.Operation("PlayFlashMeshRendererEffect", &EnemyEffectsManager::PlayFlashMeshRendererEffect);
    t.Operation("PlayDeadEffect", &EnemyEffectsManager::PlayDeadEffect);
}

void EnemyEffectsManager::PlayFlashMeshRendererEffect() {
    // A missing or destroyed flash is skipped, so callers need no check of their own.
    if (FlashMeshRendererEffect* flash = flashMeshRendererEffect.Get())
        flash->Play();
}

void EnemyEffectsManager::PlayDeadEffect() {
    ::Effects::Effect_Base* effect = deadEffect.Get();
    if (effect == nullptr)
        return;
    // Must happen before the enemy's object is destroyed, or the burst would go with it;
    // Enemy_Base calls this shortly before that.
    effect->transform().SetParent(nullptr, true);
    effect->Play();
}

GA_REGISTER_COMPONENT(EnemyEffectsManager)

}  // namespace Characters::Enemies::Effects
