#pragma once
// How an enemy fights; the enemy generator fills a level's melee and ranged counts by it. Stored as
// its number.
#include "platform/core/FieldCodec.h"

namespace Characters::Enemies {

enum class EnemyFightType {
    Melee = 0,
    Range = 1,
};

}  // namespace Characters::Enemies

GA_ENUM_NAMES(Characters::Enemies::EnemyFightType, {"Melee", Characters::Enemies::EnemyFightType::Melee},
              {"Range", Characters::Enemies::EnemyFightType::Range})
