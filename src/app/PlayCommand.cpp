// `gunarena play`: the game in a window. Mouse or touch drags the floating joystick and presses
// buttons, WASD and the arrow keys steer as a desktop extra, F1 shows the developer overlay, F11
// switches fullscreen; closing the window ends the game.
//
// For tests and benchmarks: `--frames N` stops after N frames, `--screenshot FILE.png` writes the
// last of them (each frame is then exactly 1/60 s of game time, so the picture does not depend on
// the machine's speed), `--stats` prints the frame timings as one JSON line, `--no-vsync` runs
// unpaced, `--trace FILE` writes what the player saw, heard and felt as JSON lines, `--crowd` shows
// the fixed scene bench/window_bench.sh measures (app/CrowdScene.h) instead of the game, and
// `--lineup` the six enemy kinds side by side (their look is compared in tests/window).
//
// Recording (app/PlayRecording.h): the last ten minutes are kept and written by F9 or a crash;
// `--record FILE` writes the whole session; `--replay FILE` shows a recording (app/PlayReplay.h).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Arguments.h"
#include "app/Commands.h"
#include "app/CrowdScene.h"
#include "app/GameHost.h"
#include "app/Output.h"
#include "app/PlayRecording.h"
#include "app/PlayReplay.h"
#include "app/bot/Bot.h"
#include "app/bot/BotSkill.h"
#include "flow/GamePlayManager.h"
#include "platform/log/Log.h"

#if GUNARENA_HAS_WINDOW
#include "platform/render/GameWindow.h"
#endif

