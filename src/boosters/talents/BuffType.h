#pragma once
// What a talent's buff entry adds to. Stored as its number in the owned-talents records.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Boosters::Talents {

enum class BuffType : std::int32_t {
    AddToMaxHealth = 0,
    AddToBlockDamage = 1,
    AddToHealVallue = 2,
    AddToGetMoney = 3,
    AddToReloadSpeedFirearm = 4
};

}  // namespace Boosters::Talents

GA_ENUM_NAMES(Boosters::Talents::BuffType, {"AddToMaxHealth", Boosters::Talents::BuffType::AddToMaxHealth},
              {"AddToBlockDamage", Boosters::Talents::BuffType::AddToBlockDamage},
              {"AddToHealVallue", Boosters::Talents::BuffType::AddToHealVallue},
              {"AddToGetMoney", Boosters::Talents::BuffType::AddToGetMoney},
              {"AddToReloadSpeedFirearm", Boosters::Talents::BuffType::AddToReloadSpeedFirearm})
