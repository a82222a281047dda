#pragma once
// What the commands print, written in one place: stdout carries a command's result, stderr its
// messages. No write here ever throws or aborts. A write that fails (a full disk, a closed pipe or
// terminal) is remembered, and Finish turns it into exit 1, so that a script never takes a cut-off
// result for a whole one. The engine log writes to stderr on its own and is not counted: a log line
// that cannot be written loses nothing the command was asked for.
#include <fmt/format.h>

#include <string_view>
#include <utility>

namespace App::Output {

/// Writes `text` to stdout; false when this or an earlier write to stdout failed.
bool Out(std::string_view text);
template <typename... A>
bool Print(fmt::format_string<A...> format, A&&... args) {
    return Out(fmt::format(format, std::forward<A>(args)...));
}

/// Hands what stdout holds to its file now, for lines read while the command still runs; false
/// when stdout has failed.
bool Flush();

/// Writes `text` to stderr; a failure counts like one on stdout.
void Err(std::string_view text);
template <typename... A>
void Error(fmt::format_string<A...> format, A&&... args) {
    Err(fmt::format(format, std::forward<A>(args)...));
}

/// True once a write of the command has failed: a long run may stop, since nobody gets its result.
bool Failed();

/// Flushes stdout and gives `exitCode`, or 1 when a write of the command failed (saying so in one
/// line on stderr while that still works). main() returns through here.
int Finish(int exitCode);

}  // namespace App::Output
