#pragma once
// Turns the window's input into the game's: mouse buttons and touches become UI pointers (a pointer
// that lands on a widget belongs to it, so buttons click; one that lands on the joystick's touch
// area steers), and WASD or the arrow keys feed the floating joystick's key axes. Positions go from
// window points (y down) to screen pixels (y up) as the UI expects.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/core/Object.h"

union SDL_Event;

namespace Platform {

class Engine;
class FloatingJoystick;

class InputRouter {
public:
    /// Passes one pointer event on; `windowSize` in points and `drawableSize` in pixels convert it.
    void HandleEvent(const SDL_Event& event, Engine& engine, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    /// Sends the keyboard's current deflection to the joystick; once per frame.
    void UpdateKeys(Engine& engine, bool keyboardFree);
    /// Lets go of every pointer (the window lost focus: a release will never come).
    void ReleaseAll(Engine& engine);

private:
    int PointerIdOf(std::int64_t finger);

    std::map<std::int64_t, int> fingers;  // SDL finger -> UI pointer id
    std::map<int, glm::vec2> down;        // pointer id -> last screen position
    std::vector<Ref<FloatingJoystick>> joysticks;
    long long lastSearch = -1000;
};

}  // namespace Platform
