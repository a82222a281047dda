#pragma once
// The size of the screen the game is shown on, in pixels. The window sets it when it opens and
// whenever it is resized, together with the UI system's screen size; headless both start at the
// same portrait phone screen, so camera projections and UI layout agree with or without a window.
#include <glm/glm.hpp>

namespace Platform {

class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    /// Pixels across and down; always at least 1.
    static int Width();
    static int Height();
    static glm::vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    /// Called by the window. Sizes below 1 pixel are raised to 1 (a minimised window reports 0).
    static void SetSize(int width, int height);
};

}  // namespace Platform
