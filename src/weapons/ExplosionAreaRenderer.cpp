/*
 * Sizes, tints and removes one marker object. SetColor prefers the assigned renderer over the
 * object's own and does nothing when neither exists.
 */
#include "weapons/ExplosionAreaRenderer.h"

#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"

namespace Weapons {

void ExplosionAreaRenderer::Describe(Platform::TypeBuilder<ExplosionAreaRenderer>& t) {
    t.Field("spriteRenderer", &ExplosionAreaRenderer::spriteRenderer);
    t.Operation("Destroy", &ExplosionAreaRenderer::Destroy);
}

void ExplosionAreaRenderer::SetScaleArea(float scale) {
    transform().SetLocalScale(glm::vec3(scale));
}

void ExplosionAreaRenderer::SetColor(const glm::vec4& color) {
    Platform::MeshRenderer* renderer =
        spriteRenderer ? spriteRenderer.Get() : GetComponent<Platform::MeshRenderer>();
    if (renderer != nullptr)
        renderer->SetColor(color);
}

// The check lets an owner call this again after removal has begun without queuing the object for
// destruction twice.
void ExplosionAreaRenderer::Destroy() {
    if (!gameObject().IsBeingDestroyed())
        engine().Destroy(gameObject());
}

GA_REGISTER_COMPONENT(ExplosionAreaRenderer)

}  // namespace Weapons
