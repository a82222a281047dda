#pragma once
// Everything the player sees, hears and touches, around one engine: the window, the scene and UI
// renderers, input, sound and the developer overlay. The app drives it once per frame:
//
//   PumpEvents()  input to the game (false once the player closed the window)
//   engine.Step()
//   Render()      scene, world-space UI, screen UI, overlay
//   SaveScreenshot(path)  optional, before Present
//   Present()     shows the frame
//
// Keys: F1 the developer overlay, F11 fullscreen; WASD and arrows steer.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/render/DevOverlay.h"
#include "platform/render/Window.h"

namespace Platform {

class AudioOutput;
class Engine;
class InputRouter;
class SceneRenderer;
class UiAtlas;
class UiRenderer;

struct GameWindowSettings {
    WindowSettings window;
    std::string fontDirectory = "/usr/share/fonts/truetype/dejavu";
    bool sound = true;
};

class GameWindow {
public:
    /// Opens the window for `engine`; nullptr with `error` when there is no display or GL fails.
    /// `meanwhile` (the game's own start-up) runs on this thread while the renderers get ready on
    /// another, once the window is there; it does not run when the window cannot be opened.
    static std::unique_ptr<GameWindow> Open(Engine& engine, const GameWindowSettings& settings,
                                            std::string& error, const std::function<void()>& meanwhile = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Handles pending input and window events; false once the window was closed.
    bool PumpEvents();
    /// Draws the frame as the engine is now.
    void Render();
    /// Writes the frame drawn by Render to a PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& path);
    /// Shows the frame. The first call also starts the sound, so that the first frame comes sooner.
    void Present();
    /// The app's timings of the last frame, for the overlay.
    void ReportTimes(float frameMs, float stepMs);

    /// False: the person's pointers and keys do not reach the game (a replay plays it); the window's
    /// own keys still work.
    void SetInputEnabled(bool value) { inputEnabled = value; }
    /// Called with a key's name ("Space", "F9", "Left") when it goes down (no repeats), after the
    /// window's own keys; returning true keeps the key from the game.
    void SetKeyHook(std::function<bool(const std::string& key)> hook) { keyHook = std::move(hook); }

    Window& GetWindow() { return *window; }
    DevOverlay& Overlay() { return *overlay; }
    /// How the scene's shadows are drawn: "map" (the sun's shadow map) or "blobs" (the fallback).
    const char* ShadowTechnique() const;

private:
    GameWindow(Engine& engine, const GameWindowSettings& settings);
    // Builds the scene and UI renderers in the current GL context, with the atlas `baker` bakes.
    bool BuildRenderers(std::thread& baker, std::unique_ptr<UiAtlas> atlas, std::string& error);
    void SyncScreenSize();

    Engine& engine;
    GameWindowSettings settings;
    std::unique_ptr<Window> window;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<InputRouter> input;
    std::unique_ptr<DevOverlay> overlay;
    std::unique_ptr<AudioOutput> audio;  // null when sound is off
    DevOverlay::FrameFigures figures;
    glm::ivec2 screenSize{0};
    bool presented = false;
    bool inputEnabled = true;
    std::function<bool(const std::string& key)> keyHook;
};

}  // namespace Platform
