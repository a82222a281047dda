#pragma once
// How `gunarena sim` shows its lines: JSON for a script (stdout is a file or a pipe, or --json was
// given), one readable line per level attempt and a closing summary for a person at a terminal.
// The JSON lines are the command's format; the readable lines show a few of their keys and say
// nothing of the rest, so keys may come and go without changing them.
#include <nlohmann/json.hpp>

#include <string>

namespace App::SimReport {

/// --json: JSON lines even on a terminal.
void ForceJson(bool json);

/// Writes one of sim's lines to stdout in the form its reader wants, and flushes it.
void Print(const nlohmann::ordered_json& line);

/// The readable form of one line, with a line end after each of its lines: an attempt ("level",
/// "won" or "quit", "seconds", "kills", "coins"), the summary ("levels_won", ...) or a --frames run's
/// line ("frames"), the last two followed by how to play in a window. A key that is missing is left
/// out of the text; a line of no known kind is shown as its JSON.
std::string Readable(const nlohmann::ordered_json& line);

}  // namespace App::SimReport
