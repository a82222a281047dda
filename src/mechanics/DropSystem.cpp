/*
 * Registers the empty marker component so that scene objects can carry it.
 */
#include "mechanics/DropSystem.h"

namespace Mechanics::Drop {
GA_REGISTER_COMPONENT(DropSystem)
}  // namespace Mechanics::Drop
