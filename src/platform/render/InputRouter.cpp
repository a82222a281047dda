/*
 * Turns SDL mouse and touch events into UI pointer calls and held keys into joystick axes.
 * HandleEvent keeps two maps in step: fingers gives a touch its pointer id, and down holds the
 * last position of each pressed pointer. ReleaseAll uses them to end open presses. UpdateKeys
 * works apart from events, polling the keyboard and passing the axes to cached joysticks.
 */
#include "platform/render/InputRouter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {
constexpr int mousePointer = 0;
// Half a second at 60 frames per second.
constexpr long long joystickSearchFrames = 30;
}  // namespace

// A known finger keeps its id; a new one gets the lowest free id from 1 up. With ids 1 and 2 in
// use, lifting the first lets the next touch take 1 again.
int InputRouter::PointerIdOf(std::int64_t finger) {
    if (auto it = fingers.find(finger); it != fingers.end())
        return it->second;
    int id = 1;  // 0 is the mouse
    while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& entry) { return entry.second == id; }))
        ++id;
    fingers[finger] = id;
    return id;
}

void InputRouter::HandleEvent(const SDL_Event& e, Engine& engine, glm::ivec2 windowSize,
                              glm::ivec2 drawableSize) {
    // Mouse positions are in window units, which differ from pixels on high-density displays. The
    // max avoids dividing by zero for a window without size.
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    // Flips y so that it grows upwards. In an 800x600 window with a 1600x1200 drawable, (100, 50)
    // becomes (200, 1100).
    const auto fromWindow = [&](float x, float y) {
        return glm::vec2(x * scale.x, static_cast<float>(drawableSize.y) - y * scale.y);
    };
    // SDL gives touch positions as fractions of the window, so they scale by the drawable alone:
    // (0.25, 0.25) becomes (400, 900) at 1600x1200.
    const auto fromTouch = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(drawableSize.x),
                         (1.0f - y) * static_cast<float>(drawableSize.y));
    };
    UiSystem& ui = engine.GetSystem<UiSystem>();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; they are handled as fingers below instead.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return;
            down[mousePointer] = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            ui.PointerDown(down[mousePointer], mousePointer);
            return;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so the UI gets no hover moves from
            // here.
            if (e.motion.which == SDL_TOUCH_MOUSEID || down.count(mousePointer) == 0)
                return;
            down[mousePointer] = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            ui.PointerMove(down[mousePointer], mousePointer);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return;
            // A release without a recorded press is dropped, for instance after ReleaseAll has
            // already ended that press.
            if (down.erase(mousePointer) == 0)
                return;
            ui.PointerUp(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                         mousePointer);
            return;
        case SDL_FINGERDOWN: {
            const int id = PointerIdOf(e.tfinger.fingerId);
            down[id] = fromTouch(e.tfinger.x, e.tfinger.y);
            ui.PointerDown(down[id], id);
            return;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers.find(e.tfinger.fingerId);
            if (it == fingers.end())
                return;
            down[it->second] = fromTouch(e.tfinger.x, e.tfinger.y);
            ui.PointerMove(down[it->second], it->second);
            return;
        }
        case SDL_FINGERUP: {
            auto it = fingers.find(e.tfinger.fingerId);
            // An unknown finger is one whose press was not recorded or was already ended by
            // ReleaseAll.
            if (it == fingers.end())
                return;
            // The id is copied first because erasing the entry invalidates the iterator.
            const int id = it->second;
            fingers.erase(it);
            down.erase(id);
            ui.PointerUp(fromTouch(e.tfinger.x, e.tfinger.y), id);
            return;
        }
        default:
            return;
    }
}

// Ends open presses at their last known positions. With both maps cleared, later motion or release
// events from those same touches are ignored, so the UI does not get a second PointerUp.
void InputRouter::ReleaseAll(Engine& engine) {
    if (down.empty())
        return;
    UiSystem& ui = engine.GetSystem<UiSystem>();
    for (const auto& [id, position] : down)
        ui.PointerUp(position, id);
    down.clear();
    fingers.clear();
}

void InputRouter::UpdateKeys(Engine& engine, bool keyboardFree) {
    // Stays (0, 0) when the keyboard is not free and is still sent below, so a key held at that
    // moment does not keep steering.
    glm::vec2 keys{0.0f};
    if (keyboardFree) {
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        // Opposite keys cancel out: D and A together give 1 - 1 = 0.
        keys.x = static_cast<float>((state[SDL_SCANCODE_D] || state[SDL_SCANCODE_RIGHT]) -
                                    (state[SDL_SCANCODE_A] || state[SDL_SCANCODE_LEFT]));
        keys.y = static_cast<float>((state[SDL_SCANCODE_W] || state[SDL_SCANCODE_UP]) -
                                    (state[SDL_SCANCODE_S] || state[SDL_SCANCODE_DOWN]));
        // Diagonals are as fast as straight moves, as a stick pushed to its rim is.
        if (keys.x != 0 && keys.y != 0)
            keys *= 0.70710678f;
    }
    const long long frame = engine.time().frameCount;
    const bool lost = std::any_of(joysticks.begin(), joysticks.end(), [](const auto& j) { return !j; });
    // Searches at once when a cached reference has gone, every 30 frames while none is known, and
    // otherwise every 300 to pick up new joysticks.
    if (lost || (joysticks.empty() && frame - lastSearch >= joystickSearchFrames) ||
        frame - lastSearch >= joystickSearchFrames * 10) {
        // Recorded even when the search finds nothing, so an empty scene is not searched again on
        // the next frame.
        lastSearch = frame;
        joysticks.clear();
        for (FloatingJoystick* j : engine.FindObjectsOfType<FloatingJoystick>())
            joysticks.emplace_back(j);
    }
    // Every frame, so a joystick made since hears the keys at once; (0, 0) means no key is down, which
    // leaves a finger or the bot in charge.
    for (const auto& ref : joysticks)
        if (FloatingJoystick* j = ref.Get())
            j->SetKeyAxes(keys.x, keys.y);
}

}  // namespace Platform
