/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Open tries OpenGL ES
 * 3.0, then desktop OpenGL 3.3 core, and returns null with `error` filled when neither works. The
 * context starts out current on the thread that called Open; to draw on another, the first calls
 * ReleaseCurrent before the second calls MakeCurrent, as a context can be current on only one
 * thread at a time.
 */
#include "platform/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "platform/log/Log.h"

namespace Platform {

namespace {
void RequestContext(bool gles) {
    // SDL reads these attributes when it creates a window and context, so they must be set before
    // both; the reset clears what an earlier attempt left.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

const char* GlText(GLenum name) {
    // glGetString can return null, from which a std::string must not be built.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "?";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display to open a window on (") + SDL_GetError() +
                    "); run under a desktop session or xvfb-run";
            return nullptr;
        }
        // Only a window that started the video subsystem shuts it down again, so one already in
        // use elsewhere stays up.
        w->ownsVideo = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    for (bool gles : {true, false}) {
        RequestContext(gles);
        w->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(settings.width, 64), std::max(settings.height, 64), flags);
        if (w->window == nullptr) {
            error = std::string("cannot create the window: ") + SDL_GetError();
            continue;
        }
        w->context = SDL_GL_CreateContext(w->window);
        if (w->context != nullptr) {
            w->gles = gles;
            break;
        }
        error = std::string(gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context") + ": " +
                SDL_GetError();
        Log::Warning("window: {}", error);
        // The window was made for this attempt's attributes, so the next attempt needs a new one.
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
    }
    if (w->context == nullptr)
        return nullptr;
    // Success through the fallback would otherwise leave the first attempt's message behind.
    error.clear();

    w->fullscreen = settings.fullscreen;
    // Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain.
    if (settings.vsync) {
        w->vsyncActive = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    w->description = std::string(GlText(GL_VERSION)) + " / " + GlText(GL_RENDERER);
    Log::Info("window: {} ({}x{}, {})", w->description, settings.width, settings.height,
              w->gles ? "OpenGL ES" : "desktop OpenGL fallback");
    return w;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem. The null checks
    // matter because Open also drops half-built objects through here.
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    if (ownsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // At least 1 each way, so callers can divide by the size.
    return {std::max(w, 1), std::max(h, 1)};
}

void Window::Swap() {
    SDL_GL_SwapWindow(window);
}

bool Window::MakeCurrent() {
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        Log::Warning("window: cannot make the GL context current on this thread: {}", SDL_GetError());
        return false;
    }
    return true;
}

void Window::ReleaseCurrent() {
    SDL_GL_MakeCurrent(window, nullptr);
}

void Window::SetFullscreen(bool value) {
    if (value == fullscreen)
        return;
    if (SDL_SetWindowFullscreen(window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("window: cannot switch fullscreen {}: {}", value ? "on" : "off", SDL_GetError());
        return;
    }
    // Changed only after SDL succeeds, so a failed switch can be tried again with the same value.
    fullscreen = value;
}

}  // namespace Platform
