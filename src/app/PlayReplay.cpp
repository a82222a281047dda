/*
 * Plays a recording in a window through two nested loops. The outer one builds a session: it loads
 * the file, applies its options, boots a host from the recorded save and opens the window. The
 * inner one handles events, advances by a chunk of a seek or by one frame, then draws and sleeps.
 * Keys only change the Controls, which live outside both loops, so pause, speed and a pending seek
 * carry over into the session that a backward seek starts.
 */
#include "app/PlayReplay.h"

#if GUNARENA_HAS_WINDOW

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/Commands.h"
#include "app/GameHost.h"
#include "app/RunReplayer.h"
#include "flow/GamePlayManager.h"
#include "platform/log/Log.h"
#include "platform/net/HttpService.h"
#include "platform/render/GameWindow.h"

namespace App {

namespace {

using Clock = std::chrono::steady_clock;

// Frames run between two looks at the window while going forward to a frame asked for.
constexpr int kSeekChunk = 600;

// Written by the key hook, acted on by the frame loop. A pending `seekTo` goes before `paused` and
// `step`; `step` is used up by the next frame run, so pressing it while unpaused adds nothing.
struct Controls {
    bool paused = false;
    bool step = false;
    double speed = 1;
    long long seekTo = -1;  // a frame asked for; -1 none
};

// The first screen size the recording gives: the window opens at it, so that the pointers land the
// same and the picture fits.
void SizeFromRecording(const Platform::Recording& recording, Platform::GameWindowSettings& settings) {
    for (const auto& input : recording.inputs)
        if (input.kind == Platform::InputKind::ScreenSize) {
            // These are the limits --width and --height accept. Only the first size counts even
            // when it is outside them: 800 by 50 leaves the settings as given and the search still
            // ends.
            if (input.position.x >= 64 && input.position.y >= 64 && input.position.x <= 16384 &&
                input.position.y <= 16384) {
                settings.window.width = static_cast<int>(input.position.x);
                settings.window.height = static_cast<int>(input.position.y);
            }
            return;
        }
}

void StepReplay(Platform::Engine& engine, RunReplayer& replayer) {
    // Feed comes before the step so that the step sees the recorded input; AfterStep comes last
    // because it looks at the state the step left.
    replayer.Feed(engine);
    // As the sim does: no frame passes while a server reply is on its way.
    if (auto* http = engine.FindSystem<Platform::HttpService>())
        http->WaitForReplies();
    engine.Step();
    replayer.AfterStep(engine);
}

}  // namespace

int PlayReplay(CommonOptions& common, const Platform::GameWindowSettings& given, const std::string& path) {
    // A copy, because the recorded screen size may replace the given one; it lasts across
    // sessions, so a reopened window keeps that size.
    Platform::GameWindowSettings settings = given;
    Controls controls;
    bool warned = false;
    for (;;) {
        // Every session starts the game afresh: going back in a replay is replaying from the start.
        std::string error;
        bool wrongVersion = false;
        std::unique_ptr<RunReplayer> replayer = RunReplayer::Load(path, error, wrongVersion);
        if (!replayer) {
            std::fprintf(stderr, "gunarena play: --replay %s\n", error.c_str());
            return 2;
        }
        // Has to come before the host, which is constructed from `common`.
        replayer->ApplyTo(common);
        // `warned` is still false only in the first session, so the size is taken and the
        // differences are logged once, not again after each backward seek.
        if (!warned)
            SizeFromRecording(replayer->Recorded(), settings);
        GameHost host(common, false);
        Platform::Engine& engine = host.engine();
        host.SetStoreHook([&](Platform::SaveStore& store) { return replayer->RestoreSave(store); });
        bool booted = false;
        // Declared after the replayer and the host and so destroyed before them: the window's
        // callbacks refer to the replayer, and the window was opened on the host's engine.
        std::unique_ptr<Platform::GameWindow> window =
            Platform::GameWindow::Open(engine, settings, error, [&] { booted = host.Boot(); });
        if (!window) {
            std::fprintf(stderr, "gunarena play: %s\n", error.c_str());
            return 3;
        }
        // The window can open although the game did not boot, so this needs its own check.
        if (!booted)
            return host.BootExitCode();
        if (!warned) {
            replayer->WarnDifferences(common, engine.Settings().contentDir);
            warned = true;
        }
        // Live input on top of the recorded input would make the run differ from the recording.
        window->SetInputEnabled(false);
        const long long last = replayer->Recorded().lastFrame;
        Platform::DevOverlay& overlay = window->Overlay();
        overlay.AddInfo("frame", [&] {
            return fmt::format("{} of {}{}", replayer->Frames(), last, controls.paused ? " (paused)" : "");
        });
        overlay.AddInfo("speed", [&] { return fmt::format("x{}", controls.speed); });
        overlay.AddInfo("replay", [&] {
            return replayer->Matched() ? std::string("as recorded")
                                       : fmt::format("went apart at frame {}: {}", replayer->DivergedAt(),
                                                     replayer->Differed());
        });
        overlay.AddInfo("level", [] {
            const GamePlayManager* manager = GamePlayManager::Instance();
            return manager != nullptr ? std::to_string(manager->GetCurrLevel()) : std::string("-");
        });
        window->SetKeyHook([&](const std::string& key) {
            const long long now = replayer->Frames();
            // Seeks count in frames and stay within the recording: at frame 45, Left asks for
            // max(0, -15) = 0. Speed is held the same way: Up at x8 gives min(8, 16) = 8.
            if (key == "Space")
                controls.paused = !controls.paused;
            else if (key == "Right" || key == ".")
                controls.step = true;
            else if (key == "Up" || key == "]")
                controls.speed = std::min(8.0, controls.speed * 2);
            else if (key == "Down" || key == "[")
                controls.speed = std::max(0.25, controls.speed / 2);
            else if (key == "Left")
                controls.seekTo = std::max(0LL, now - 60);
            else if (key == "PageUp")
                controls.seekTo = std::max(0LL, now - 600);
            else if (key == "PageDown")
                controls.seekTo = std::min(last, now + 600);
            else if (key == "Home")
                controls.seekTo = 0;
            else if (key == "End")
                controls.seekTo = last;
            else
                return false;
            return true;
        });

        // Taken after the boot, so that loading time does not count as lateness.
        Clock::time_point deadline = Clock::now();
        bool restart = false;
        while (!restart) {
            if (!window->PumpEvents())
                return host.TraceFailed() ? 1 : 0;
            // Strictly less: a target equal to the current frame needs no new session and is
            // cleared below. At frame 300, Left asks for 240, and the new session finds `seekTo`
            // still set and runs forward to it.
            if (controls.seekTo >= 0 && controls.seekTo < replayer->Frames()) {
                restart = true;  // back: the game is made again and run to the frame asked for
                break;
            }
            if (controls.seekTo >= 0) {
                // These steps are neither drawn nor paced one by one. A seek over 1500 frames
                // takes three passes of 600, 600 and 300, with events handled between them.
                for (int i = 0; i < kSeekChunk && replayer->Frames() < controls.seekTo && !replayer->AtEnd();
                     ++i)
                    StepReplay(engine, *replayer);
                // The AtEnd test also ends a seek whose target lies beyond what the replayer can
                // run; without it `seekTo` would stay set and block normal play.
                if (replayer->Frames() >= controls.seekTo || replayer->AtEnd()) {
                    controls.seekTo = -1;
                    deadline = Clock::now();
                }
            } else if ((!controls.paused || controls.step) && !replayer->AtEnd()) {
                controls.step = false;
                // The step must come before the deadline moves, since it sets the delta time used
                // there: a frame of 0.02 s at x2 moves the deadline by 0.01 s.
                StepReplay(engine, *replayer);
                // Real speed: the frame lasted on screen what it lasted when it was recorded.
                deadline += std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(engine.time().unscaledDeltaTime / controls.speed));
                const auto now = Clock::now();
                // When late, the lost time is dropped; otherwise the following frames would run
                // without a wait until they had caught up.
                if (deadline < now)
                    deadline = now;
            } else {
                // Paused or at the end, the picture is still redrawn about every 16 ms, so keys
                // and closing the window keep working without a busy loop.
                deadline = Clock::now() + std::chrono::milliseconds(16);
            }
            window->Render();
            window->Present();
            std::this_thread::sleep_until(deadline);
        }
    }
}

}  // namespace App

#endif
