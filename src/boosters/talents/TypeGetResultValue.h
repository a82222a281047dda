#pragma once
// How an authored buff entry makes its transient final value (TalentBuffValue::UpdateFinalValue). The
// buff arithmetic never looks at it: it always uses the entry's value.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Boosters::Talents {

enum class TypeGetResultValue : std::int32_t {
    Const = 0,       ///< the final value is the entry's value
    RandomRange = 1  ///< the final value is drawn from the entry's range
};

}  // namespace Boosters::Talents

GA_ENUM_NAMES(Boosters::Talents::TypeGetResultValue, {"Const", Boosters::Talents::TypeGetResultValue::Const},
              {"RandomRange", Boosters::Talents::TypeGetResultValue::RandomRange})
