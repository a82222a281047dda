#pragma once
// The contact phases an AttackCollider reports.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Mechanics::Attack {

enum class ColliderTriggeretMode : std::int32_t {
    OnEnter = 0,  ///< a body entering the volume
    OnStay = 1,   ///< a body remaining in it, every physics step
    OnExit = 2,   ///< accepted in content, never reported: leaving hurts nobody
};

}  // namespace Mechanics::Attack

GA_ENUM_NAMES(Mechanics::Attack::ColliderTriggeretMode,
              {"OnEnter", Mechanics::Attack::ColliderTriggeretMode::OnEnter},
              {"OnStay", Mechanics::Attack::ColliderTriggeretMode::OnStay},
              {"OnExit", Mechanics::Attack::ColliderTriggeretMode::OnExit})
