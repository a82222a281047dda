#include "characters/enemies/FlashMeshRendererEffect.h"

#include "flow/CoroutineObject.h"
#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"

namespace Characters::Enemies::Effects {

void FlashMeshRendererEffect::Describe(Platform::TypeBuilder<FlashMeshRendererEffect>& t) {
    t.Field("meshesRenderers", &FlashMeshRendererEffect::meshesRenderers);
    t.Field("flashBrightness", &FlashMeshRendererEffect::flashBrightness);
    t.Operation("Play", &FlashMeshRendererEffect::Play);
}

FlashMeshRendererEffect::FlashMeshRendererEffect() = default;
FlashMeshRendererEffect::~FlashMeshRendererEffect() = default;

void FlashMeshRendererEffect::Start() {
    Build();
}

void FlashMeshRendererEffect::Build() {
    if (flashRoutine)
        return;
    SetGlow(0);
    flashRoutine = std::make_unique<FlashRoutine>(*this, [this] { return Flash(); });
}

void FlashMeshRendererEffect::Play() {
    // A hit can land in the frame the enemy was made, before Start.
    Build();
    flashRoutine->Start();
}

bool FlashMeshRendererEffect::IsPlaying() const {
    return flashRoutine && flashRoutine->IsProcessing();
}

void FlashMeshRendererEffect::SetGlow(float value) {
    for (const auto& entry : meshesRenderers) {
        Platform::MeshRenderer* renderer = entry.Get();
        if (renderer == nullptr)
            continue;
        // Only "_Glow" is written: whatever else the renderer's block holds (a tint) is kept, as a
        // read-modify-write of the block would, without copying the block every frame.
        renderer->SetFloat(Platform::MeshRenderer::GlowProperty, value);
    }
}

Platform::Routine FlashMeshRendererEffect::Flash() {
    float glow = 0;
    while (glow < flashBrightness) {
        SetGlow(glow);
        glow += flashSpeed * engine().time().deltaTime;
        co_await Platform::NextFrame{};
    }
    while (glow > 0) {
        SetGlow(glow);
        glow -= flashSpeed * engine().time().deltaTime;
        co_await Platform::NextFrame{};
    }
    SetGlow(0);
}

GA_REGISTER_COMPONENT(FlashMeshRendererEffect)

}  // namespace Characters::Enemies::Effects
