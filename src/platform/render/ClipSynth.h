#pragma once
// The game's sounds, made in code when first played: no recorded audio ships with the game. A clip's
// name picks its character by the words in it ("shot", "hit", "coin", "click", "explosion",
// "death", "win", "music"...), and a hash of the name varies pitch and colour so that two clips
// never sound the same. Clips are mono float samples at the output rate.
#include <string_view>
#include <vector>

namespace Platform {

class ClipSynth {
public:
    /// `seconds` of the clip (at least a hundredth of a second) at `sampleRate` samples per second.
    static std::vector<float> Make(std::string_view name, float seconds, int sampleRate);
};

}  // namespace Platform
