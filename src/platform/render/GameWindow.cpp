#include "platform/render/GameWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/graphics/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/AudioOutput.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/InputRouter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {
// Joins a start-up thread on every way out of Open.
struct JoinOnExit {
    std::thread& thread;
    ~JoinOnExit() {
        if (thread.joinable())
            thread.join();
    }
};
}  // namespace

GameWindow::GameWindow(Engine& engine, const GameWindowSettings& settings)
    : engine(engine), settings(settings) {
    RenderWorld::SetWindowDraws(true);
}

const char* GameWindow::ShadowTechnique() const {
    return scene && scene->Shadows() == SceneRenderer::ShadowKind::Map ? "map" : "blobs";
}

GameWindow::~GameWindow() {
    // Sound and overlay go before the context and window they use.
    audio.reset();
    overlay.reset();
    ui.reset();
    scene.reset();
    window.reset();
    RenderWorld::SetWindowDraws(false);
}

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const GameWindowSettings& settings,
                                             std::string& error, const std::function<void()>& meanwhile) {
    std::unique_ptr<GameWindow> w(new GameWindow(engine, settings));
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    // Glyphs bake while the display and the GL context come up: both take a good part of the time
    // to the first frame, and baking needs no context.
    auto atlas = std::make_unique<UiAtlas>();
    double bakeMs = 0;
    // The pointer, not the owner: the owner moves on to the UI renderer while this may still bake.
    std::thread baker([baking = atlas.get(), &settings, &bakeMs, since] {
        const auto bakeStart = Clock::now();
        baking->Rasterize(settings.fontDirectory);
        bakeMs = since(bakeStart);
    });
    const JoinOnExit bakerDone{baker};
    w->window = Window::Open(settings.window, error);
    const double windowMs = since(start);
    if (!w->window)
        return nullptr;
    w->input = std::make_unique<InputRouter>();
    w->overlay = std::make_unique<DevOverlay>(*w->window, engine);
    if (settings.sound)
        w->audio = std::make_unique<AudioOutput>(engine);
    w->SyncScreenSize();

    // The renderers compile their shaders, and have the driver compile what their first frame
    // needs, on a thread of their own that borrows the GL context while `meanwhile` (the game's
    // start-up) runs here: in software rendering those compiles are the larger part of the wait
    // for the first frame. Only GL and the atlas are touched there, never the engine.
    std::string buildError;
    bool built = false, builtThere = false;
    double buildMs = 0;
    auto build = [&] {
        const auto buildStart = Clock::now();
        built = w->BuildRenderers(baker, std::move(atlas), buildError);
        buildMs = since(buildStart);
    };
    w->window->ReleaseCurrent();
    std::thread builder([&] {
        if (!w->window->MakeCurrent())
            return;  // built below, after `meanwhile`
        builtThere = true;
        build();
        w->window->ReleaseCurrent();
    });
    const JoinOnExit builderDone{builder};
    const auto meanwhileStart = Clock::now();
    if (meanwhile)
        meanwhile();
    const double meanwhileMs = since(meanwhileStart);
    builder.join();
    if (!w->window->MakeCurrent()) {
        error = "the GL context cannot be made current again";
        return nullptr;
    }
    if (!builtThere)
        build();
    if (!built) {
        error = buildError;
        return nullptr;
    }
    Log::Debug(
        "window: ready in {:.0f} ms (display and context {:.0f} ms, glyphs {:.0f} ms beside them; "
        "shaders and pipelines {:.0f} ms {} the game's start-up, {:.0f} ms)",
        since(start), windowMs, bakeMs, buildMs, builtThere ? "beside" : "after", meanwhileMs);
    return w;
}

bool GameWindow::BuildRenderers(std::thread& baker, std::unique_ptr<UiAtlas> atlas, std::string& error) {
    scene = std::make_unique<SceneRenderer>();
    const bool sceneBuilt = scene->Initialize(window->IsGles(), error);
    if (sceneBuilt)
        scene->Prepare(screenSize);
    if (baker.joinable())
        baker.join();
    if (!sceneBuilt)
        return false;
    ui = std::make_unique<UiRenderer>();
    if (!ui->Initialize(window->IsGles(), std::move(atlas), error))
        return false;
    // What the driver queued for the preparing draws runs now, on this thread's time.
    glFinish();
    return true;
}

void GameWindow::SyncScreenSize() {
    const glm::ivec2 size = window->DrawableSize();
    if (size == screenSize)
        return;
    screenSize = size;
    // The UI lays out for this size and the camera projects onto it, so bars and arrows placed from
    // world positions land where the player sees them.
    Screen::SetSize(size.x, size.y);
    engine.GetSystem<UiSystem>().SetScreenSize(glm::vec2(size));
}

bool GameWindow::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT)
            open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            input->ReleaseAll(engine);
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
            if (e.key.keysym.sym == SDLK_F1) {
                overlay->Toggle();
                continue;
            }
            if (e.key.keysym.sym == SDLK_F11) {
                window->SetFullscreen(!window->Fullscreen());
                continue;
            }
            if (keyHook && !overlay->CapturesKeyboard() && keyHook(SDL_GetKeyName(e.key.keysym.sym)))
                continue;
        }
        if (overlay->HandleEvent(e))
            continue;
        if (!inputEnabled)
            continue;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window->Handle(), &ww, &wh);
        SyncScreenSize();
        input->HandleEvent(e, engine, {ww, wh}, screenSize);
    }
    SyncScreenSize();
    if (inputEnabled)
        input->UpdateKeys(engine, !overlay->CapturesKeyboard());
    return open;
}

void GameWindow::Render() {
    const auto start = std::chrono::steady_clock::now();
    CameraView view = scene->CurrentView(engine, screenSize);
    if (const Camera* camera = Camera::Main(); camera != nullptr && &camera->engine() == &engine)
        view.position += camera->ViewOffset();
    scene->Draw(engine, view, screenSize);
    ui->DrawWorldCanvases(engine, view.ViewProjection());
    ui->DrawScreenCanvases(engine, screenSize);
    if (audio)
        audio->Update();

    const auto& stats = scene->LastStats();
    figures.renderers = stats.renderers;
    figures.particles = stats.particles;
    figures.drawCalls = stats.drawCalls;
    figures.uiTriangles = ui->TakeTriangleCount();
    figures.voices = audio && audio->IsOpen() ? audio->VoiceCount() : 0;
    figures.renderMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    overlay->Draw(figures);
}

bool GameWindow::SaveScreenshot(const std::string& path) {
    return FrameCapture::SavePng(path, screenSize);
}

void GameWindow::Present() {
    window->Swap();
    if (!presented) {
        presented = true;
        if (audio)
            audio->Open();
    }
}

void GameWindow::ReportTimes(float frameMs, float stepMs) {
    figures.frameMs = frameMs;
    figures.stepMs = stepMs;
}

}  // namespace Platform
