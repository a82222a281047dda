#pragma once
// Whether an enemy is an ordinary one or a level's boss; stored as its number.
#include "platform/core/FieldCodec.h"

namespace Characters::Enemies {

enum class EnemyType {
    Normal = 0,
    Boss = 1,
};

}  // namespace Characters::Enemies

GA_ENUM_NAMES(Characters::Enemies::EnemyType, {"Normal", Characters::Enemies::EnemyType::Normal},
              {"Boss", Characters::Enemies::EnemyType::Boss})
