/*
 * Expands a 64-bit seed into four state words and steps them to make the random numbers. `Below`
 * turns raw bits into an unbiased index and both integer ranges go through it, while floats are
 * built from the top bits of a draw. Each draw moves the one shared state on, so adding, dropping
 * or reordering draws changes what the same seed gives afterwards.
 */
#include "platform/core/Random.h"

namespace Platform {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// `k` must stay within 1 to 63, since a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : state)
        s = SplitMix(x);
}

// xoshiro256**
std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

// Lemire's multiply-shift with rejection: unbiased and cheap.
std::uint64_t Random::Below(std::uint64_t count) {
    if (count == 0)
        return 0;
    __uint128_t m = static_cast<__uint128_t>(NextU64()) * count;
    auto low = static_cast<std::uint64_t>(m);
    if (low < count) {
        // `0 - count` wraps to 2^64 - count, so this is 2^64 mod count: 6 for a count of 10.
        // Redrawing those few low values evens out the results. The division is skipped when `low
        // >= count`, as the threshold is below count.
        const std::uint64_t threshold = (0 - count) % count;
        while (low < threshold) {
            m = static_cast<__uint128_t>(NextU64()) * count;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, because INT_MIN to INT_MAX would overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive)
        return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both ends are reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Platform
