/*
 * Keeps headers as an ordered list of lines, searched from the front, with names matched
 * regardless of ASCII case. Set leaves one line for its name, while Add may repeat a name.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>

#include "platform/core/AsciiCase.h"

namespace Platform {

bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
    auto first =
        std::find_if(lines.begin(), lines.end(), [&](const HttpHeader& h) { return SameName(h.name, name); });
    if (first == lines.end()) {
        lines.push_back({std::string(name), std::string(value)});
        return;
    }
    // The first match keeps its place and spelling; later duplicates go. With A: 1, B: 2, a: 3,
    // setting a to 9 leaves A: 9, B: 2.
    first->value = std::string(value);
    lines.erase(
        std::remove_if(first + 1, lines.end(), [&](const HttpHeader& h) { return SameName(h.name, name); }),
        lines.end());
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    lines.push_back({std::string(name), std::string(value)});
}

bool HttpHeaders::Remove(std::string_view name) {
    const auto size = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const HttpHeader& h) { return SameName(h.name, name); }),
                lines.end());
    return lines.size() != size;
}

// Returns the first match, or null. The pointer reaches into the list, so a later Set, Add or
// Remove can invalidate it.
const std::string* HttpHeaders::Find(std::string_view name) const {
    for (const HttpHeader& h : lines) {
        if (SameName(h.name, name))
            return &h.value;
    }
    return nullptr;
}

std::vector<std::string> HttpHeaders::FindAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const HttpHeader& h : lines) {
        if (SameName(h.name, name))
            values.push_back(h.value);
    }
    return values;
}

}  // namespace Platform
