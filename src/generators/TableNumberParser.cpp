#include "generators/TableNumberParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace Generators {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sheets keep a stray space or tab that someone typed beside a number, and a number reader that
// follows the sheet's culture reads past them; inside the number they still make the cell bad.
std::string_view TrimSurroundingBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool TableNumberParser::ParseWholeNumber(std::string_view text, int& out) {
    text = TrimSurroundingBlanks(text);
    std::size_t start = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    if (start == text.size())
        return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    // from_chars takes a minus but not a plus, so the sign is put back by hand.
    std::string digits = negative ? "-" : "";
    digits.append(text.substr(start));
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    out = value;
    return true;
}

bool TableNumberParser::ParseDecimalNumber(std::string_view text, float& out) {
    text = TrimSurroundingBlanks(text);
    // Rewritten into the C form ("-1250.5") and read with from_chars, which ignores the locale.
    std::string normal;
    normal.reserve(text.size() + 1);
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        if (text[0] == '-')
            normal.push_back('-');
        i = 1;
    }
    bool anyDigit = false;
    bool afterComma = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            normal.push_back(c);
            anyDigit = true;
        } else if (c == '.' && !afterComma) {
            continue;
        } else if (c == ',' && !afterComma) {
            normal.push_back('.');
            afterComma = true;
        } else {
            return false;
        }
    }
    if (!anyDigit)
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error != std::errc() || end != normal.data() + normal.size())
        return false;
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace Generators
