#pragma once
// The outcome a weapon reports to the attack that drives it.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Weapons {

enum class WeaponAttackResult : std::int32_t { Hit = 0, Miss = 1, Break = 2, Finish = 3 };

}  // namespace Weapons

GA_ENUM_NAMES(Weapons::WeaponAttackResult, {"Hit", Weapons::WeaponAttackResult::Hit},
              {"Miss", Weapons::WeaponAttackResult::Miss}, {"Break", Weapons::WeaponAttackResult::Break},
              {"Finish", Weapons::WeaponAttackResult::Finish})
