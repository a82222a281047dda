/*
 * Tells a terminal from other outputs with POSIX isatty.
 */
#include "platform/services/Console.h"

#include <unistd.h>

namespace Platform::Console {

bool StdoutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace Platform::Console
