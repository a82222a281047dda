#pragma once
// Where content sits inside a rectangle: text in its box, a layout group's children in its area.
#include "platform/core/FieldCodec.h"

namespace Platform {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
/// 0 bottom, 0.5 middle, 1 top.
inline float VerticalFraction(TextAnchor a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace Platform

GA_ENUM_NAMES(
    Platform::TextAnchor, {"UpperLeft", Platform::TextAnchor::UpperLeft},
    {"UpperCenter", Platform::TextAnchor::UpperCenter}, {"UpperRight", Platform::TextAnchor::UpperRight},
    {"MiddleLeft", Platform::TextAnchor::MiddleLeft}, {"MiddleCenter", Platform::TextAnchor::MiddleCenter},
    {"MiddleRight", Platform::TextAnchor::MiddleRight}, {"LowerLeft", Platform::TextAnchor::LowerLeft},
    {"LowerCenter", Platform::TextAnchor::LowerCenter}, {"LowerRight", Platform::TextAnchor::LowerRight})
