// Pointer hit-testing and clicks: which widget a tap reaches, when a button clicks, and the calls a
// button's content binds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

// Sets up overlapping widgets on several canvases and checks which one a pointer position reaches,
// when a press counts as a click, and what a click then runs. Clicks leave their trace in this one
// list: code subscribers push fixed words, and the probe component pushes its object's name with
// the operation and argument. Since the list is global and outlives each fixture, it is cleared in
// SetUp and before each click case. Content tests build objects from JSON, so their bindings are
// resolved by name before a tap can run them.
std::vector<std::string> calls;

// What content-bound clicks reach.
class ClickProbe : public Component {
    GA_COMPONENT(ClickProbe, Component)
public:
    // The strings given here are the names a JSON binding must use in its "operation" field. The
    // parameter type of the method decides which argument is accepted: a number for Add, text for
    // Say.
    static void Describe(TypeBuilder<ClickProbe>& t) {
        t.Operation("Add", &ClickProbe::Add);
        t.Operation("Say", &ClickProbe::Say);
    }
    // The name is read when the call runs, not when it is bound, so renaming an object shows which
    // copy received the click.
    void Add(int n) { calls.push_back(gameObject().Name() + ".Add(" + std::to_string(n) + ")"); }
    void Say(const std::string& s) { calls.push_back(gameObject().Name() + ".Say(" + s + ")"); }
};
GA_REGISTER_COMPONENT(ClickProbe)

class PointerTest : public ::testing::Test {
protected:
    // Siblings are created in drawing order, and hit-testing goes by that order, so moving a line
    // here changes who wins. The background, the inactive cover and the oversized world-space bar
    // each overlap the points under test, to show that they lose for the right reason.
    void SetUp() override {
        calls.clear();
        engine.NewScene("t");
        GameObject& root = engine.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        Widget<Image>("background", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        GameObject& panel = Widget<Image>("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
        // Covers the whole panel and draws over it, but is no raycast target, so a tap on it must
        // still find the panel.
        Widget<Image>("glass", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0})
            .GetComponent<Image>()
            ->SetRaycastTarget(false);
        GameObject& button = Widget<Image>("button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
        // The local reference hides the member of the same name, hence the explicit this.
        this->button = &button.AddComponent<Button>();
        // One entry per click, which lets a test count clicks by the size of the list.
        this->button->OnClick.Subscribe([] { calls.push_back("clicked"); });
        Widget<Text>("label", button, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
        Widget<Image>("overlay", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {180, 0});
        Widget<Image>("hidden", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}).SetActive(false);

        GameObject& popups = engine.CreateObject("Popups");
        popups.AddComponent<Canvas>().SetSortingOrder(5);
        // Anchored to the top-left corner, its centre is at (150, 1770), so it covers x 0 to 300
        // and y 1620 to 1920.
        Widget<Image>("popup", popups, {0, 1}, {0, 1}, {300, 300}, {150, -150});
        GameObject& world = engine.CreateObject("WorldBars");
        world.AddComponent<Canvas>().SetRenderMode(Canvas::RenderMode::WorldSpace);
        Widget<Image>("bar", world, {0.5f, 0.5f}, {0.5f, 0.5f}, {5000, 5000}, {0, 0});
    }
    template <typename G>
    GameObject& Widget(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 size, glm::vec2 position) {
        GameObject& go = engine.CreateObject(name, &parent);
        // The pivot is left at its default. The positions used in the tests take it to be the
        // centre, so an offset moves the middle of the widget.
        RectTransform& rt = go.AddComponent<G>().rectTransform();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return go;
    }
    std::string HitAt(glm::vec2 p) {
        // The tests call this straight after SetUp with no engine step, so the raycast has to work
        // from a current layout by itself.
        Graphic* g = Ui().Raycast(p);
        return g != nullptr ? g->gameObject().Name() : "nothing";
    }
    UiSystem& Ui() { return engine.GetSystem<UiSystem>(); }

    Engine engine;
    Button* button = nullptr;
};

TEST_F(PointerTest, TheTopMostRaycastTargetUnderThePointerWins) {
    // 1080x1920 screen: the panel spans x 340..740, the button 440..640, the overlay 670..770.
    struct Case {
        glm::vec2 point;
        const char* hit;
        const char* why;
    };
    // The label covers x 490 to 590, so 540 hits it while 630 is past it and still inside the
    // button. At 720 the panel and the overlay overlap, and the later one takes the tap.
    const Case cases[] = {
        {{540, 960}, "label", "a child draws over its parent"},
        {{630, 960}, "button", "outside the label, inside the button"},
        {{720, 960}, "overlay", "a later sibling draws over the panel"},
        {{400, 1100}, "panel", "the glass over the panel lets taps through"},
        {{100, 100}, "background", "nothing else there; the hidden cover is inactive"},
        {{100, 1800}, "popup", "a canvas with a higher sorting order is on top"},
        {{-5, 300}, "nothing", "off screen; world-space canvases take no taps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitAt(c.point), c.hit) << c.why;
}

TEST_F(PointerTest, AButtonClicksWhenAPressStartsAndEndsOnIt) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // down, moves..., up
        bool interactable;
        int clicks;
    };
    // The first point is on the button but right of the label, which ends at x = 590. The second
    // is on the panel, left of the button and above it.
    const glm::vec2 on{600, 940}, off{400, 1100};
    const Case cases[] = {
        {"a tap", {on, on}, true, 1},
        {"released off the button", {on, off}, true, 0},
        {"pressed off the button", {off, on}, true, 0},
        {"wandering off and back", {on, off, {900, 300}, on}, true, 1},
        {"not interactable", {on, on}, false, 0},
    };
    for (const auto& c : cases) {
        calls.clear();
        button->SetInteractable(c.interactable);
        Ui().PointerDown(c.path.front(), 3);
        // Visits only the points between the first and the last. A path of two has none; a path of
        // four gives moves 1 and 2. Writing i + 1 on the left avoids subtracting from an unsigned
        // size.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            Ui().PointerMove(c.path[i], 3);
        // A press that starts elsewhere belongs to another widget, so ownership is checked only
        // for cases that begin on the button.
        if (c.path.front() == on) {
            EXPECT_EQ(Ui().PointerOwner(3), button)
                << c.what << ": the button owns the press even when disabled";
            // Owning the press and looking pressed are separate: a button that is not interactable
            // keeps the press from reaching the panel behind it but does not enter the pressed
            // state.
            EXPECT_EQ(button->IsPressed(), c.interactable) << c.what;
        }
        Ui().PointerUp(c.path.back(), 3);
        EXPECT_EQ(static_cast<int>(calls.size()), c.clicks) << c.what;
        EXPECT_FALSE(button->IsPressed()) << c.what;
    }
    // The last case left the button not interactable. Restoring it makes inactivity the only thing
    // that differs in the check below.
    button->SetInteractable(true);
    button->gameObject().SetActive(false);
    Ui().Tap(on);
    EXPECT_EQ(HitAt(on), "panel") << "an inactive button is not there at all";
}

TEST_F(PointerTest, ContentBindsClicksToNamedOperationsAndCopiesKeepTheirOwnTargets) {
    const auto card = nlohmann::json::parse(R"({
        "name": "Card", "components": [{"type": "Canvas"}],
        "children": [
            {"name": "counter", "id": "counter", "components": [{"type": "ClickProbe"}]},
            {"name": "buy", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"onClick": [
                    {"object": "counter", "component": "ClickProbe", "operation": "Add", "argument": 2},
                    {"object": "counter", "operation": "Say", "argument": "thanks"}]}}]}]})");
    std::string error;
    auto built = engine.Content().BuildObject(card, "card.json", error);
    ASSERT_NE(built, nullptr) << error;
    // Taken before the pointer is moved away, since built is empty after the next call.
    GameObject& original = *built;
    engine.AddLiveTree(std::move(built), &engine.ActiveScene(), nullptr);
    // Original and copy sit at the same place, so the original is switched off to leave the tap to
    // the copy.
    original.SetActive(false);
    GameObject& copy = engine.Instantiate(original);
    copy.SetActive(true);
    // If the copied binding still pointed at the original's counter, the log would read
    // "counter.Add(2)" rather than the new name.
    copy.transform().Find("counter")->gameObject().SetName("copied counter");
    Button* copied = copy.GetComponentInChildren<Button>();
    ASSERT_NE(copied, nullptr);
    copied->OnClick.Subscribe([] { calls.push_back("code"); });

    Ui().Tap({540, 960});
    // Bindings from content run in the order they are listed, then the subscriber added by code.
    // The second binding names no component, so it is found by its operation alone.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"copied counter.Add(2)", "copied counter.Say(thanks)", "code"}));
}

