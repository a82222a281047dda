#pragma once
// The stage of an animated action, reported to whoever asked for the action. End and Break both end
// the action; a subscriber tells them apart only when it cares whether the clip ran out.
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace Animations {

enum class AnimationResponce : std::int32_t { None = 0, Start = 1, Update = 2, End = 3, Break = 4 };

}  // namespace Animations

GA_ENUM_NAMES(Animations::AnimationResponce, {"None", Animations::AnimationResponce::None},
              {"Start", Animations::AnimationResponce::Start},
              {"Update", Animations::AnimationResponce::Update}, {"End", Animations::AnimationResponce::End},
              {"Break", Animations::AnimationResponce::Break})
