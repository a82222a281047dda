#pragma once
// The size of the screen the game is shown on, in pixels. The window sets it when it opens and
// whenever it is resized; headless it stays at the default, so projections in a headless game see
// the same screen as the default window.
#include <glm/glm.hpp>

namespace Platform {

class Screen {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    /// Pixels across and down; always at least 1.
    static int Width();
    static int Height();
    static glm::vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    /// Called by the window. Sizes below 1 pixel are raised to 1 (a minimised window reports 0).
    static void SetSize(int width, int height);
};

}  // namespace Platform
