#pragma once
// What every fuzz target shares: a check that aborts (so that libFuzzer keeps the input as a crash)
// when a reader breaks a promise of its header, with a line saying which one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line, std::string_view detail) {
    std::fprintf(stderr, "broken promise at %s:%d: %s\n  %.*s\n", file, line, what,
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

}  // namespace Fuzz

/// Aborts with `detail` (a std::string or text) unless `condition` holds.
#define FUZZ_EXPECT(condition, detail)                                \
    do {                                                              \
        if (!(condition))                                             \
            ::Fuzz::Broken(#condition, __FILE__, __LINE__, (detail)); \
    } while (false)
