#include "app/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace App::Output {
namespace {

bool outFailed = false;
int outError = 0;  // errno of the first failed write to stdout; 0 when it was not known
bool errFailed = false;

// stdout's own error flag also covers what was printed around this file (CLI11's help, printf).
bool StdoutFailed() {
    if (!outFailed && std::ferror(stdout) != 0) {
        outFailed = true;
        outError = errno;
    }
    return outFailed;
}

void NoteStdoutFailure() {
    if (!outFailed)
        outError = errno;
    outFailed = true;
}

}  // namespace

bool Out(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        NoteStdoutFailure();
    return !StdoutFailed();
}

bool Flush() {
    if (std::fflush(stdout) != 0)
        NoteStdoutFailure();
    return !StdoutFailed();
}

void Err(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stderr) != text.size())
        errFailed = true;
}

bool Failed() {
    return StdoutFailed() || errFailed;
}

int Finish(int exitCode) {
    if (!Flush()) {
        const std::string reason = outError != 0 ? std::strerror(outError) : "the stream reports an error";
        Err(fmt::format("gunarena: the output could not be written to stdout ({}); it is incomplete\n",
                        reason));
    }
    return Failed() ? 1 : exitCode;
}

}  // namespace App::Output
