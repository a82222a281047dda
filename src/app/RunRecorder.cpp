/*
 * Captures a live run as a recording. Start builds the header and hooks this object into the UI,
 * Record stamps each input with the count of finished steps, and BeforeStep and AfterStep bracket
 * an engine step so that `between` separates outside input from the game's own. The file writer
 * and the ring are both optional and receive the same header, inputs and checkpoints. Detach has
 * to run while the engine still lives, because it reaches the UI through the stored pointer.
 */
#include "app/RunRecorder.h"

#include <fmt/format.h>
#include <cmath>

#include "app/BuildInfo.h"
#include "app/Commands.h"
#include "app/RecordedSave.h"
#include "app/ReplayCheckpoint.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/record/ContentHash.h"
#include "platform/record/RecordingRing.h"
#include "platform/record/RecordingWriter.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiSystem.h"

namespace App {

namespace {
constexpr float kFixedFrame = 1.0f / 60.0f;
}  // namespace

Platform::RecordingHeader MakeRecordingHeader(const CommonOptions& options, Platform::Engine& engine,
                                              const Platform::SaveStore& store,
                                              const nlohmann::json& command) {
    Platform::RecordingHeader header;
    header.checkpointParts = ReplayCheckpoint::Parts();
    nlohmann::json& info = header.info;
    info["game"] = {{"version", BuildInfo::Version()}, {"commit", BuildInfo::Commit()}};
    info["seed"] = options.seed;
    // Padded to 16 hex digits because the replayer compares hashes as text; both sides must keep
    // the same format.
    info["content_hash"] = fmt::format("{:016x}", Platform::ContentHash(engine.Settings().contentDir));
    const std::string& url = options.deployment.levelTableUrl;
    info["settings"] = {{"ads", options.adsMode},
                        {"table_source", url.empty() ? "content" : "server"},
                        {"table", url.empty() ? "the content's level table" : url}};
    info["command"] = command;
    info["save"] = RecordedSave::Capture(store);
    return header;
}

// `options` is held by reference and read again in Start, so the caller's object must live at
// least that long.
RunRecorder::RunRecorder(const CommonOptions& options, nlohmann::json command)
    : options(options), command(std::move(command)) {}

RunRecorder::~RunRecorder() {
    Finish();
    Detach();
}

void RunRecorder::Detach() {
    // The UI is released only if it still reports to this object; a recorder set since then stays
    // in place.
    if (engine != nullptr)
        if (auto* ui = engine->FindSystem<Platform::UiSystem>(); ui != nullptr && ui->Recorder() == this)
            ui->SetRecorder(nullptr);
    engine = nullptr;
}

bool RunRecorder::Start(Platform::Engine& e, const Platform::SaveStore& store, const std::string& path,
                        double ringSeconds, std::string& error) {
    const Platform::RecordingHeader header = MakeRecordingHeader(options, e, store, command);
    if (!path.empty()) {
        // A failed open returns before `engine` is set or the UI hooked, so Detach then has
        // nothing to undo.
        writer = Platform::RecordingWriter::Open(path, header, error);
        if (!writer)
            return false;
    }
    if (ringSeconds > 0) {
        ring = std::make_unique<Platform::RecordingRing>(ringSeconds);
        ring->SetHeader(header);
    }
    engine = &e;
    auto& ui = e.GetSystem<Platform::UiSystem>();
    ui.SetRecorder(this);
    // The screen's size is part of how the pointers land: the first frame's is in the recording too.
    Record(Platform::InputEvent{Platform::InputKind::ScreenSize, 0, ui.ScreenSize()});
    return true;
}

void RunRecorder::Record(const Platform::InputEvent& given) {
    // This comes before the caches below are touched: a value given during a step must not pass
    // for one already recorded.
    if (!between)
        return;
    // The window sends the keys and the screen's size every frame: only changes are worth a record.
    if (given.kind == Platform::InputKind::KeyAxes) {
        if (given.position == keys)
            return;
        keys = given.position;
    } else if (given.kind == Platform::InputKind::ScreenSize) {
        // `screenKnown` lets the first size through even if it equals the initial zero.
        if (screenKnown && given.position == screen)
            return;
        screen = given.position;
        screenKnown = true;
    }
    Platform::InputEvent input = given;
    // Input before the first step gets 0, and input after step 60 gets 60, which the replayer
    // feeds before step 61.
    input.frame = frames;
    if (writer)
        writer->AddInput(input);
    if (ring)
        ring->AddInput(input);
}

void RunRecorder::BeforeStep(Platform::Engine& e, float frameSeconds) {
    if (frameSeconds >= 0) {
        // Whole microseconds, and a frame within a millisecond of 1/60 s counts as exactly that: a
        // display's pacing jitter is noise, and the common frame then costs no record at all.
        float seconds = static_cast<float>(std::round(static_cast<double>(frameSeconds) * 1e6) / 1e6);
        // For example, 0.017 s is 0.00033 off and becomes 1/60 with no record, while 0.020 s is
        // 0.0033 off and is recorded.
        if (std::abs(seconds - kFixedFrame) < 0.001f)
            seconds = kFixedFrame;
        if (seconds != kFixedFrame)
            Record(Platform::InputEvent{Platform::InputKind::FrameSeconds, 0, glm::vec2(seconds, 0.0f)});
        e.SetNextFrameSeconds(seconds);
    }
    // Cleared last, since the frame time above goes through Record, which drops everything once
    // this is false.
    between = false;
}

void RunRecorder::AfterStep(Platform::Engine& e) {
    between = true;
    ++frames;
    if (frames % kCheckpointFrames == 0) {
        const Platform::Checkpoint checkpoint = ReplayCheckpoint::Take(e, frames);
        if (writer)
            writer->AddCheckpoint(checkpoint);
        if (ring)
            ring->AddCheckpoint(checkpoint);
    }
    if (writer)
        writer->EndFrame();
    if (ring)
        ring->EndFrame(frames, e.time().unscaledDeltaTime);
}

void RunRecorder::Finish() {
    if (writer)
        writer->Finish(frames);
}

bool RunRecorder::Failed() const {
    // A run recorded only to the ring has no writer and so reports no failure.
    return writer && writer->Failed();
}

}  // namespace App