namespace App {

namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program starts up, before main(): the time to the first frame counts from here.
const Clock::time_point processStart = Clock::now();

struct PlayOptions {
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string screenshot;
    int frames = 0;  // 0: until the window is closed
    bool bot = false;
    bool noVsync = false;
    bool stats = false;
    bool mute = false;
    std::string record;   // --record FILE
    std::string replay;   // --replay FILE
    bool crowd = false;   // --crowd: the fixed benchmark scene instead of the game
    bool lineup = false;  // --lineup: one of each enemy kind in a row instead of the game
};

double MillisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

#if GUNARENA_HAS_WINDOW

// Called once per frame before the engine steps, with the engine about to run that frame.
using FrameHook = std::function<void(Platform::Engine&)>;

// The bot that plays in the window: the same bot as `gunarena sim --levels` plays the headless game
// with, using the same joystick and buttons a person would.
FrameHook MakeBot(Platform::Engine& engine, std::uint64_t seed) {
    auto bot = std::make_shared<Bot::Bot>(engine, Bot::BotSkill{}, seed);
    return [bot](Platform::Engine&) { bot->Think(); };
}

// What the developer overlay shows beyond the engine's own figures.
void AddOverlayInfo(Platform::DevOverlay& overlay) {
    overlay.AddInfo("level", [] {
        const GamePlayManager* manager = GamePlayManager::Instance();
        return manager != nullptr ? std::to_string(manager->GetCurrLevel()) : std::string("-");
    });
    // The level generator's current table row joins here once it exposes one.
}

int Play(const CommonOptions& common, const PlayOptions& options) {
    // A screenshot run steps a fixed 1/60 s per frame so the same frame count shows the same moment.
    const bool fixedClock = !options.screenshot.empty();
    GameHost host(common, !fixedClock);
    Platform::Engine& engine = host.engine();
    // After the host, so that it lets go of the engine first.
    PlayRecording recording(common, options.record);
    recording.Attach(host);

    Platform::GameWindowSettings settings;
    settings.window.width = options.width;
    settings.window.height = options.height;
    settings.window.fullscreen = options.fullscreen;
    settings.window.vsync = !options.noVsync;
    settings.sound = !options.mute;
    std::string error;
    // The game boots while the window's renderers get ready on another thread.
    bool booted = false;
    double bootedMs = 0;
    std::unique_ptr<Platform::GameWindow> window = Platform::GameWindow::Open(engine, settings, error, [&] {
        if (options.crowd || options.lineup)
            booted = host.Boot(false) &&
                     (options.lineup ? CrowdScene::BuildLineup(engine) : CrowdScene::Build(engine));
        else
            booted = host.Boot();
        bootedMs = MillisecondsSince(processStart);
    });
    if (!window) {
        std::fprintf(stderr, "gunarena play: %s\n", error.c_str());
        return 3;
    }
    if (!booted)
        return host.BootExitCode();
    const double windowReadyMs = MillisecondsSince(processStart);
    AddOverlayInfo(window->Overlay());
    window->Overlay().AddInfo("frame", [&recording] { return std::to_string(recording.Frames()); });
    window->SetKeyHook([&](const std::string& key) {
        if (key != "F9")
            return false;
        std::string error;
        const std::string written = recording.WriteRing(error);
        if (written.empty()) {
            Platform::Log::Error("F9: the last minutes could not be written: {}", error);
            window->Overlay().ShowNotice("The recording could not be written: " + error);
        } else {
            Platform::Log::Info("F9: the last minutes were written to {}", written);
            window->Overlay().ShowNotice("Recording written to " + written);
        }
        return true;
    });
    const FrameHook bot = options.bot ? MakeBot(engine, common.seed) : FrameHook{};

    // The window paces itself to the game's target frame rate when vsync is wanted: a display that
    // really syncs makes the wait zero, one that does not (a virtual X server) still gets 60 fps.
    const bool paced = !options.noVsync;
    std::vector<double> frameMs, stepMs, renderMs;
    double firstFrameMs = 0;
    Clock::time_point deadline = Clock::now();
    Clock::time_point lastFrameStart = Clock::now();
    int frame = 0;
    for (;; ++frame) {
        const auto frameStart = Clock::now();
        if (!window->PumpEvents())
            break;
        if (bot)
            bot(engine);
        // The frame's real time is measured here, not by the engine, so that the recording holds it.
        const float frameSeconds =
            fixedClock ? -1.0f : std::chrono::duration<float>(frameStart - lastFrameStart).count();
        lastFrameStart = frameStart;
        recording.BeforeStep(engine, frameSeconds);
        engine.Step();
        recording.AfterStep(engine);
        const double step = MillisecondsSince(frameStart);
        const auto renderStart = Clock::now();
        window->Render();
        const bool last = options.frames > 0 && frame + 1 >= options.frames;
        if (last && !options.screenshot.empty() && !window->SaveScreenshot(options.screenshot))
            return 1;
        window->Present();
        renderMs.push_back(MillisecondsSince(renderStart));
        stepMs.push_back(step);
        if (frame == 0) {
            firstFrameMs = MillisecondsSince(processStart);
            Platform::Log::Debug(
                "play: game booted at {:.0f} ms, window ready at {:.0f} ms, first frame shown at {:.0f} ms "
                "(its step {:.0f} ms, drawing {:.0f} ms)",
                bootedMs, windowReadyMs, firstFrameMs, step, renderMs.back());
        }
        if (paced) {
            const int rate = engine.time().targetFrameRate;
            if (rate > 0) {
                deadline += std::chrono::microseconds(1000000 / rate);
                const auto now = Clock::now();
                if (deadline < now)
                    deadline = now;  // late: start afresh rather than rush to catch up
                std::this_thread::sleep_until(deadline);
            }
        }
        frameMs.push_back(MillisecondsSince(frameStart));
        window->ReportTimes(static_cast<float>(frameMs.back()), static_cast<float>(step));
        if (last) {
            ++frame;
            break;
        }
    }

    if (options.stats) {
        // The first frame builds caches and warms the driver; it is reported on its own.
        auto mean = [](const std::vector<double>& v) {
            if (v.size() < 2)
                return v.empty() ? 0.0 : v.front();
            double sum = 0;
            for (std::size_t i = 1; i < v.size(); ++i)
                sum += v[i];
            return sum / static_cast<double>(v.size() - 1);
        };
        std::vector<double> sorted(frameMs.begin() + (frameMs.size() > 1 ? 1 : 0), frameMs.end());
        std::sort(sorted.begin(), sorted.end());
        const double p95 =
            sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        nlohmann::ordered_json out;
        out["frames"] = frame;
        out["mean_frame_ms"] = mean(frameMs);
        out["p95_frame_ms"] = p95;
        out["mean_step_ms"] = mean(stepMs);
        out["mean_render_ms"] = mean(renderMs);
        out["fps"] = mean(frameMs) > 0 ? 1000.0 / mean(frameMs) : 0.0;
        out["first_frame_ms"] = firstFrameMs;
        out["renderer"] = window->GetWindow().Description();
        out["shadows"] = window->ShadowTechnique();
        Output::Print("{}\n", out.dump());
    }
    return host.TraceFailed() ? 1 : 0;
}

#endif

}  // namespace

