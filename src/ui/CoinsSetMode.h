#pragma once
// How a coin counter shows a new balance: at once, or counting to it one coin per frame.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace UI {

enum class CoinsSetMode : std::int32_t {
    Normal = 0,  ///< the new value at once
    Smooth = 1   ///< one coin per frame up to the new value; a lower value at once
};

}  // namespace UI

GA_ENUM_NAMES(UI::CoinsSetMode, {"Normal", UI::CoinsSetMode::Normal}, {"Smooth", UI::CoinsSetMode::Smooth})
