/*
 * Exposes the grenade's key as a described field and registers the component.
 */
#include "weapons/Grenade.h"

namespace Weapons {

void Grenade::Describe(Platform::TypeBuilder<Grenade>& t) {
    t.Field("key", &Grenade::key);
}

GA_REGISTER_COMPONENT(Grenade)

}  // namespace Weapons
