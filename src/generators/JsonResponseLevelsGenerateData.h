#pragma once
// The level table as a spreadsheet export sends it: {"values": [[cell, …], …]}. Only "values" is
// read (its name in any case); cells are texts, and a JSON number cell is taken as the text it was
// written with, so 1.5 reads exactly as the text "1.5" would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Network::API::Requests {

struct JsonResponseLevelsGenerateData {
    /// Rows of cell texts in file order; nullopt when the JSON has no "values" (or it is null).
    std::optional<std::vector<std::vector<std::string>>> Values;

    /// Reads the envelope from JSON text, replacing `Values`. False, with `error` naming the row and
    /// cell, when the text is not JSON, is not an object, or "values" is not an array of arrays of
    /// strings and numbers; `Values` is then left as it was. The text null is an absent envelope:
    /// true with no `Values`.
    bool FromJsonText(std::string_view text, std::string& error);
};

}  // namespace Network::API::Requests
