/*
 * Keeps one process-wide screen size in two file-local integers; a minimised window's 0 x 0 is
 * stored as 1 x 1.
 */
#include "platform/graphics/Screen.h"

#include <algorithm>

namespace Platform {

namespace {
int screenWidth = Screen::DefaultWidth;
int screenHeight = Screen::DefaultHeight;
}  // namespace

int Screen::Width() {
    return screenWidth;
}
int Screen::Height() {
    return screenHeight;
}

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

}  // namespace Platform
