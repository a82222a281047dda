#pragma once
// The two number forms of the level table's cells. The table is a spreadsheet exported from a
// Spanish-language sheet, so decimals carry a comma and may carry full stops as thousands separators.
// Both forms are read by hand: the device's locale never decides what a cell means.
#include <string_view>

namespace Generators {

class TableNumberParser {
public:
    /// A plain decimal integer with an optional leading + or - ("12", "-1"), with any spaces and
    /// tabs around it (" 3 "); nothing else, none inside. False, `out` untouched, for any other text
    /// or a value outside int.
    static bool ParseWholeNumber(std::string_view text, int& out);
    /// A decimal in the Spanish form: optional sign, digits with full stops that are ignored, then
    /// optionally a comma and more digits ("1,5" is 1.5, "1.5" is 15, "1.250,5" is 1250.5), with any
    /// spaces and tabs around it (" 1,5 "). At least one digit; no exponent, no blank inside, no full
    /// stop after the comma. False, `out` untouched, otherwise or when the value does not fit a float.
    static bool ParseDecimalNumber(std::string_view text, float& out);
};

}  // namespace Generators
