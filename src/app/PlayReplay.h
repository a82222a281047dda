#pragma once
// `play --replay FILE`: a recording shown in the window at its own speed, the person's pointers and
// keys kept from the game. Keys: Space pauses, Right (or '.') steps one frame while paused, Up and
// Down (or ']' and '[') double and halve the speed between x0.25 and x8, Left goes back a second,
// PageUp and PageDown ten seconds, Home to the start, End to the recording's end. Going back replays
// from the start to the frame asked for (the window opens again); F1's overlay shows the frame.
#include <string>

namespace Platform {
struct GameWindowSettings;
}

namespace App {

struct CommonOptions;

/// Runs the replay until the window is closed: 0, or 2 when the file cannot be replayed, 3 when the
/// window cannot be opened, 1 when the game cannot start.
int PlayReplay(CommonOptions& common, const Platform::GameWindowSettings& settings, const std::string& path);

}  // namespace App
