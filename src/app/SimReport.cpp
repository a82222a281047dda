/*
 * Turns one JSON line of a simulation into text and writes it to stdout. Print chooses between
 * compact JSON and the text Readable builds; Readable picks a formatter by which numeric key the
 * line carries. That check is what lets Summary, Frames and Attempt dereference their main key
 * without testing it again. The only shared state is the flag ForceJson sets, which affects just
 * the lines printed after it.
 */
#include "app/SimReport.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

#include "app/Output.h"
#include "platform/services/Console.h"

namespace App::SimReport {

namespace {

std::atomic<bool> jsonForced{false};

// The member `key` when it is a number; nullopt when missing or of another kind.
std::optional<double> Number(const nlohmann::ordered_json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

// A missing key and a non-boolean value both count as false, so "boss": 1 adds no mark. The kind
// is tested first because get<bool>() throws on a number.
bool IsTrue(const nlohmann::ordered_json& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() && it->is_boolean() && it->get<bool>();
}

// "12" for whole numbers, "12.5" otherwise: the keys hold counts, but nothing stops a line holding more.
std::string Count(double value) {
    // Within ±2^53 a double holds every whole number exactly, and the cast below is defined.
    if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value))
        return fmt::format("{}", static_cast<long long>(value));
    // Fractions, whole numbers from 2^53 up, infinities and NaN end up here; the last two fail the
    // range comparison above.
    return fmt::format("{}", value);
}

// Only exactly 1 takes the singular: 0 gives "0 coins" and 1.5 gives "1.5 coins".
std::string Counted(double value, const char* one, const char* many) {
    return Count(value) + " " + (value == 1 ? one : many);
}

// ", 12 kills, 35 coins": the figures that are there, in that order.
struct Figure {
    // These pointers are borrowed, so the strings must outlive the call; Attempt passes literals.
    const char* key;
    const char* one;
    const char* many;
};
std::string Figures(const nlohmann::ordered_json& line, std::initializer_list<Figure> figures) {
    std::string text;
    for (const Figure& figure : figures) {
        if (const auto value = Number(line, figure.key))
            text += ", " + Counted(*value, figure.one, figure.many);
    }
    return text;
}

constexpr const char* kWindowHint =
    "To play in a window: gunarena play (scripts/run in a checkout), where there is a display\n";

// Needs a numeric "level". For example, level 10 with boss and won true, seconds 42.04, kills 12
// and coins 1 gives "level 10 (boss): won after 42.0 s, 12 kills, 1 coin".
std::string Attempt(const nlohmann::ordered_json& line) {
    std::string text = "level " + Count(*Number(line, "level"));
    if (IsTrue(line, "boss"))
        text += " (boss)";
    const auto won = line.find("won");
    const bool known = won != line.end() && won->is_boolean();
    // The order decides: "quit" and "timed_out" override whatever "won" says. The !known case must
    // stay ahead of won->get, since won may be the end iterator.
    const char* result = IsTrue(line, "quit")        ? "left for the menu"
                         : IsTrue(line, "timed_out") ? "not finished"
                         : !known                    ? "ended"
                         : won->get<bool>()          ? "won"
                                                     : "lost";
    text += std::string(": ") + result;
    if (const auto seconds = Number(line, "seconds"))
        text += fmt::format(" after {:.1f} s", *seconds);
    text += Figures(line, {{"kills", "kill", "kills"}, {"coins", "coin", "coins"}});
    return text + "\n";
}

std::string Summary(const nlohmann::ordered_json& line) {
    std::string text = Counted(*Number(line, "levels_won"), "level won", "levels won");
    if (const auto attempts = Number(line, "attempts"))
        text += " in " + Counted(*attempts, "attempt", "attempts");
    if (const auto seconds = Number(line, "simulated_seconds"))
        text += fmt::format(", {:.1f} simulated seconds", *seconds);
    if (const auto coins = Number(line, "coins"))
        text += ", " + Counted(*coins, "coin", "coins");
    // A zero count is left out here, unlike coins, so the text mentions saves only when some
    // failed.
    if (const auto failures = Number(line, "save_failures"); failures && *failures > 0)
        text += ", " + Counted(*failures, "save", "saves") + " failed";
    return text + "\n" + kWindowHint;
}

std::string Frames(const nlohmann::ordered_json& line) {
    std::string text = Counted(*Number(line, "frames"), "frame", "frames") + " played";
    if (const auto seconds = Number(line, "simulated_seconds"))
        text += fmt::format(" ({:.1f} simulated seconds)", *seconds);
    if (const auto failures = Number(line, "save_failures"); failures && *failures > 0)
        text += ", " + Counted(*failures, "save", "saves") + " failed";
    return text + "\n" + kWindowHint;
}

}  // namespace

void ForceJson(bool json) {
    jsonForced = json;
}

void Print(const nlohmann::ordered_json& line) {
    if (jsonForced || !Platform::Console::StdoutIsTerminal())
        Output::Print("{}\n", line.dump());
    else
        Output::Out(Readable(line));
    Output::Flush();
}

std::string Readable(const nlohmann::ordered_json& line) {
    if (!line.is_object())
        return line.dump() + "\n";
    // The first matching key wins, so a line with both "levels_won" and "level" is shown as a
    // summary.
    if (Number(line, "levels_won"))
        return Summary(line);
    if (Number(line, "frames"))
        return Frames(line);
    if (Number(line, "level"))
        return Attempt(line);
    return line.dump() + "\n";
}

}  // namespace App::SimReport
