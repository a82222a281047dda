#pragma once
// The program's standard streams as the system sees them: whether a person reads them.
namespace Platform::Console {

/// True when standard output is a terminal (a person reading), false for a file, a pipe or a closed
/// stream (a script reading).
bool StdoutIsTerminal();

}  // namespace Platform::Console
