#pragma once
// Where the UI and the joystick report what enters the game from outside a frame (a person's
// pointers and keys, a bot's, the screen's size), for a recording. The UI holds one, not owned
// (UiSystem::SetRecorder); nothing is reported while none is set.
#include "platform/record/Recording.h"

namespace Platform {

class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    /// Called before the input takes effect; `input.frame` is left for the recorder to fill.
    virtual void Record(const InputEvent& input) = 0;
};

}  // namespace Platform
