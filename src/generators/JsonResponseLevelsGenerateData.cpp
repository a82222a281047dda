/*
 * Turns JSON text into rows of cell texts. The parser's events drive NumberTextKeepingBuilder,
 * which grows a document whose numbers are already strings; FromJsonText then checks that document
 * from the outside in and copies its cells. `Values` is assigned just before each return of true,
 * so a failure at whatever depth leaves the previous rows in place.
 */
#include "generators/JsonResponseLevelsGenerateData.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <vector>

#include "platform/json/Json.h"

namespace Network::API::Requests {

namespace {

// Builds the document like the library's own parser, except that a number with a fraction or an
// exponent is kept as a string of its source text: converting it to a double first would lose what
// the cell said ("2.50" would come back as "2.5", a different Spanish number).
class NumberTextKeepingBuilder {
public:
    using Json = nlohmann::json;

    explicit NumberTextKeepingBuilder(Json& root) : root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    // JSON integers have no plus sign or leading zeros, so printing the parsed value gives back
    // the source digits (-0 alone comes back as 0). An integer too long for 64 bits arrives at
    // number_float with its text instead.
    bool number_integer(Json::number_integer_t value) { return Add(std::to_string(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(std::to_string(value)); }
    bool number_float(Json::number_float_t, const Json::string_t& text) { return Add(text); }
    bool string(Json::string_t& value) { return Add(std::move(value)); }
    // JSON text has no binary values; the parser's interface still demands the handler.
    bool binary(Json::binary_t&) { return Add(nullptr); }
    bool start_object(std::size_t) {
        open.push_back(Add(Json::object()));
        return true;
    }
    // The name waits here until its value arrives. A nested object may overwrite it, because Add
    // has attached that object to its parent by then.
    bool key(Json::string_t& name) {
        pendingKey = std::move(name);
        return true;
    }
    bool end_object() {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open.push_back(Add(Json::array()));
        return true;
    }
    bool end_array() {
        open.pop_back();
        return true;
    }
    // Returning false makes sax_parse return false as well; the text is kept for FromJsonText to
    // report.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& problem) {
        message = problem.what();
        return false;
    }

    const std::string& Message() const { return message; }

private:
    // Places a value where the parser is and returns it (so that containers can be filled).
    Json* Add(Json value) {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *open.back();
        // Assigning through the key means that a repeated name keeps its last value.
        if (parent.is_object())
            return &(parent[pendingKey] = std::move(value));
        parent.push_back(std::move(value));
        return &parent.back();
    }

    Json& root;
    // The containers being filled, outermost first. Only the last one grows, and its finished
    // children are no longer listed, so a reallocation inside it leaves these pointers valid.
    std::vector<Json*> open;
    std::string pendingKey;
    std::string message;
};

std::string KindOf(const nlohmann::json& value) {
    if (value.is_null())
        return "null";
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "an array";
    return "a " + std::string(value.type_name());
}

}  // namespace

bool JsonResponseLevelsGenerateData::FromJsonText(std::string_view text, std::string& error) {
    nlohmann::json document;
    NumberTextKeepingBuilder builder(document);
    if (!nlohmann::json::sax_parse(text, &builder)) {
        error = "not JSON: " + builder.Message();
        return false;
    }
    if (document.is_null()) {
        Values.reset();
        return true;
    }
    if (!document.is_object()) {
        error = fmt::format("expected a JSON object with \"values\", found {}", KindOf(document));
        return false;
    }
    const nlohmann::json* values = Platform::Json::FindMember(document, "values");
    if (values == nullptr || values->is_null()) {
        Values.reset();
        return true;
    }
    if (!values->is_array()) {
        error = fmt::format("\"values\" must be an array of rows, found {}", KindOf(*values));
        return false;
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(values->size());
    // Rows and cells are counted from 0 in the messages, so row 0 is the header.
    for (std::size_t r = 0; r < values->size(); ++r) {
        const nlohmann::json& row = (*values)[r];
        if (!row.is_array()) {
            error = fmt::format("row {} must be an array of cells, found {}", r, KindOf(row));
            return false;
        }
        std::vector<std::string>& cells = rows.emplace_back();
        cells.reserve(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Number cells pass this test because the builder stored them as strings; null, true,
            // false and nested containers are refused.
            if (!row[c].is_string()) {
                error =
                    fmt::format("row {}, cell {} must be text or a number, found {}", r, c, KindOf(row[c]));
                return false;
            }
            cells.push_back(row[c].get<std::string>());
        }
    }
    Values = std::move(rows);
    return true;
}

}  // namespace Network::API::Requests
