/*
 * Turns a JSON settings file into DeploymentSettings, or into one error text. Read loads the bytes
 * and hands them to FromText, which parses them, walks the top-level members and passes nested
 * objects to Reader::ReadGroup together with the member tables below. Reader writes errors and
 * warnings straight into the result. The settings grow in a local and are moved into the result
 * only after the last member has passed, so a caller gets whole settings or none.
 */
#include "platform/services/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/net/HttpUrl.h"

namespace Platform {
namespace {

using ReadResult = DeploymentSettingsRead;

// Folds only A to Z, whatever the locale: "AdUnits" equals "adunits", while bytes outside ASCII
// must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

struct StringMember {
    const char* name;
    std::string DeploymentSettings::*field;
};

// Pairs a JSON name with the field it fills, so ReadGroup and Summary can loop over a table
// instead of naming the fields.
template <typename Group>
struct GroupMember {
    const char* name;
    std::string Group::*field;
};

// ReadGroup takes its size from the table, but Summary spells out "of 4" and "of 3", so adding a
// row means changing that text too.
constexpr GroupMember<AdUnitIds> kAdUnits[] = {{"midLevel", &AdUnitIds::midLevel},
                                               {"doubleCoins", &AdUnitIds::doubleCoins},
                                               {"revive", &AdUnitIds::revive},
                                               {"interstitial", &AdUnitIds::interstitial}};
constexpr GroupMember<StoreLinks> kStoreLinks[] = {
    {"web", &StoreLinks::web}, {"app", &StoreLinks::app}, {"privacyPolicy", &StoreLinks::privacyPolicy}};

// The article is part of the text because callers put it after "found". For parsed JSON the
// default case can only be a signed, unsigned or floating number.
std::string KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        default:
            return "a number";
    }
}

// A member name from the file, made safe for one log line.
std::string Printable(std::string_view name) {
    // The limit counts bytes: a 61-byte name keeps its first 60 and gains the ellipsis. Control
    // bytes become '?', so a line break in a name cannot split the message.
    std::string out;
    for (const char c : name.substr(0, 60)) {
        const auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return name.size() > 60 ? out + "…" : out;
}

// Line and column (from 1) of the character a syntax error was found at. Worked out from the byte
// offset: the parser's own message goes on to quote the text near the error, and counts a line break
// inside a string as the start of the next line.
std::string Position(std::string_view text, const nlohmann::json::parse_error& e) {
    const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// Allows tab and 0x20 to 0x7e; an empty value passes. A line break must be refused because it
// would end the header early and turn the rest into a header of its own.
bool OneLineOfText(std::string_view value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte >= 0x7f)
            return false;
    }
    return true;
}

// Holds a view of the name and a reference to the result, so both must outlive it. After a false
// return the error is set and the caller has to stop.
class Reader {
public:
    Reader(std::string_view name, ReadResult& result) : name(name), result(result) {}

    // Returns false so that callers can write "return Fail(...)". A later call replaces the
    // earlier error, which is one more reason to stop at the first.
    bool Fail(const std::string& why) {
        result.error = std::string(name) + ": " + why;
        result.settings.reset();
        return false;
    }

    // Reads a string member into `out`; false (and the error set) when it is of another kind.
    bool ReadString(const nlohmann::json& value, const std::string& path, std::string& out) {
        if (!value.is_string())
            return Fail("\"" + path + "\" must be a string, found " + KindOf(value));
        out = value.get<std::string>();
        return true;
    }

    template <typename Group, std::size_t N>
    bool ReadGroup(const nlohmann::json& value, const std::string& groupName,
                   const GroupMember<Group> (&members)[N], Group& group, std::vector<bool>& seen) {
        if (!value.is_object())
            return Fail("\"" + groupName + "\" must be an object, found " + KindOf(value));
        // Both groups share this vector, so it is resized and cleared here; otherwise flags left
        // by adUnits would make the first store link look repeated.
        seen.assign(N, false);
        for (const auto& [key, member] : value.items()) {
            bool known = false;
            for (std::size_t i = 0; i < N; ++i) {
                if (!SameName(key, members[i].name))
                    continue;
                known = true;
                const std::string path = groupName + "." + members[i].name;
                // Spellings that differ in case are separate keys to the parser but one row here:
                // "web" and "Web" both match row 0, and the second one fails.
                if (seen[i])
                    return Fail("\"" + path + "\" is given twice (names are matched without regard to case)");
                seen[i] = true;
                if (!ReadString(member, path, group.*(members[i].field)))
                    return false;
            }
            if (!known)
                Warn(groupName + "." + key);
        }
        return true;
    }

