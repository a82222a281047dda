#pragma once
// Marks a scene object; carries nothing.
#include "platform/core/Component.h"

namespace Mechanics::Drop {

class DropSystem : public Platform::Component {
    GA_COMPONENT(DropSystem, Platform::Component)
};

}  // namespace Mechanics::Drop