void AddPlayCommand(CLI::App& app, CommonOptions& common, CommandRun& run) {
    auto* play = app.add_subcommand("play", "play the game in a window");
    auto options = std::make_shared<PlayOptions>();
    play->add_flag("--fullscreen", options->fullscreen, "fill the screen (F11 switches while playing)");
    play->add_option("--width", options->width, "window width in pixels")
        ->capture_default_str()
        ->check(CLI::Range(64, 16384));
    play->add_option("--height", options->height, "window height in pixels")
        ->capture_default_str()
        ->check(CLI::Range(64, 16384));
    play->add_option("--screenshot", options->screenshot,
                     "write the last frame to this PNG file (needs --frames)");
    play->add_option("--frames", options->frames,
                     "stop after this many frames (0: when the window is closed)")
        ->capture_default_str()
        ->check(Arguments::WholeNumberFrom(0, "NONNEGATIVE"));
    play->add_flag("--bot", options->bot, "let the built-in bot play");
    play->add_flag("--no-vsync", options->noVsync, "do not wait for the display: run as fast as possible");
    play->add_flag("--stats", options->stats, "print frame timings as JSON at the end");
    play->add_flag("--mute", options->mute, "do not open the sound device");
    CLI::Option* record = play->add_option("--record", options->record,
                                           "write the whole session's input to this file, to replay it")
                              ->type_name("FILE");
    play->add_option(
            "--replay", options->replay,
            "show a recording at its own speed: Space pauses, Right steps, Up/Down change the speed, "
            "Left/PageUp/PageDown/Home/End seek")
        ->type_name("FILE")
        ->excludes(record);
    play->add_flag("--crowd", options->crowd,
                   "show a fixed crowd of every kind of character among shots, for measuring the window")
        ->excludes("--bot")
        ->excludes("--replay");
    play->add_flag(
            "--lineup", options->lineup,
            "show one of each enemy kind in a row on a bare floor, standing still, to compare their looks")
        ->excludes("--bot")
        ->excludes("--replay")
        ->excludes("--crowd");
    AddServiceOptions(*play, common);
    play->callback([&run, &common, options] {
        run = [&common, options]() -> int {
            if (!options->screenshot.empty() && options->frames == 0) {
                std::fprintf(stderr, "gunarena play: --screenshot needs --frames N (which frame to keep)\n");
                return 2;
            }
#if GUNARENA_HAS_WINDOW
            if (!options->replay.empty()) {
                Platform::GameWindowSettings settings;
                settings.window.width = options->width;
                settings.window.height = options->height;
                settings.window.fullscreen = options->fullscreen;
                settings.window.vsync = !options->noVsync;
                settings.sound = !options->mute;
                return PlayReplay(common, settings, options->replay);
            }
            return Play(common, *options);
#else
            (void)common;
            std::fprintf(stderr, "gunarena play: this build has no window (SDL2/OpenGL ES were not found)\n");
            return 3;
#endif
        };
    });
}

}  // namespace App
