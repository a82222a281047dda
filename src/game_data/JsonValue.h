#pragma once
// The JSON form of every value the game keeps as JSON text in the save store: booleans, integers,
// floats, strings, lists and records. Writing follows the store's format (compact, members in
// declaration order, floats with a decimal point); reading matches member names ignoring case, leaves
// absent or null members at their defaults, and fails on a member of the wrong kind.
//
// A record type T takes part by providing
//   nlohmann::ordered_json ToJson() const;
//   bool FromJson(const nlohmann::json& json, std::string& problem);
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game_data/SaveKeys.h"
#include "platform/json/Json.h"

namespace GameDataJson {

template <typename T>
struct JsonValue {
    static nlohmann::ordered_json Write(const T& value) { return value.ToJson(); }
    static bool Read(const nlohmann::json& json, T& out, std::string& problem) {
        if (!json.is_object()) {
            problem = "expected an object, found " + std::string(json.type_name());
            return false;
        }
        return out.FromJson(json, problem);
    }
};

template <>
struct JsonValue<bool> {
    static nlohmann::ordered_json Write(bool value) { return value; }
    static bool Read(const nlohmann::json& json, bool& out, std::string& problem) {
        if (!json.is_boolean()) {
            problem = "expected true or false, found " + std::string(json.type_name());
            return false;
        }
        out = json.get<bool>();
        return true;
    }
};

template <>
struct JsonValue<int> {
    static nlohmann::ordered_json Write(int value) { return value; }
    static bool Read(const nlohmann::json& json, int& out, std::string& problem) {
        if (json.is_number_unsigned() && json.get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(json.get<std::uint64_t>());
            return true;
        }
        if (json.is_number_integer() && !json.is_number_unsigned()) {
            const auto value = json.get<std::int64_t>();
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(value);
                return true;
            }
        }
        problem = "expected a whole number that fits 32 bits, found " + json.dump();
        return false;
    }
};

template <>
struct JsonValue<float> {
    static nlohmann::ordered_json Write(float value) { return Platform::Json::FromFloat(value); }
    static bool Read(const nlohmann::json& json, float& out, std::string& problem) {
        if (!json.is_number()) {
            problem = "expected a number, found " + std::string(json.type_name());
            return false;
        }
        // A number past the float range would read as infinity, which the store's JSON writes as null:
        // the value the game wrote back would not be the one it read.
        const double value = json.get<double>();
        if (!std::isfinite(value) ||
            std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
            problem = "expected a number that fits a float, found " + json.dump();
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }
};

template <>
struct JsonValue<std::string> {
    static nlohmann::ordered_json Write(const std::string& value) { return value; }
    static bool Read(const nlohmann::json& json, std::string& out, std::string& problem) {
        if (!json.is_string()) {
            problem = "expected a string, found " + std::string(json.type_name());
            return false;
        }
        out = json.get<std::string>();
        return true;
    }
};

template <typename T>
struct JsonValue<std::vector<T>> {
    static nlohmann::ordered_json Write(const std::vector<T>& values) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const T& value : values)
            list.push_back(JsonValue<T>::Write(value));
        return list;
    }
    static bool Read(const nlohmann::json& json, std::vector<T>& out, std::string& problem) {
        if (!json.is_array()) {
            problem = "expected a list, found " + std::string(json.type_name());
            return false;
        }
        std::vector<T> values;
        values.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            T value{};
            if (!JsonValue<T>::Read(json[i], value, problem)) {
                problem = "entry " + std::to_string(i) + ": " + problem;
                return false;
            }
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return true;
    }
};

/// Reads member `name` of a record into `out`. True when it was read, absent or null (out untouched);
/// false with `problem` naming the member when it has the wrong kind.
template <typename T>
bool ReadMember(const nlohmann::json& record, std::string_view name, T& out, std::string& problem) {
    const nlohmann::json* member = Platform::Json::FindMember(record, name);
    if (member == nullptr || member->is_null())
        return true;
    if (JsonValue<T>::Read(*member, out, problem))
        return true;
    problem = std::string(name) + ": " + problem;
    return false;
}

/// ReadMember for a whole number that must also lie within `range` (see SaveKeys.h): one outside
/// makes the record unreadable, like a member of the wrong kind, and `out` is left untouched.
inline bool ReadMemberInRange(const nlohmann::json& record, std::string_view name, int& out,
                              SaveKeys::IntRange range, std::string& problem) {
    const nlohmann::json* member = Platform::Json::FindMember(record, name);
    if (member == nullptr || member->is_null())
        return true;
    int value = 0;
    if (!ReadMember(record, name, value, problem))
        return false;
    if (!range.Contains(value)) {
        problem = std::string(name) + ": " + std::to_string(value) + " is outside " +
                  std::to_string(range.min) + ".." + std::to_string(range.max) +
                  ", the values the game can reach";
        return false;
    }
    out = value;
    return true;
}

}  // namespace GameDataJson
