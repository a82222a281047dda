#pragma once
// A one-shot visual effect over a particle system (an enemy's death burst, for one).
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class ParticleEffect;
}

namespace Effects {

class Effect_Base : public Platform::Component {
    GA_COMPONENT(Effect_Base, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Effect_Base>& t);

    /// Plays the particle system (nothing without one). `onFinishPlay` is never called: no effect
    /// reports its end.
    virtual void Play(std::function<void()> onFinishPlay = {});
    /// Does nothing.
    virtual void Pause() {}
    /// Does nothing.
    virtual void Stop() {}

    /// The particle system played; optional.
    Platform::Ref<Platform::ParticleEffect> effect;
};

}  // namespace Effects
