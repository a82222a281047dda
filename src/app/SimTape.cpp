/*
 * Wraps a headless run in either a recording or a replay, so the loop can make the same calls in
 * both cases. Recording and Replay each fill one of the two pointers, and every method acts on
 * whichever is set; a default-made tape does nothing. Attach comes before boot, Before and After
 * surround each step, and Finish settles the exit code.
 */
#include "app/SimTape.h"

#include "app/Commands.h"
#include "app/GameHost.h"
#include "app/RunRecorder.h"
#include "app/RunReplayer.h"
#include "app/SimReport.h"
#include "platform/log/Log.h"

namespace App {

namespace {
// A replay that went apart from its recording.
constexpr int kWentApartExit = 5;
}  // namespace

// These are defaulted here, not in the header, because destroying the unique_ptr members needs the
// complete RunRecorder and RunReplayer types.
SimTape::SimTape() = default;
SimTape::~SimTape() = default;
SimTape::SimTape(SimTape&&) noexcept = default;
SimTape& SimTape::operator=(SimTape&&) noexcept = default;

SimTape SimTape::Recording(const CommonOptions& options, const std::string& path, nlohmann::json command) {
    SimTape tape;
    tape.valid = true;
    tape.path = path;
    // Only the address is kept, so the options must outlive the tape's use of them.
    tape.options = &options;
    tape.recorder = std::make_unique<RunRecorder>(options, std::move(command));
    return tape;
}

SimTape SimTape::Replay(CommonOptions& options, const std::string& path, std::string& error) {
    SimTape tape;
    bool wrongVersion = false;
    tape.replayer = RunReplayer::Load(path, error, wrongVersion);
    // On a failed load the tape stays invalid and the caller's options are left unchanged.
    if (!tape.replayer)
        return tape;
    tape.replayer->ApplyTo(options);
    tape.valid = true;
    tape.path = path;
    tape.options = &options;
    return tape;
}

nlohmann::json SimTape::Command() const {
    return replayer ? replayer->Command() : nlohmann::json::object();
}

long long SimTape::RecordedFrames() const {
    return replayer ? replayer->Recorded().lastFrame : 0;
}

void SimTape::Attach(GameHost& host) {
    Platform::Engine* engine = &host.engine();
    // The hooks below capture this tape's address, and the recording one the engine's too. Once
    // attached, the tape must not be moved or destroyed while a hook can still run.
    if (recorder)
        host.SetStoreHook([this, engine](Platform::SaveStore& store) {
            std::string error;
            if (recorder->Start(*engine, store, path, 0, error))
                return true;
            Platform::Log::Error("--record {}: cannot write the recording there: {}", path, error);
            recordFailed = true;
            return false;
        });
    if (replayer) {
        replayer->WarnDifferences(*options, engine->Settings().contentDir);
        host.SetStoreHook([this](Platform::SaveStore& store) {
            if (replayer->RestoreSave(store))
                return true;
            Platform::Log::Error("--replay {}: the save store the run started from cannot be written", path);
            return false;
        });
    }
}

void SimTape::Before(Platform::Engine& engine) {
    if (recorder)
        recorder->BeforeStep(engine);
    if (replayer)
        replayer->Feed(engine);
}

void SimTape::After(Platform::Engine& engine) {
    if (recorder)
        recorder->AfterStep(engine);
    if (replayer)
        replayer->AfterStep(engine);
}

bool SimTape::Ended() const {
    return replayer && replayer->AtEnd();
}

int SimTape::Taps() const {
    return replayer ? replayer->Taps() : 0;
}

void SimTape::Detach() {
    // Only the recorder needs this: it was handed the engine at Start, while the replayer is
    // passed it anew at each step.
    if (recorder)
        recorder->Detach();
}

// A nonzero exitCode is never replaced: a replay that did not match turns 0 into 5 but leaves 2 as
// 2.
int SimTape::Finish(int exitCode) {
    if (recorder) {
        // Closing comes before the Failed check, so that an error met while closing can still
        // change the exit code.
        recorder->Finish();
        if (recorder->Failed() && exitCode == 0)
            return 1;
    }
    if (replayer) {
        SimReport::Print(replayer->ResultLine());
        if (!replayer->Matched() && exitCode == 0)
            return kWentApartExit;
    }
    return exitCode;
}

}  // namespace App
