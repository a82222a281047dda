#pragma once
// One pointer (a finger or the mouse) as the UI system hands it to widgets. Positions are screen
// pixels, origin bottom-left, y up.
#include <glm/glm.hpp>

namespace Platform {

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};       ///< where the pointer is now
    glm::vec2 pressPosition{0.0f};  ///< where it went down
    glm::vec2 delta{0.0f};          ///< movement since the last event of this pointer
};

}  // namespace Platform
