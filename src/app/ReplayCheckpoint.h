#pragma once
// The game's state as a recording's checkpoint holds it: what the game is, not how the window shows
// it. Each live gameplay object's transform (UI widgets and what only the window draws are left out),
// every health, the level, the coins, the random source and the clock.
#include <string>
#include <vector>

#include "platform/record/Recording.h"

namespace Platform {
class Engine;
}

namespace App::ReplayCheckpoint {

/// The names of the values Take gives, in their order.
const std::vector<std::string>& Parts();
/// The state after `engine`'s last frame, as checkpoint `frame`.
Platform::Checkpoint Take(Platform::Engine& engine, long long frame);
/// "coins 120 (recorded 95), objects differ": the parts in which `now` differs from `recorded`,
/// named by the recorded header's `parts`; empty when they are equal.
std::string Differences(const std::vector<std::string>& parts, const Platform::Checkpoint& recorded,
                        const Platform::Checkpoint& now);

}  // namespace App::ReplayCheckpoint
