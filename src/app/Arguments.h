#pragma once
// Checks for command-line numbers that name, when they refuse a value, the range they accept: the
// limits of the option's own type, not those of a double.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <limits>
#include <string>

namespace App::Arguments {

/// Whole numbers from `min` up to the largest int; `name` is what the help shows after INT.
inline CLI::Validator WholeNumberFrom(int min, const std::string& name) {
    return CLI::Validator(
        [min](std::string& input) -> std::string {
            // Read as the option itself reads it, so that what passes here also converts.
            int value = 0;
            if (CLI::detail::lexical_cast(input, value) && value >= min)
                return {};
            return fmt::format("{} is not a whole number from {} to {}", input, min,
                               std::numeric_limits<int>::max());
        },
        name);
}

/// Numbers above 0. Not-a-number is not below 0 either and passes: the command refuses numbers
/// that are not finite itself, with its other refusals of a value that cannot be honoured.
inline CLI::Validator AboveZero() {
    return CLI::Validator(
        [](std::string& input) -> std::string {
            double value = 0;
            if (CLI::detail::lexical_cast(input, value) && !(value <= 0))
                return {};
            return fmt::format("{} is not a number above 0", input);
        },
        "POSITIVE");
}

}  // namespace App::Arguments
