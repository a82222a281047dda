#include "generators/JsonResponseLevelsGenerateData.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/AsciiCase.h"

namespace Network::API::Requests {

namespace {

using Json = nlohmann::json;

constexpr int kNumberOverflow = 406;  // the library's "number overflow" error

bool IsValuesName(std::string_view name) {
    return Platform::EqualsIgnoringAsciiCase(name, "values");
}

// What the parser found at one place: a kind, with the source text of a string or a number.
struct Found {
    const char* kind;  // "null", "true", "an object", … ; "the number" for numbers
    const std::string* text = nullptr;
    bool isNumber = false;

    std::string Describe() const { return isNumber ? std::string(kind) + " " + *text : std::string(kind); }
};

// One "values" member of the document as read so far. Cell texts go end to end into one string and
// become the envelope's rows only once their counts are known, so that a 1 MiB table never takes
// much more than the rows themselves (a document tree of it took over 60 MB).
struct ValuesMember {
    bool isNull = false;                  // "values": null, an absent envelope
    bool isArray = false;                 // "values": [...]
    std::string problem;                  // the first thing in it that is not a row of cells
    std::string texts;                    // every cell's text, end to end
    std::vector<std::uint32_t> cellEnds;  // end of each cell in `texts`
    std::vector<std::uint32_t> rowEnds;   // end of each row in `cellEnds`
    std::size_t elements = 0;             // rows, and anything else found where a row belongs
    bool inRow = false;

    std::size_t Row() const { return elements - 1; }
    std::size_t Cell() const { return cellEnds.size() - (rowEnds.empty() ? 0 : rowEnds.back()); }
    void Problem(std::string text) {
        if (problem.empty())
            problem = std::move(text);
    }

    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows(rowEnds.size());
        std::size_t cell = 0;
        std::size_t textStart = 0;
        for (std::size_t r = 0; r < rowEnds.size(); ++r) {
            rows[r].reserve(rowEnds[r] - cell);
            for (; cell < rowEnds[r]; ++cell) {
                rows[r].emplace_back(texts, textStart, cellEnds[cell] - textStart);
                textStart = cellEnds[cell];
            }
        }
        return rows;
    }
};

// Reads the envelope straight from the parser's events, without a document tree: only "values" (its
// name in any case) is kept, and a number where a cell stands is kept as its source text, since
// converting it to a double first would lose what the cell said ("2.50" would come back as "2.5", a
// different Spanish number). Everything else is only walked through.
class EnvelopeReader {
public:
    bool null() { return Place({"null"}); }
    bool boolean(bool value) { return Place({value ? "true" : "false"}); }
    bool number_integer(Json::number_integer_t value) { return Number(std::to_string(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Number(std::to_string(value)); }
    bool number_float(Json::number_float_t, const Json::string_t& text) {
        return Place({"the number", &text, true});
    }
    bool string(Json::string_t& value) { return Place({"a string", &value}); }
    bool binary(Json::binary_t&) { return Place({"binary data"}); }
    bool start_object(std::size_t) { return Open({"an object"}, false); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open({"an array"}, true); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name) {
        // A repeated member replaces the earlier one, as in a document.
        if (depth == 1)
            member = IsValuesName(name) ? &(members[name] = ValuesMember{}) : nullptr;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::json::exception& problem) {
        // The library refuses a number beyond a double (1e99999) before the reader sees it; the
        // designer needs to know which cell holds it.
        if (problem.id == kNumberOverflow && InRow())
            error = fmt::format("row {}, cell {}: the number {} is too large to read", member->Row(),
                                member->Cell(), token);
        else
            error = std::string("not JSON: ") + problem.what();
        return false;
    }

    /// Why the text was refused, once the parse has failed.
    const std::string& Error() const { return error; }

    /// After a parse: false with `problem` when the envelope is malformed; else its rows, nullopt for
    /// an absent envelope.
    bool Finish(std::optional<std::vector<std::vector<std::string>>>& values, std::string& problem) const {
        if (rootKind == "null") {
            values.reset();
            return true;
        }
        if (rootKind != "an object") {
            problem = fmt::format("expected a JSON object with \"values\", found {}", rootKind);
            return false;
        }
        // As a lookup in the document would: the exact name first, else the first in name order.
        auto chosen = members.find("values");
        if (chosen == members.end())
            chosen = members.begin();
        if (chosen == members.end() || chosen->second.isNull) {
            values.reset();
            return true;
        }
        if (!chosen->second.problem.empty()) {
            problem = chosen->second.problem;
            return false;
        }
        values = chosen->second.Rows();
        return true;
    }

private:
    bool InValues() const { return depth == 2 && member != nullptr && member->isArray; }
    bool InRow() const { return depth == 3 && member != nullptr && member->inRow; }

    bool Number(const std::string& text) { return Place({"the number", &text, true}); }

    // A scalar, or the start of a container, at the current depth.
    bool Place(const Found& found, bool isArray = false) {
        if (depth == 0) {
            rootKind = found.Describe();
        } else if (depth == 1 && member != nullptr) {
            if (std::string_view(found.kind) == "null")
                member->isNull = true;
            else if (isArray)
                member->isArray = true;
            else
                member->Problem(
                    fmt::format("\"values\" must be an array of rows, found {}", found.Describe()));
        } else if (InValues()) {
            ++member->elements;
            if (!isArray)
                member->Problem(fmt::format("row {} must be an array of cells, found {}", member->Row(),
                                            found.Describe()));
        } else if (InRow()) {
            if (found.text != nullptr)
                member->texts += *found.text;
            else
                member->Problem(fmt::format("row {}, cell {} must be text or a number, found {}",
                                            member->Row(), member->Cell(), found.Describe()));
            member->cellEnds.push_back(static_cast<std::uint32_t>(member->texts.size()));
        }
        return true;
    }
    bool Open(const Found& found, bool isArray) {
        const bool opensRow = isArray && InValues();
        Place(found, isArray);
        if (opensRow)
            member->inRow = true;
        ++depth;
        return true;
    }
    bool Close() {
        --depth;
        if (depth == 2 && member != nullptr && member->inRow) {
            member->inRow = false;
            member->rowEnds.push_back(static_cast<std::uint32_t>(member->cellEnds.size()));
        }
        if (depth == 1)
            member = nullptr;
        return true;
    }

    std::size_t depth = 0;
    std::string rootKind;
    std::map<std::string, ValuesMember> members;  // every member named "values" in any case
    ValuesMember* member = nullptr;               // the one being read, if any
    std::string error;
};

}  // namespace

bool JsonResponseLevelsGenerateData::FromJsonText(std::string_view text, std::string& error) {
    // The library stops at a NUL as if the text ended there, which would pass "{…}\0garbage".
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = fmt::format("not JSON: a NUL byte at offset {}", nul);
        return false;
    }
    EnvelopeReader reader;
    if (!nlohmann::json::sax_parse(text, &reader)) {
        error = reader.Error();
        return false;
    }
    return reader.Finish(Values, error);
}

}  // namespace Network::API::Requests
