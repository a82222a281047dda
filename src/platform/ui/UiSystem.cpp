/*
 * Runs the UI of one engine: it steps the tweens, lays out the canvases, finds the graphic under a
 * screen point and passes pointer calls to components. Layout and hit testing share one sorted
 * list of live canvases; layout walks it bottom to top, hit testing top to bottom. A press stores
 * the component it landed on under its pointer id, and later moves and the release go straight to
 * that component. The release searches once more, only to decide on a click. Canvases and owners
 * are held through Ref handles, because handlers may destroy objects while a call is under way.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/record/InputRecorder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentLookup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"

namespace Platform {

namespace {

// Marks a pointer call under way, so that the calls it makes itself are not reported again.
struct InputScope {
    // The destructor restores the depth on each way out of a pointer call, early returns included,
    // so a move of an unknown pointer cannot leave later calls unreported.
    explicit InputScope(int& depth) : depth(depth) { ++depth; }
    ~InputScope() { --depth; }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
    int& depth;
};

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine(engine), tweens(std::make_unique<TweenManager>(engine)) {}

// Defined here because the header only declares TweenManager, and the unique_ptr needs the whole
// type to delete it.
UiSystem::~UiSystem() = default;

void UiSystem::AfterUpdate() {
    const Time& t = engine.time();
    tweens->Advance(t.deltaTime, t.unscaledDeltaTime);
}

void UiSystem::LateStep() {
    UpdateLayout();
}

void UiSystem::SetScreenSize(glm::vec2 pixels) {
    // Written as a negated test so that NaN, which fails each comparison, is refused too. Infinity
    // passes the comparisons and is caught by isfinite.
    if (!(pixels.x > 0 && pixels.y > 0) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
        Log::Warning("screen size {}x{} refused; keeping {}x{}", pixels.x, pixels.y, screenSize.x,
                     screenSize.y);
        return;
    }
    // Compared and recorded before the new size is stored; afterwards the two would be equal and
    // no change would be seen.
    if (recorder != nullptr && pixels != screenSize)
        recorder->Record(InputEvent{InputKind::ScreenSize, 0, pixels});
    screenSize = pixels;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // A canvas added twice keeps one entry but gets a new order number, so it moves above the
    // others with its sorting order.
    RemoveCanvas(canvas);
    canvases.push_back({Ref<Canvas>(&canvas), ++lastCanvasOrder});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Entries of destroyed canvases are swept out along the way, so dead handles do not pile up.
    std::erase_if(canvases, [&](const CanvasEntry& e) { return e.canvas == &canvas || !e.canvas; });
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<const CanvasEntry*> live;
    for (const auto& e : canvases)
        if (e.canvas)
            live.push_back(&e);
    std::stable_sort(live.begin(), live.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
        // Sorting order decides first, registration breaks ties: canvases registered as 1, 2, 3
        // with sorting orders 0, 5, 0 come out as 1, 3, 2.
        if (a->canvas->SortingOrder() != b->canvas->SortingOrder())
            return a->canvas->SortingOrder() < b->canvas->SortingOrder();
        return a->order < b->order;
    });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (const auto* e : live)
        out.push_back(e->canvas.Get());
    return out;
}

// ---- layout ---------------------------------------------------------------------------------------
void UiSystem::UpdateLayout() {
    for (Canvas* canvas : Canvases()) {
        // Nested canvases are reached by LayOut from their root; starting at them as well would
        // place them twice.
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas())
            continue;
        canvas->FitToScreen(screenSize);
        const RectTransform& rt = canvas->rectTransform();
        LayOut(canvas->gameObject(), rt.ParentRectOrEmpty());
    }
}

void UiSystem::LayOut(GameObject& go, const Rect& parentRect) {
    if (!go.ActiveInHierarchy())
        return;
    // An object without a RectTransform hands its children an empty rectangle, not its parent's.
    // RaycastTree does the same, and the two must agree.
    Rect own{};
    if (auto* rt = LookupComponent<RectTransform>(go))
        own = rt->ApplyLayout(parentRect);
    // The group arranges before the children are visited, so what it sets on them is taken up in
    // this same pass.
    if (auto* group = LookupComponent<HorizontalLayoutGroup>(go);
        group != nullptr && group->IsActiveAndEnabled())
        group->Arrange(own);
    for (std::size_t i = 0; i < go.Children().size(); ++i)
        LayOut(*go.Children()[i], own);
}

// ---- hit testing ----------------------------------------------------------------------------------
namespace {
// Scale applies first, then rotation, then translation: with scale 2 and position 10 on x, a local
// x of 3 lands at 16.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}
}  // namespace

Graphic* UiSystem::Raycast(glm::vec2 screen) {
    UpdateLayout();
    const std::vector<Canvas*> ordered = Canvases();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas())
            continue;
        if (canvas->GetRenderMode() != Canvas::RenderMode::ScreenSpaceOverlay)
            continue;
        const GameObject* parent = canvas->gameObject().Parent();
        // The walk multiplies local matrices downwards, so it has to start from the matrix above
        // the canvas, or from identity when nothing is above it.
        const glm::mat4 parentToWorld =
            parent != nullptr ? parent->transform().LocalToWorld() : glm::mat4(1.0f);
        if (Graphic* hit = RaycastTree(canvas->gameObject(), parentToWorld, Rect{}, screen))
            return hit;
    }
    return nullptr;
}

Graphic* UiSystem::RaycastTree(GameObject& go, const glm::mat4& parentToWorld, const Rect& parentRect,
                               glm::vec2 screen) const {
    // Reverse draw order: the last child drawn is the first one asked, a parent after its children.
    // Matrices and rectangles are carried down so no widget walks up its ancestors again.
    if (!go.ActiveInHierarchy() || go.IsBeingDestroyed())
        return nullptr;
    const glm::mat4 toWorld = parentToWorld * LocalMatrix(go.transform());
    const RectTransform* rt = LookupComponent<RectTransform>(go);
    const Rect own = rt != nullptr ? rt->RectIn(parentRect) : Rect{};
    const auto& children = go.Children();
    // The index is compared before it is decremented: three children give 2, 1, 0, and an empty
    // list is not entered. Parents do not clip, so a child reaching outside its parent can be hit
    // there.
    for (std::size_t i = children.size(); i-- > 0;)
        if (Graphic* hit = RaycastTree(*children[i], toWorld, own, screen))
            return hit;
    if (rt == nullptr)
        return nullptr;
    const TypeInfo& graphicType = Graphic::StaticType();
    for (const auto& c : go.Components()) {
        if (!c->Type().IsA(graphicType))
            continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (!g->RaycastTarget() || !g->IsActiveAndEnabled())
            continue;
        glm::vec2 local;
        // Testing in the widget's own space makes rotation and scale count. A point that cannot be
        // mapped is a miss.
        if (RectTransform::ScreenPointToLocal(toWorld, screen, local) && own.Contains(local))
            return g;
    }
    return nullptr;
}

// Disabled handlers are passed over, so the press goes to the next active one further up. A null
// object gives nullptr.
Component* UiSystem::HandlerAt(GameObject* go) {
    for (GameObject* o = go; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (dynamic_cast<PointerHandler*>(c.get()) != nullptr && c->IsActiveAndEnabled())
                return c.get();
    }
    return nullptr;
}

// ---- pointers -------------------------------------------------------------------------------------
void UiSystem::Report(InputKind kind, glm::vec2 screen, int pointerId) {
    if (recorder != nullptr && inputDepth == 0)
        recorder->Record(InputEvent{kind, pointerId, screen});
}

bool UiSystem::PointerDown(glm::vec2 screen, int pointerId) {
    // Has to come before the scope: with the depth raised, Report would take this call for a
    // nested one and drop it.
    Report(InputKind::PointerDown, screen, pointerId);
    const InputScope scope(inputDepth);
    if (auto it = pointers.find(pointerId); it != pointers.end()) {
        // A down without an up (a lost release): end the old press where it was last seen.
        PointerUp(it->second.lastPosition, pointerId);
    }
    Graphic* hit = Raycast(screen);
    Component* owner = hit != nullptr ? HandlerAt(&hit->gameObject()) : nullptr;
    // Stored before the handler runs, so PointerOwner already answers inside OnPointerDown. A
    // press that found no handler is stored with an empty owner, and its moves and release reach
    // nobody.
    pointers[pointerId] = PointerState{Ref<Component>(owner), screen, screen};
    if (auto* handler = dynamic_cast<PointerHandler*>(owner))
        handler->OnPointerDown(PointerEvent{pointerId, screen, screen, glm::vec2(0.0f)});
    return hit != nullptr;
}

void UiSystem::PointerMove(glm::vec2 screen, int pointerId) {
    Report(InputKind::PointerMove, screen, pointerId);
    const InputScope scope(inputDepth);
    auto it = pointers.find(pointerId);
    if (it == pointers.end())
        return;  // hovering: nothing listens to that
    // The delta needs the old position: from (100, 100) to (130, 90) it is (30, -10). The entry is
    // not touched after OnDrag, which may release the pointer and erase it.
    const PointerEvent e{pointerId, screen, it->second.pressPosition, screen - it->second.lastPosition};
    it->second.lastPosition = screen;
    if (auto* handler = dynamic_cast<PointerHandler*>(it->second.owner.Get()))
        handler->OnDrag(e);
}

void UiSystem::PointerUp(glm::vec2 screen, int pointerId) {
    Report(InputKind::PointerUp, screen, pointerId);
    const InputScope scope(inputDepth);
    auto it = pointers.find(pointerId);
    if (it == pointers.end())
        return;
    // Copied and erased before any handler runs, so a handler may press or release the same
    // pointer again without upsetting this call.
    const PointerState state = it->second;
    pointers.erase(it);
    // A raw pointer taken before the release handler runs; the Ref is tested again below before
    // this pointer is dereferenced.
    Component* owner = state.owner.Get();
    auto* handler = dynamic_cast<PointerHandler*>(owner);
    if (handler == nullptr)
        return;
    const PointerEvent e{pointerId, screen, state.pressPosition, screen - state.lastPosition};
    handler->OnPointerUp(e);
    // The release handler may have hidden or destroyed things: ask again what is under the pointer.
    if (!state.owner || !owner->IsActiveAndEnabled())
        return;
    Graphic* hit = Raycast(screen);
    // Handlers are compared, not graphics: pressing a button's icon and releasing over its label
    // is a click when both lead to the same component.
    if (hit != nullptr && HandlerAt(&hit->gameObject()) == owner)
        handler->OnPointerClick(e);
}

void UiSystem::Tap(glm::vec2 screen, int pointerId) {
    Report(InputKind::Tap, screen, pointerId);
    const InputScope scope(inputDepth);
    PointerDown(screen, pointerId);
    PointerUp(screen, pointerId);
}

Component* UiSystem::PointerOwner(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : it->second.owner.Get();
}

}  // namespace Platform
