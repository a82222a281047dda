/*
 * Reads typed members out of JSON objects and converts between text and JSON. Each Read looks its
 * member up through FindMember and assigns `out` only when the kind matches; otherwise it returns
 * false and leaves `out` alone, so callers can preset a default. Parse reports bad text through
 * its result instead of throwing.
 */
#include "platform/json/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/core/AsciiCase.h"

namespace Platform::Json {
namespace {

template <typename Int>
bool ReadInteger(const nlohmann::json& object, std::string_view name, Int& out) {
    const nlohmann::json* member = FindMember(object, name);
    if (member == nullptr)
        return false;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test comes first. For an int, 3000000000 is refused here rather than wrapped. A
    // number written as 5.0 is a float and matches neither branch.
    if (member->is_number_unsigned()) {
        const auto value = member->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(value);
        return true;
    }
    if (member->is_number_integer()) {
        const auto value = member->get<std::int64_t>();
        if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
            return false;
        out = static_cast<Int>(value);
        return true;
    }
    return false;
}

template <typename Float>
bool ReadFloat(const nlohmann::json& object, std::string_view name, Float& out) {
    const nlohmann::json* member = FindMember(object, name);
    // Integers count as numbers, so a member written as 3 reads as 3.0.
    if (member == nullptr || !member->is_number())
        return false;
    out = member->get<Float>();
    return true;
}

}  // namespace

// The result points into `object` and is good only while that lives unchanged.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object())
        return nullptr;
    // The exact spelling goes first, so with both "Name" and "name" present each is found by its
    // own spelling; the slower scan runs only on a miss.
    const auto exact = object.find(name);
    if (exact != object.end())
        return &*exact;
    for (const auto& [memberName, value] : object.items()) {
        if (EqualsIgnoringAsciiCase(memberName, name))
            return &value;
    }
    return nullptr;
}

bool Read(const nlohmann::json& object, std::string_view name, int& out) {
    return ReadInteger(object, name, out);
}

bool Read(const nlohmann::json& object, std::string_view name, std::int64_t& out) {
    return ReadInteger(object, name, out);
}

bool Read(const nlohmann::json& object, std::string_view name, float& out) {
    return ReadFloat(object, name, out);
}

bool Read(const nlohmann::json& object, std::string_view name, double& out) {
    return ReadFloat(object, name, out);
}

bool Read(const nlohmann::json& object, std::string_view name, bool& out) {
    const nlohmann::json* member = FindMember(object, name);
    if (member == nullptr || !member->is_boolean())
        return false;
    out = member->get<bool>();
    return true;
}

bool Read(const nlohmann::json& object, std::string_view name, std::string& out) {
    const nlohmann::json* member = FindMember(object, name);
    if (member == nullptr || !member->is_string())
        return false;
    out = member->get<std::string>();
    return true;
}

std::optional<nlohmann::json> Parse(std::string_view text, std::string* error) {
    // The non-throwing parse only says "discarded"; the throwing one names the offset and the token,
    // which is what a log line about a broken record needs. Parsing is never per-frame work.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error != nullptr)
            *error = e.what();
        return std::nullopt;
    }
}

std::string Write(const nlohmann::ordered_json& value) {
    // Indent -1 puts everything on one line, and `replace` substitutes invalid UTF-8, where the
    // default handler would throw.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Widening 0.1f directly gives 0.10000000149011612. Printing the shortest text that identifies the
// float, "0.1", and reading that back as a double gives 0.1, which is then written just as
// briefly.
double FromFloat(float value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    char text[32];
    const auto printed = std::to_chars(text, text + sizeof text, value);
    // Preset to the plain widening, which remains the result if from_chars fails.
    double result = static_cast<double>(value);
    std::from_chars(text, printed.ptr, result);
    return result;
}

}  // namespace Platform::Json
