#pragma once
// The UI of one engine: the screen size, the canvases, the tweens, the layout pass and pointer
// dispatch. Made on first use (engine.GetSystem<UiSystem>()); headless the screen is 1080x1920
// pixels until the window says otherwise.
//
// Each frame: tweens advance after the components' updates and routines (AfterUpdate); the layout
// pass runs after the late updates (LateStep), so what the window draws includes every change of
// the frame. Pointers come from the window (or a test or bot) between frames, in screen pixels with
// the origin at the bottom-left and y up; each call lays out first so hit tests see current rects.
//
// Pointer rules: a pointer that goes down hits the top-most widget under it whose graphic is a
// raycast target (screen canvases only, top-most canvas first, later siblings over earlier ones,
// children over parents). The first active PointerHandler at or above that widget owns the pointer
// until it is released: it gets the drags and the release wherever the pointer goes, and a click
// when the release is over the same handler. A pointer that went down on a widget therefore never
// reaches a handler below it, such as the joystick's touch area.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvent.h"

namespace Platform {

class Button;
class Canvas;
class Component;
class GameObject;
class Graphic;
class InputRecorder;
enum class InputKind : std::uint8_t;
class TweenManager;
struct Rect;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    int Order() const override { return 100; }
    void AfterUpdate() override;
    void LateStep() override;

    /// Pixels of the screen (the window's drawable size).
    glm::vec2 ScreenSize() const { return screenSize; }
    /// Sets the screen size; non-positive sizes are refused with a log line.
    void SetScreenSize(glm::vec2 pixels);

    TweenManager& Tweening() { return *tweens; }

    /// Fits screen canvases to the screen and places every active widget now.
    void UpdateLayout();

    /// The top-most raycast-target graphic under a screen point; nullptr over empty screen.
    Graphic* Raycast(glm::vec2 screen);

    /// Returns true when the pointer went down on a widget (the UI has it).
    bool PointerDown(glm::vec2 screen, int pointerId = 0);
    void PointerMove(glm::vec2 screen, int pointerId = 0);
    void PointerUp(glm::vec2 screen, int pointerId = 0);
    /// Down and up at one point.
    void Tap(glm::vec2 screen, int pointerId = 0);
    /// The component that owns a pressed pointer; nullptr when it is not down or went down on no handler.
    Component* PointerOwner(int pointerId) const;
    bool IsPointerDown(int pointerId) const { return pointers.count(pointerId) != 0; }

    /// Where the pointer calls and screen sizes given from outside are reported first (a recording);
    /// not owned; nullptr (the default) reports nothing. A call made inside another (a Tap's down and
    /// up) is not reported again.
    void SetRecorder(InputRecorder* value) { recorder = value; }
    InputRecorder* Recorder() const { return recorder; }

    /// Raised for every click a button takes (a tap or Press), before the click's own calls run.
    Event<UiSystem, Button&> OnButtonClick{this};

    /// Enabled canvases in draw order (bottom first).
    std::vector<Canvas*> Canvases() const;
    /// Canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct PointerState {
        Ref<Component> owner;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
    };
    struct CanvasEntry {
        Ref<Canvas> canvas;
        std::uint64_t order = 0;
    };

    void LayOut(GameObject& go, const Rect& parentRect);
    Graphic* RaycastTree(GameObject& go, const glm::mat4& parentToWorld, const Rect& parentRect,
                         glm::vec2 screen) const;
    static Component* HandlerAt(GameObject* go);
    void Report(InputKind kind, glm::vec2 screen, int pointerId);

    Engine& engine;
    glm::vec2 screenSize{1080.0f, 1920.0f};
    std::unique_ptr<TweenManager> tweens;
    std::vector<CanvasEntry> canvases;
    std::uint64_t lastCanvasOrder = 0;
    std::map<int, PointerState> pointers;
    InputRecorder* recorder = nullptr;
    int inputDepth = 0;  // pointer calls under way: only the outermost is reported
};

}  // namespace Platform
