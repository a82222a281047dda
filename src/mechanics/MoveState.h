#pragma once
// What the move controller is doing; stored as its number, and content may name it.
#include "platform/core/FieldCodec.h"

namespace Mechanics::Move {

enum class MoveState {
    Stay = 0,    ///< standing or decelerating
    Move = 1,    ///< walking a path, accelerating
    Rotate = 2,  ///< turning in place, decelerating
};

}  // namespace Mechanics::Move

GA_ENUM_NAMES(Mechanics::Move::MoveState, {"Stay", Mechanics::Move::MoveState::Stay},
              {"Move", Mechanics::Move::MoveState::Move}, {"Rotate", Mechanics::Move::MoveState::Rotate})
