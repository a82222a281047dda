#pragma once
// The engine's one seedable random source. Its own generator and range reduction (no
// std::uniform_*_distribution, whose results differ between standard libraries), so that a seed gives
// the same game on every machine.
#include <cstdint>

namespace Platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    /// Restarts the sequence.
    void Seed(std::uint64_t seed);
    /// Next 64 random bits.
    std::uint64_t NextU64();
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
    int RangeInclusive(int minInclusive, int maxInclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float Value();
    /// Uniform index in [0, count); 0 when count is 0.
    std::uint64_t Below(std::uint64_t count);
    /// A fingerprint of where the sequence is: equal for two sources that will give the same numbers.
    std::uint64_t StateHash() const {
        return state[0] ^ (state[1] * 0x9e3779b97f4a7c15ull) ^ (state[2] << 1) ^
               (state[3] * 0xbf58476d1ce4e5b9ull);
    }

private:
    std::uint64_t state[4];
};

}  // namespace Platform
