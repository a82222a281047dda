#pragma once
// The hit flash: the body's renderers glow up to `flashBrightness` and back to 0 through their
// "_Glow" shader property, at 60 glow units per second each way. A restart during a flash begins
// again from 0.
//
// Lifecycle: Start sets "_Glow" to 0 on every listed renderer and builds the flash routine; a Play
// before Start builds it then. Disabling stops a flash where it is; the next Play starts from 0.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class MeshRenderer;
}
namespace CoroutineHandler {
template <typename... Args>
class CoroutineObject;
}

namespace Characters::Enemies::Effects {

class FlashMeshRendererEffect : public Platform::Component {
    GA_COMPONENT(FlashMeshRendererEffect, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<FlashMeshRendererEffect>& t);

    FlashMeshRendererEffect();
    ~FlashMeshRendererEffect() override;

    /// Glow units per second, up and down.
    static constexpr float flashSpeed = 60;

    /// (Re)starts the flash from 0.
    void Play();
    /// True while a flash runs.
    bool IsPlaying() const;

    /// The renderers of the enemy's body; gone ones are skipped.
    std::vector<Platform::Ref<Platform::MeshRenderer>> meshesRenderers;
    /// Peak glow (0 or less: the flash only resets the glow to 0).
    float flashBrightness = 1;

protected:
    void Start() override;

private:
    using FlashRoutine = CoroutineHandler::CoroutineObject<>;

    void Build();
    void SetGlow(float value);
    Platform::Routine Flash();

    std::unique_ptr<FlashRoutine> flashRoutine;
};

}  // namespace Characters::Enemies::Effects
