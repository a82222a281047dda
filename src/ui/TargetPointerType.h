#pragma once
// What an off-screen arrow points at; the power-up arrows are drawn larger and tinted.
#include <cstdint>

#include "platform/core/FieldCodec.h"

enum class TargetPointerType : std::int32_t {
    ENEMY_POINTER = 0,
    POWERUP_POINTER = 1,
};

GA_ENUM_NAMES(TargetPointerType, {"ENEMY_POINTER", TargetPointerType::ENEMY_POINTER},
              {"POWERUP_POINTER", TargetPointerType::POWERUP_POINTER})
