/*
 * Plays a particle system on request, as a base that other effects can override.
 */
#include "characters/enemies/Effect_Base.h"

#include "platform/graphics/ParticleEffect.h"

namespace Effects {

void Effect_Base::Describe(Platform::TypeBuilder<Effect_Base>& t) {
    t.Field("effect", &Effect_Base::effect);
}

void Effect_Base::Play(std::function<void()> onFinishPlay) {
    (void)onFinishPlay;
    // The reference is optional, so an effect without particles stays silent.
    if (Platform::ParticleEffect* particles = effect.Get())
        particles->Play();
}

GA_REGISTER_COMPONENT(Effect_Base)

}  // namespace Effects
