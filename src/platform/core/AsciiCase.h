#pragma once
// Letter case for names the engine matches loosely: JSON member names, reflected fields, palette
// colours, HTTP header names. ASCII only and independent of the C locale, so "Level" and "LEVEL" are
// the same name on every machine while any byte outside A-Z is compared as it stands.
#include <string>
#include <string_view>

namespace Platform {

/// `c` with A-Z turned into a-z; every other byte unchanged.
constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// True when `a` and `b` are the same text once A-Z are read as a-z.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

/// A copy of `text` with A-Z turned into a-z.
inline std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

}  // namespace Platform