    void Warn(const std::string& member) {
        result.warnings.push_back(std::string(name) + ": unknown member \"" + Printable(member) +
                                  "\" is ignored");
    }

private:
    std::string_view name;
    ReadResult& result;
};

}  // namespace

DeploymentSettingsRead DeploymentSettings::FromText(std::string_view text, std::string_view name) {
    ReadResult result;
    Reader reader(name, result);
    nlohmann::json document;
    // parse_error derives from json::exception, so its handler must stay first, or syntax errors
    // would be reported as numbers too large.
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        reader.Fail("not valid JSON (syntax error at " + Position(text, e) + ")");
        return result;
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double ("1e999"): the parser's message quotes it, so it is not used.
        reader.Fail("not valid JSON (a number is too large to read)");
        return result;
    }
    if (!document.is_object()) {
        reader.Fail("must hold a JSON object, found " + KindOf(document));
        return result;
    }
    DeploymentSettings settings;
    bool sawUrl = false, sawAuthorization = false, sawAdUnits = false, sawStoreLinks = false;
    std::vector<bool> seenInGroup;
    for (const auto& [key, value] : document.items()) {
        // The binding is captured through a name of its own: clang before 16 cannot capture one.
        const auto is = [&, &name = key](const char* wanted, bool& seen) {
            if (!SameName(name, wanted))
                return false;
            // A repeat still returns true. That enters the member's own branch, where the check of
            // result.error returns before the value is read; false would pass the key on to the
            // unknown-member warning.
            if (seen)
                reader.Fail(std::string("\"") + wanted +
                            "\" is given twice (names are matched without regard to case)");
            seen = true;
            return true;
        };
        if (is("levelTableUrl", sawUrl)) {
            if (!result.error.empty() || !reader.ReadString(value, "levelTableUrl", settings.levelTableUrl))
                return result;
            std::string why;
            // An empty URL means not set and skips the check. Otherwise a bad URL is refused here,
            // at reading time, with the reason Parse gives placed after the member name.
            if (!settings.levelTableUrl.empty() && !HttpUrl::Parse(settings.levelTableUrl, &why)) {
                reader.Fail("\"levelTableUrl\" " + why);
                return result;
            }
        } else if (is("authorization", sawAuthorization)) {
            if (!result.error.empty() || !reader.ReadString(value, "authorization", settings.authorization))
                return result;
            if (!OneLineOfText(settings.authorization)) {
                reader.Fail("\"authorization\" must be one line of ASCII text (a header value)");
                return result;
            }
        } else if (is("adUnits", sawAdUnits)) {
            if (!result.error.empty() ||
                !reader.ReadGroup(value, "adUnits", kAdUnits, settings.adUnits, seenInGroup))
                return result;
        } else if (is("storeLinks", sawStoreLinks)) {
            if (!result.error.empty() ||
                !reader.ReadGroup(value, "storeLinks", kStoreLinks, settings.storeLinks, seenInGroup))
                return result;
        } else {
            reader.Warn(key);
        }
    }
    result.settings = std::move(settings);
    return result;
}

DeploymentSettingsRead DeploymentSettings::Read(const std::string& path) {
    // Binary mode leaves line endings alone, so the offsets Position works with are those of the
    // file itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReadResult result;
        result.error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        ReadResult result;
        result.error = path + ": cannot be read";
        return result;
    }
    return FromText(text.str(), path);
}

// With only authorization and the revive id set, this gives "no level-table URL, authorization
// set, 1 of 4 ad unit ids, 0 of 3 store links".
std::string DeploymentSettings::Summary() const {
    std::string out;
    if (levelTableUrl.empty())
        out = "no level-table URL";
    else if (const auto url = HttpUrl::Parse(levelTableUrl))
        out = "level table from " + url->ForLog();
    out += authorization.empty() ? ", no authorization" : ", authorization set";
    int units = 0;
    for (const auto& member : kAdUnits)
        units += (adUnits.*(member.field)).empty() ? 0 : 1;
    int links = 0;
    for (const auto& member : kStoreLinks)
        links += (storeLinks.*(member.field)).empty() ? 0 : 1;
    out += ", " + std::to_string(units) + " of 4 ad unit ids, " + std::to_string(links) + " of 3 store links";
    return out;
}

}  // namespace Platform
