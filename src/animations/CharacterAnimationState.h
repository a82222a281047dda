/*
 * Gives each animator state tag a fixed number and a matching name. CharacterAnimatorController
 * compares the current tag with Idle, Aim and SwipeWeapon to decide whether the hero may attack.
 */
#pragma once
// The hero's animator state as the designer tagged it (on each state's SenderAnimationState).
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Animations {

enum class CharacterAnimationState : std::int32_t {
    None = 0,
    Idle = 1,
    Run = 2,
    Fire = 3,
    Aim = 4,
    TakeDamage = 5,
    SwipeWeapon = 6,
    Reload = 7,
    Death = 8
};

}  // namespace Animations

// The names are listed by hand, so a tag added to the enum needs its own pair here too.
GA_ENUM_NAMES(Animations::CharacterAnimationState, {"None", Animations::CharacterAnimationState::None},
              {"Idle", Animations::CharacterAnimationState::Idle},
              {"Run", Animations::CharacterAnimationState::Run},
              {"Fire", Animations::CharacterAnimationState::Fire},
              {"Aim", Animations::CharacterAnimationState::Aim},
              {"TakeDamage", Animations::CharacterAnimationState::TakeDamage},
              {"SwipeWeapon", Animations::CharacterAnimationState::SwipeWeapon},
              {"Reload", Animations::CharacterAnimationState::Reload},
              {"Death", Animations::CharacterAnimationState::Death})
