#pragma once
// What an enemy is doing, as far as the enemy itself records it; stored as its number.
#include "platform/core/FieldCodec.h"

namespace Characters::Enemies {

enum class EnemyState {
    Move = 0,    ///< a move was ordered (a walk, a chase or a patrol step)
    Stay = 1,    ///< declared for designers; no code sets it
    Attack = 2,  ///< declared for designers; no code sets it
    Dead = 3,    ///< the death sequence has started
};

}  // namespace Characters::Enemies

GA_ENUM_NAMES(Characters::Enemies::EnemyState, {"Move", Characters::Enemies::EnemyState::Move},
              {"Stay", Characters::Enemies::EnemyState::Stay},
              {"Attack", Characters::Enemies::EnemyState::Attack},
              {"Dead", Characters::Enemies::EnemyState::Dead})
