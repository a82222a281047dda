#pragma once
// When a TriggeredBodiesController forgets the bodies it has remembered.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Mechanics::Attack {

enum class ClearLastTriggeredBodiesMode : std::int32_t {
    Delay = 0,       ///< each body a fixed time after it was first touched
    End_Attack = 1,  ///< all of them when the attack that touched them ends
};

}  // namespace Mechanics::Attack

GA_ENUM_NAMES(Mechanics::Attack::ClearLastTriggeredBodiesMode,
              {"Delay", Mechanics::Attack::ClearLastTriggeredBodiesMode::Delay},
              {"End_Attack", Mechanics::Attack::ClearLastTriggeredBodiesMode::End_Attack})
