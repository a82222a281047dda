#pragma once
// The flat marker drawn where a lobbed shot will land, sized to its blast.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {
class MeshRenderer;
}

namespace Weapons {

class ExplosionAreaRenderer : public Platform::Component {
    GA_COMPONENT(ExplosionAreaRenderer, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<ExplosionAreaRenderer>& t);

    /// Local scale = (scale, scale, scale); a unit disc then spans `scale` units.
    void SetScaleArea(float scale);
    /// Tints the marker.
    void SetColor(const glm::vec4& color);
    /// Removes the marker's object, if it is still there.
    void Destroy();

    /// The flat picture of the marker; the object's own renderer when unset.
    Platform::Ref<Platform::MeshRenderer> spriteRenderer;
};

}  // namespace Weapons
