#pragma once
// The developer overlay on F1 (Dear ImGui): frame times, object and draw counts, the time scale,
// whatever the app adds (the current level row), and the save store's keys. It is made the first
// time it is shown, so a normal start pays nothing for it. It reads the game and never changes it.
// While saves are failing it also shows a notice that progress is not being saved, overlay or not.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace Platform {

class Engine;
class RewardedAd;
class SaveStore;
class Window;

class DevOverlay {
public:
    /// What the window measured this frame.
    struct FrameFigures {
        float frameMs = 0;   ///< whole loop, last frame
        float stepMs = 0;    ///< engine.Step()
        float renderMs = 0;  ///< drawing (CPU side)
        int renderers = 0, particles = 0, drawCalls = 0, uiTriangles = 0, voices = 0;
    };

    DevOverlay(Window& window, Engine& engine);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    void Toggle();
    bool Visible() const { return visible; }
    /// A line "label: value" shown under the figures; `value` is asked each frame it is shown.
    void AddInfo(std::string label, std::function<std::string()> value);
    /// True while the overlay wants typed keys (a text field of it has focus).
    bool CapturesKeyboard() const;
    /// Gives the event to the overlay; true when the overlay used it (the game must not see it).
    bool HandleEvent(const SDL_Event& event);
    /// A notice shown at the top of the screen, overlay or not, for `seconds` of real time (where a
    /// recording was written); an empty text takes it down.
    void ShowNotice(std::string text, double seconds = 6);
    /// Draws over the frame when visible, and the failing-saves notice whenever saves are failing.
    void Draw(const FrameFigures& figures);

private:
    bool EnsureStarted();
    void DrawSaveNotice(const SaveStore& store);
    void DrawNotice();
    void DrawAdCard(const RewardedAd& ad);
    void DrawFigures(const FrameFigures& figures);

    Window& window;
    Engine& engine;
    bool visible = false;
    std::string notice;
    std::chrono::steady_clock::time_point noticeUntil;
    bool started = false;
    bool failed = false;
    std::vector<std::pair<std::string, std::function<std::string()>>> infos;
    std::vector<float> history;  // frame ms, a ring
    std::size_t historyNext = 0;
    std::vector<std::string> saveKeys;
    double saveKeysRead = -1;
};

}  // namespace Platform
