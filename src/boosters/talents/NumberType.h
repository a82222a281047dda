#pragma once
// How a talent's buff entry reads its value: an amount of its own, or a percentage of the base value
// it boosts. Stored as its number in the owned-talents records.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Boosters::Talents {

enum class NumberType : std::int32_t {
    Ordinary = 0,  ///< an absolute amount added to the quantity
    Parcent = 1    ///< a percentage of the quantity's base value
};

}  // namespace Boosters::Talents

GA_ENUM_NAMES(Boosters::Talents::NumberType, {"Ordinary", Boosters::Talents::NumberType::Ordinary},
              {"Parcent", Boosters::Talents::NumberType::Parcent})
