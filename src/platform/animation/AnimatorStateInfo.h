#pragma once
// The snapshot of one playing animator state, as state behaviours and game code see it.
#include <cstdint>
#include <string_view>

namespace Platform {

/// The animator's name hash (states, tags, parameters, "Layer.State" paths): 32-bit FNV-1a.
constexpr int AnimatorNameHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

struct AnimatorStateInfo {
    int fullPathHash = 0;       ///< hash of "Layer.State"
    int shortNameHash = 0;      ///< hash of the state's name
    int tagHash = 0;            ///< hash of the state's tag (of "" when untagged)
    float length = 0;           ///< seconds of the state's clip at speed 1
    float speed = 1;            ///< the state's own speed
    float speedMultiplier = 1;  ///< value of its speed parameter (1 without one)
    /// Played fraction of the clip: 0 at the start, 1 at the end of the first run, 2 after two
    /// runs of a looping clip; a clip that does not loop also keeps counting past 1.
    float normalizedTime = 0;
    bool loop = false;  ///< the clip loops

    /// True when `name` is the state's name or its "Layer.State" path.
    bool IsName(std::string_view name) const {
        const int h = AnimatorNameHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
    /// True when the state carries this tag.
    bool IsTag(std::string_view tag) const { return AnimatorNameHash(tag) == tagHash; }
};

}  // namespace Platform
