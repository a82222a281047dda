#pragma once
// JSON as the game stores its records: read with member names matched case-insensitively (a record
// written as {"levelName":…} reads into `LevelName`), written compactly with members in the order the
// writer added them (nlohmann::ordered_json), floats always carrying a decimal point ({"health":1.0}).
// Nothing here throws: bad text and wrong kinds come back as false / nullopt.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Json {

/// The member of `object` named `name`: an exact match first, else the first whose name equals it
/// ignoring ASCII case. nullptr when `object` is not an object or has no such member.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view name);

/// Typed reads of member `name` (found as FindMember does). True and `out` set when the member exists
/// and has the right kind; false and `out` untouched otherwise. Integers must be JSON integers that fit
/// the target; float and double accept any JSON number.
bool Read(const nlohmann::json& object, std::string_view name, int& out);
bool Read(const nlohmann::json& object, std::string_view name, std::int64_t& out);
bool Read(const nlohmann::json& object, std::string_view name, float& out);
bool Read(const nlohmann::json& object, std::string_view name, double& out);
bool Read(const nlohmann::json& object, std::string_view name, bool& out);
bool Read(const nlohmann::json& object, std::string_view name, std::string& out);

/// Parses `text`; nullopt on malformed text, with the parser's message (byte offset included) in
/// `*error` when given.
std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);

/// Compact text of `value`: no spaces, members in insertion order, floats with a decimal point (1.0),
/// invalid UTF-8 in strings replaced by U+FFFD rather than failing.
std::string Write(const nlohmann::ordered_json& value);

/// The JSON number for a float member: the double that prints as the float's shortest form, so 0.1f is
/// written as 0.1 and not as 0.10000000149011612.
double FromFloat(float value);

}  // namespace Platform::Json