TEST_F(PointerTest, ABindingToAMissingOperationFailsTheLoadAndNamesIt) {
    struct Case {
        const char* binding;
        const char* expect;
    };
    // Each case breaks one step of resolving a binding: a misspelt operation, a component the
    // object does not have, no operation given, an unknown id, and an argument of the wrong type.
    const Case cases[] = {
        {R"({"object": "counter", "operation": "Ad"})", "no component with the operation 'Ad'"},
        {R"({"object": "counter", "component": "Button", "operation": "Add"})",
         "no Button with the operation"},
        {R"({"object": "counter"})", "needs the name of the operation"},
        {R"({"object": "nobody", "operation": "Add"})", "no object with id 'nobody'"},
        {R"({"object": "counter", "operation": "Add", "argument": [1]})", "expected a number"},
    };
    for (const auto& c : cases) {
        auto j = nlohmann::json::parse(R"({"children": [
            {"id": "counter", "components": [{"type": "ClickProbe"}]},
            {"components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": []}}]}]})");
        // Child 1 is the object with the button, and its component 1 is the Button. The JSON is
        // parsed afresh for each case, so a single bad binding is present at a time.
        j["children"][1]["components"][1]["fields"]["onClick"].push_back(nlohmann::json::parse(c.binding));
        std::string error;
        EXPECT_EQ(engine.Content().BuildObject(j, "hud.json", error), nullptr) << c.binding;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.binding << " -> " << error;
    }
}

}  // namespace
