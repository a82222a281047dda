#pragma once
// Which destination source the move controller chose last; stored as its number.
#include "platform/core/FieldCodec.h"

namespace Mechanics::Move {

enum class AI_MovePathMode {
    None = 0,      ///< no destination source active
    Random = 1,    ///< random destinations (the random-radius setter)
    ToTarget = 2,  ///< the destination follows a target (the to-target setter)
};

}  // namespace Mechanics::Move

GA_ENUM_NAMES(Mechanics::Move::AI_MovePathMode, {"None", Mechanics::Move::AI_MovePathMode::None},
              {"Random", Mechanics::Move::AI_MovePathMode::Random},
              {"ToTarget", Mechanics::Move::AI_MovePathMode::ToTarget})
