/*
 * Ties a RunRecorder to a running game and writes its in-memory ring to a file, either on request
 * or from a fatal signal. Attach hooks the recorder's start into the host's boot and arms the
 * signal handler; the frame loop then puts BeforeStep and AfterStep around each engine step. The
 * handler takes no object, so it finds the recording through the `crashing` pointer, which Attach
 * sets and the destructor clears.
 */
#include "app/PlayRecording.h"

#include <unistd.h>

#include <fmt/format.h>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "app/Commands.h"
#include "app/GameHost.h"
#include "app/RunRecorder.h"
#include "flow/GamePlayManager.h"
#include "platform/log/Log.h"
#include "platform/record/RecordingRing.h"
#include "platform/storage/SaveStore.h"

namespace App {

namespace {

// What the crash handler writes: one game at a time records in a process.
PlayRecording* crashing = nullptr;
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

int CurrentLevel() {
    // Without a game manager the level is 0, so a file can still be named; it then ends in
    // "level0.rec".
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager != nullptr ? manager->GetCurrLevel() : 0;
}

void WriteText(const char* text) {
    // write() may be called from a signal handler, unlike the stdio functions.
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// A best effort: the game is going down anyway, and the last minutes are worth more than the rules
// on what a signal handler may call.
void OnCrash(int signal) {
    // Restored first, so that the raise at the end meets the default action and ends the process
    // with this signal instead of coming back here.
    std::signal(signal, SIG_DFL);
    if (PlayRecording* recording = crashing) {
        // Cleared before writing: if the write itself sets off another of the signals, that
        // handler call finds null and goes straight to its raise.
        crashing = nullptr;
        std::string error;
        const std::string path = recording->WriteRing(error);
        WriteText(path.empty() ? "gunarena: the game crashed; its last minutes could not be written\n"
                               : "gunarena: the game crashed; its last minutes were written to ");
        if (!path.empty()) {
            WriteText(path.c_str());
            WriteText("\n");
        }
    }
    std::raise(signal);
}

}  // namespace

// `options` is kept as a reference, so the caller's object must outlive this one; Directory reads
// the save path from it at each write.
PlayRecording::PlayRecording(const CommonOptions& options, std::string recordPath)
    : options(options), recordPath(std::move(recordPath)) {
    recorder = std::make_unique<RunRecorder>(options, nlohmann::json{{"command", "play"}});
}

PlayRecording::~PlayRecording() {
    if (crashing == this) {
        crashing = nullptr;
        for (const int signal : kCrashSignals)
            std::signal(signal, SIG_DFL);
    }
}

void PlayRecording::Attach(GameHost& host) {
    Platform::Engine* engine = &host.engine();
    // The hook holds `this` and the engine's address, so both must still exist when the host calls
    // it.
    host.SetStoreHook([this, engine](Platform::SaveStore& store) {
        std::string error;
        if (recorder->Start(*engine, store, recordPath, kRingSeconds, error))
            return true;
        Platform::Log::Error("--record {}: cannot write the recording there: {}", recordPath, error);
        return false;
    });
    crashing = this;
    for (const int signal : kCrashSignals)
        std::signal(signal, OnCrash);
}

void PlayRecording::BeforeStep(Platform::Engine& engine, float frameSeconds) {
    recorder->BeforeStep(engine, frameSeconds);
}

void PlayRecording::AfterStep(Platform::Engine& engine) {
    recorder->AfterStep(engine);
}

long long PlayRecording::Frames() const {
    return recorder->Frames();
}

std::string PlayRecording::FileName(long long utcTime, int level) {
    const auto time = static_cast<std::time_t>(utcTime);
    std::tm utc{};
    // UTC keeps the name independent of the time zone: FileName(0, 3) gives
    // gunarena-1970-01-01_00-00-00-level3.rec.
    gmtime_r(&time, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &utc);
    return fmt::format("gunarena-{}-level{}.rec", stamp, level);
}

std::string PlayRecording::Directory() const {
    const std::string save = options.savePath.empty() ? Platform::SaveStore::DefaultPath() : options.savePath;
    // A save at /a/b/save gives /a/b/recordings; a bare file name has no parent and gives the
    // relative "recordings".
    return (std::filesystem::path(save).parent_path() / "recordings").string();
}

std::string PlayRecording::WriteRing(std::string& error) {
    Platform::RecordingRing* ring = recorder->Ring();
    if (ring == nullptr) {
        error = "the game has not started";
        return {};
    }
    std::error_code made;
    // This overload reports a file system error in `made` instead of throwing; the value is not
    // read, and the result rests on WriteTo below.
    std::filesystem::create_directories(Directory(), made);
    const std::string path = (std::filesystem::path(Directory()) /
                              FileName(static_cast<long long>(std::time(nullptr)), CurrentLevel()))
                                 .string();
    if (!ring->WriteTo(path, error))
        return {};
    return path;
}

}  // namespace App
