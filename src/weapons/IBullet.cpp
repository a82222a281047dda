/*
 * Supplies the flight that does nothing and registers the component.
 */
#include "weapons/IBullet.h"

namespace Weapons {

void IBullet::Fire(Platform::Transform*) {}

GA_REGISTER_COMPONENT(IBullet)

}  // namespace Weapons
