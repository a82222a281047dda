#pragma once
// How an ordered move ended, as told to the move's result action.
#include "platform/core/FieldCodec.h"

namespace Mechanics::Move {

enum class MoveResult {
    Finish = 0,  ///< the walk ended because the destination was reached
    Breack = 1,  ///< the pending move was replaced by a newer RandomMove or MoveTo
    Update = 2,  ///< declared; never reported
};

}  // namespace Mechanics::Move

GA_ENUM_NAMES(Mechanics::Move::MoveResult, {"Finish", Mechanics::Move::MoveResult::Finish},
              {"Breack", Mechanics::Move::MoveResult::Breack},
              {"Update", Mechanics::Move::MoveResult::Update})
