/*
 * Drives a live engine from a loaded recording and checks that it reaches the same states. The
 * saved store and options are applied before the game starts; after that each step is wrapped by
 * Feed, which delivers the input due, and AfterStep, which compares checkpoints. Both work from
 * `frames`, the count of finished steps, and from cursors that only move forward, so the
 * recording's lists must be in frame order. The first difference is kept and decides the result,
 * while the replay itself can run on.
 */
#include "app/RunReplayer.h"

#include <fmt/format.h>
#include <algorithm>

#include "app/BuildInfo.h"
#include "app/Commands.h"
#include "app/RecordedSave.h"
#include "app/ReplayCheckpoint.h"
#include "platform/core/Engine.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/log/Log.h"
#include "platform/record/ContentHash.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace App {

namespace {
// How often the joysticks that hear the keys are looked for again (the window's own cadence).
constexpr long long kJoystickSearchFrames = 30;

// A missing key or a value of another type gives an empty string, so an odd header compares as
// different instead of throwing.
std::string Text(const nlohmann::json& info, const char* key) {
    const auto it = info.find(key);
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::unique_ptr<RunReplayer> RunReplayer::Load(const std::string& path, std::string& error,
                                               bool& wrongVersion) {
    Platform::Recording::ReadResult read = Platform::Recording::Read(path);
    // Set before the check, so the caller gets an answer on success as well as on failure.
    wrongVersion = read.wrongVersion;
    if (!read.ok) {
        error = read.error;
        return nullptr;
    }
    if (!read.recording.complete)
        Platform::Log::Warning(
            "replay {}: the recording has no end mark (its run crashed, or the file was cut short); it is "
            "replayed up to its last whole frame, {}",
            path, read.recording.lastFrame);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<RunReplayer>(new RunReplayer(std::move(read.recording)));
}

nlohmann::json RunReplayer::Command() const {
    const auto it = recording.header.info.find("command");
    return it != recording.header.info.end() && it->is_object() ? *it : nlohmann::json::object();
}

void RunReplayer::ApplyTo(CommonOptions& options) const {
    const nlohmann::json& info = recording.header.info;
    // A seed that is absent or not an unsigned number leaves the one in `options` as it was, and
    // so does an empty ads mode below.
    if (const auto seed = info.find("seed"); seed != info.end() && seed->is_number_unsigned())
        options.seed = seed->get<std::uint64_t>();
    const nlohmann::json settings = info.value("settings", nlohmann::json::object());
    if (const std::string ads = Text(settings, "ads"); !ads.empty())
        options.adsMode = ads;
}

void RunReplayer::WarnDifferences(const CommonOptions& options, const std::string& contentDir) const {
    const nlohmann::json& info = recording.header.info;
    const nlohmann::json settings = info.value("settings", nlohmann::json::object());

    const nlohmann::json game = info.value("game", nlohmann::json::object());
    const std::string version = Text(game, "version");
    const std::string commit = Text(game, "commit");
    if (version != BuildInfo::Version() || commit != BuildInfo::Commit())
        Platform::Log::Warning(
            "replay: the recording was made by gunarena {} (commit {}), this is {} (commit {}); it may go "
            "apart, and the replay will say where",
            version, commit, BuildInfo::Version(), BuildInfo::Commit());
    const std::string hash = fmt::format("{:016x}", Platform::ContentHash(contentDir));
    if (Text(info, "content_hash") != hash)
        Platform::Log::Warning(
            "replay: the recording was made with other content (hash {}, this content {} in {}); it may go "
            "apart, and the replay will say where",
            Text(info, "content_hash"), hash, contentDir);
    const bool server = Text(settings, "table_source") == "server";
    // Warns when one run used a server table and the other did not, or when both did but from
    // different URLs. Two runs on the content's own table are not compared here; the content hash
    // above covers that content.
    if (server != !options.deployment.levelTableUrl.empty() ||
        (server && Text(settings, "table") != options.deployment.levelTableUrl))
        Platform::Log::Warning("replay: the recording's level table came from {}; this run's comes from {}",
                               Text(settings, "table"),
                               options.deployment.levelTableUrl.empty() ? std::string("the content")
                                                                        : options.deployment.levelTableUrl);
    if (const auto first = info.find("first_frame"); first != info.end() && first->is_number_integer())
        Platform::Log::Warning(
            "replay: the recording holds the last minutes of a longer run, from its frame {}; the game "
            "before "
            "that is not in it, so the replay starts afresh and shows where it goes apart",
            first->get<long long>());
}

bool RunReplayer::RestoreSave(Platform::SaveStore& store) const {
    const auto it = recording.header.info.find("save");
    return RecordedSave::Restore(store, it != recording.header.info.end() ? *it : nlohmann::json::array());
}

void RunReplayer::Feed(Platform::Engine& engine) {
    auto& ui = engine.GetSystem<Platform::UiSystem>();
    // With <= rather than ==, an input whose frame has already passed is still delivered and
    // cannot hold up those behind it. An input stamped 60 goes in when 60 steps are done, just
    // before step 61.
    while (nextInput < recording.inputs.size() && recording.inputs[nextInput].frame <= frames) {
        const Platform::InputEvent& input = recording.inputs[nextInput++];
        switch (input.kind) {
            case Platform::InputKind::PointerDown:
                ui.PointerDown(input.position, input.pointerId);
                break;
            case Platform::InputKind::PointerMove:
                ui.PointerMove(input.position, input.pointerId);
                break;
            case Platform::InputKind::PointerUp:
                ui.PointerUp(input.position, input.pointerId);
                break;
            case Platform::InputKind::Tap: {
                bool clicked = false;
                // The subscription lasts for this one tap: the handler writes to a local by
                // reference, so it must be gone before the block ends. Only clicks raised before
                // Tap returns are counted, and a tap counts once at most.
                const Platform::SubscriptionId id =
                    ui.OnButtonClick.Subscribe([&clicked](Platform::Button&) { clicked = true; });
                ui.Tap(input.position, input.pointerId);
                ui.OnButtonClick.Unsubscribe(id);
                if (clicked)
                    ++taps;
                break;
            }
            case Platform::InputKind::KeyAxes:
                keys = input.position;
                // Marks a change even when the new value is zero, so that ApplyKeys passes the
                // release on.
                keysChanged = true;
                break;
            case Platform::InputKind::ScreenSize:
                ui.SetScreenSize(input.position);
                break;
            case Platform::InputKind::FrameSeconds:
                engine.SetNextFrameSeconds(input.position.x);
                break;
        }
    }
    // Called after the loop, and on frames without input too, because the recorder stores only
    // changes of the keys. If one frame holds several changes, the joysticks hear just the last.
    ApplyKeys(engine);
}

void RunReplayer::ApplyKeys(Platform::Engine& engine) {
    // As the window does: every frame while a key is down, so a joystick made since hears it too.
    if (keys == glm::vec2(0.0f) && !keysChanged)
        return;
    // Keys set to (1, 0) at frame 10 and (0, 0) at frame 25 are sent on frames 10 to 24, then zero
    // is sent once on frame 25, and from frame 26 the check above returns early.
    keysChanged = false;
    const bool lost = std::any_of(joysticks.begin(), joysticks.end(), [](const auto& j) { return !j; });
    // An emptied reference forces a new search at once. An empty list does not count as lost, so
    // with no joystick found the next search waits 30 frames. The initial `joysticksFoundAt` of
    // -1000 makes the very first call search.
    if (lost || frames - joysticksFoundAt >= kJoystickSearchFrames) {
        joysticksFoundAt = frames;
        joysticks.clear();
        for (Platform::FloatingJoystick* j : engine.FindObjectsOfType<Platform::FloatingJoystick>())
            joysticks.emplace_back(j);
    }
    for (const auto& ref : joysticks)
        if (Platform::FloatingJoystick* j = ref.Get())
            j->SetKeyAxes(keys.x, keys.y);
}

void RunReplayer::AfterStep(Platform::Engine& engine) {
    // Counted before the comparison, as the recorder does, so checkpoint 60 is compared after the
    // 60th step on both sides.
    ++frames;
    while (nextCheckpoint < recording.checkpoints.size() &&
           recording.checkpoints[nextCheckpoint].frame < frames)
        ++nextCheckpoint;  // frames this replay never stopped at (none, unless the file is odd)
    if (nextCheckpoint >= recording.checkpoints.size() ||
        recording.checkpoints[nextCheckpoint].frame != frames)
        return;
    const Platform::Checkpoint& recorded = recording.checkpoints[nextCheckpoint++];
    // Counts checkpoints reached, including those after the first difference, which are passed
    // over without being compared.
    ++checked;
    if (divergedAt >= 0)
        return;
    const Platform::Checkpoint now = ReplayCheckpoint::Take(engine, frames);
    // The part names come from the recording's header, not from this build's Parts(), so the
    // recorded values keep the names they were saved under.
    std::string differences = ReplayCheckpoint::Differences(recording.header.checkpointParts, recorded, now);
    if (differences.empty())
        return;
    // Any value from 0 up makes Matched() false for the rest of the replay, and the early return
    // above keeps this first frame from being overwritten.
    divergedAt = frames;
    differed = std::move(differences);
    Platform::Log::Warning("replay: went apart at frame {}: {}", divergedAt, differed);
}

// The ordered JSON type keeps the keys in the order they are added, so "result" comes first.
// "frames" below "recorded_frames" means the replay was stopped before the recording's end, in
// which case a match covers only the checkpoints reached.
nlohmann::ordered_json RunReplayer::ResultLine() const {
    nlohmann::ordered_json line;
    line["result"] = Matched() ? "replay matched" : "replay went apart";
    if (!Matched()) {
        line["frame"] = divergedAt;
        line["differed"] = differed;
    }
    line["frames"] = frames;
    line["recorded_frames"] = recording.lastFrame;
    line["checkpoints"] = checked;
    if (!recording.complete)
        line["truncated"] = true;
    return line;
}

}  // namespace App
