#pragma once
// The order in which a combo runs its attacks in each pass.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Mechanics::Attack {

enum class ComboAttackMode : std::int32_t {
    Normal = 0,  ///< the list order
    Random = 1,  ///< a fresh random order every pass
};

}  // namespace Mechanics::Attack

GA_ENUM_NAMES(Mechanics::Attack::ComboAttackMode, {"Normal", Mechanics::Attack::ComboAttackMode::Normal},
              {"Random", Mechanics::Attack::ComboAttackMode::Random})
