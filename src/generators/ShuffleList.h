#pragma once
// The generators' shuffle: entries are drawn one by one, uniformly among those still left, and
// appended to the result, so every order of the entries is equally likely.
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace Generators {

/// A new list with the entries of `source` in a uniformly random order drawn from `random`.
template <typename T>
std::vector<T> ShuffleList(const std::vector<T>& source, Platform::Random& random) {
    std::vector<T> remaining = source;
    std::vector<T> result;
    result.reserve(remaining.size());
    while (!remaining.empty()) {
        const auto index = static_cast<std::ptrdiff_t>(random.Below(remaining.size()));
        result.push_back(std::move(remaining[static_cast<std::size_t>(index)]));
        remaining.erase(remaining.begin() + index);
    }
    return result;
}

}  // namespace Generators
