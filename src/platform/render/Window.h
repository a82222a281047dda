#pragma once
// The game's window: an SDL2 window with an OpenGL ES 3.0 context (desktop Mesa and Android alike),
// falling back to a desktop OpenGL 3.3 core context where no ES context can be made. Shaders are
// written once in GLSL ES 3.00; GlProgram adapts the version line for a desktop context.
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

struct WindowSettings {
    std::string title = "Gun Arena";
    int width = 1280;  ///< pixels; ignored when fullscreen
    int height = 720;
    bool fullscreen = false;  ///< borderless at the desktop's resolution
    bool vsync = true;
    bool resizable = true;
};

class Window {
public:
    /// Opens the window; nullptr with `error` set when there is no display or no usable GL context.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Pixels of the drawable area (differs from the window size on high-density screens).
    glm::ivec2 DrawableSize() const;
    /// Shows the frame drawn since the last call; with vsync on it waits for the display.
    void Swap();
    /// Makes the GL context current on the calling thread; false (logged) when it cannot be. A context
    /// is current on one thread at a time: release it on the other first.
    bool MakeCurrent();
    /// Leaves the calling thread without a current GL context.
    void ReleaseCurrent();
    /// True when the display really paces swaps (vsync was granted).
    bool VsyncActive() const { return vsyncActive; }
    void SetFullscreen(bool value);
    bool Fullscreen() const { return fullscreen; }
    /// True for an OpenGL ES context, false for the desktop fallback.
    bool IsGles() const { return gles; }
    /// "OpenGL ES 3.2 Mesa ... / llvmpipe" for logs and the developer overlay.
    const std::string& Description() const { return description; }

    SDL_Window* Handle() const { return window; }
    void* GlContext() const { return context; }

private:
    Window() = default;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = true;
    bool vsyncActive = false;
    bool fullscreen = false;
    bool ownsVideo = false;
    std::string description;
};

}  // namespace Platform
