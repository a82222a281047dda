// The main menu's frame: screens side by side on a sliding strip, the tab bar that shares its width
// out and opens them, and the older five-tab bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "ui/BottomPanel.h"
#include "ui/base/Panel_Base.h"
#include "ui/screens/MainScreenScreensSlider.h"
#include "ui/screens/main_screen/BottomMenu.h"
#include "ui/screens/main_screen/ButtonBottomMenu.h"

namespace {

// Builds a small menu from JSON, a strip of logging screens and a tab bar wired to it, then taps
// tabs or calls the bar and compares the strip's position, the tab widths, the selection and the
// log of screen calls. The log's order is part of what is tested, since it shows when a screen is
// opened, refreshed and closed. The last test needs none of this and sets up the five-tab bar by
// hand in its own engine. This pointer links the screens, which the content builder creates, to
// the running test's log; it is null outside a test.
std::vector<std::string>* screenLog = nullptr;

// A screen that writes what is done to it on the log.
class LoggingScreen : public UI::Panel_Base {
    GA_COMPONENT(LoggingScreen, UI::Panel_Base)
public:
    // Logs first and then runs the base class, so the screen really changes state and the log
    // keeps the order in which the calls came in.
    void Open() override {
        Note("open");
        Panel_Base::Open();
    }
    void Close() override {
        Note("close");
        Panel_Base::Close();
    }
    // Logs without calling the base class, so a refresh leaves no other trace in these tests.
    void UpdatePanel() override { Note("update"); }

private:
    // Writes the screen's key and the call, as in "Upgrade close". With no log set the call is
    // dropped.
    void Note(const char* what) {
        if (screenLog != nullptr)
            screenLog->push_back(Key() + " " + what);
    }
};
// Registration lets the JSON in Build name this class as a component type.
GA_REGISTER_COMPONENT(LoggingScreen)

}  // namespace

namespace {

using nlohmann::json;
using Platform::GameObject;
using Platform::RectTransform;
using UI::Screens::MainScreenScreensSlider;
using UI::Screens::MainScreen::BottomMenu;
using UI::Screens::MainScreen::ButtonBottomMenu;
using Lines = std::vector<std::string>;

// Describes a RectTransform for the content builder. In nlohmann's brace syntax, a list of pairs
// that each start with a string becomes an object, while a pair of numbers such as {0, 0} becomes
// an array, which is how the vectors are passed.
json Rect(json anchorMin, json anchorMax, json size, json pos = {0, 0}) {
    return {{"type", "RectTransform"},
            {"fields",
             {{"anchorMin", anchorMin},
              {"anchorMax", anchorMax},
              {"sizeDelta", size},
              {"anchoredPosition", pos}}}};
}
// Makes a reference by object id, and by component type when one is given: Ref("Main",
// "LoggingScreen") gives {"object": "Main", "component": "LoggingScreen"}, while Ref("Tab0Bg")
// names just the object.
json Ref(const std::string& id, const std::string& component = "") {
    json r = {{"object", id}};
    if (!component.empty())
        r["component"] = component;
    return r;
}

// Searches depth first, starting with the root itself, and returns the first match or null.
// Inactive children are visited too, so a closed screen can still be found. Names in the built
// menu therefore have to be unique.
GameObject* FindNamed(GameObject& root, const std::string& name) {
    if (root.Name() == name)
        return &root;
    for (int i = 0; i < root.transform().ChildCount(); ++i)
        if (GameObject* found = FindNamed(root.transform().GetChild(i)->gameObject(), name))
            return found;
    return nullptr;
}

struct TabSpec {
    std::string key;
    // Defaults to a working tab, so {"Main"} is enough for one that works and {"Shop", false}
    // makes one that does not.
    bool isWork = true;
};

// A canvas holding the strip of screens and a 1000-unit tab bar.
class MainMenuScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        screenLog = &log;
        engine.NewScene("menu");
        engine.GetSystem<Platform::UiSystem>().SetScreenSize({1000.0f, 1600.0f});
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
    }
    // Members are destroyed in reverse order, so log goes before engine. Clearing the pointer here
    // keeps a screen that is closed during the engine's teardown from writing to a destroyed
    // vector.
    void TearDown() override { screenLog = nullptr; }

    // Puts together the whole menu as one JSON tree and hands it to the engine. Tabs are named
    // Tab0, Tab1 and so on in the order given, screens take their keys as names, and a tab finds
    // its screen by key. Call it once, before any of the accessors below, as they search the tree
    // it makes.
    void Build(const std::vector<TabSpec>& tabs, const std::string& startKey = "Main",
               const std::vector<std::string>& screenKeys = {"Main", "Upgrade", "Settings"}) {
        json screens = json::array(), screenRefs = json::array();
        for (const std::string& key : screenKeys) {
            // Screens start at 10 by 10, so finding them at the canvas's size later shows that the
            // slider has resized them.
            screens.push_back({{"name", key},
                               {"id", key},
                               {"components",
                                {Rect({0.5, 0.5}, {0.5, 0.5}, {10, 10}),
                                 {{"type", "LoggingScreen"}, {"fields", {{"key", key}}}}}}});
            screenRefs.push_back(Ref(key, "LoggingScreen"));
        }
        json buttons = json::array(), buttonRefs = json::array();
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            const std::string name = "Tab" + std::to_string(i);
            // Tabs start 100 wide, which is neither the normal nor the selected width the tests
            // expect, so those widths must come from the bar. The ids of the background and the
            // icon are the tab's name plus a suffix, and the references in the fields rely on
            // that.
            buttons.push_back({{"name", name},
                               {"id", name},
                               {"components",
                                {Rect({0, 0}, {0, 1}, {100, 0}, {0, 0}),
                                 {{"type", "Image"}},
                                 {{"type", "ButtonBottomMenu"},
                                  {"fields",
                                   {{"keyPanel", tabs[i].key},
                                    {"isWork", tabs[i].isWork},
                                    {"selectBg", Ref(name + "Bg")},
                                    {"iconImg", Ref(name + "Icon", "Image")},
                                    {"durationSwitchStateAnimation", 0.5},
                                    {"selectedSizeIconAnimation", 1.5},
                                    {"offsetYIcon", 40}}}}}},
                               {"children",
                                {{{"name", name + "Bg"},
                                  {"id", name + "Bg"},
                                  {"active", false},
                                  {"components", {Rect({0, 0}, {1, 1}, {0, 0})}}},
                                 {{"name", name + "Icon"},
                                  {"id", name + "Icon"},
                                  {"components",
                                   {Rect({0.5, 0.5}, {0.5, 0.5}, {50, 50}),
                                    {{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}}}}}});
            buttonRefs.push_back(Ref(name, "ButtonBottomMenu"));
        }
        // The slider measures one screen by the root's rectangle and moves the strip. The bar is
        // exactly 1000 wide, and its layout group leaves the widths of the tabs alone, so the bar
        // can set them itself.
        const json root = {{"name", "Menu"},
                           {"id", "Menu"},
                           {"components", {Rect({0, 0}, {1, 1}, {0, 0})}},
                           {"children",
                            {{{"name", "Slider"},
                              {"id", "Slider"},
                              {"components",
                               {Rect({0, 0}, {1, 1}, {0, 0}),
                                {{"type", "MainScreenScreensSlider"},
                                 {"fields",
                                  {{"canvasRect", Ref("Menu", "RectTransform")},
                                   {"screens", screenRefs},
                                   {"contentRectTransform", Ref("Strip", "RectTransform")}}}}}},
                              {"children",
                               {{{"name", "Strip"},
                                 {"id", "Strip"},
                                 {"components", {Rect({0, 0}, {1, 1}, {0, 0})}},
                                 {"children", screens}}}}},
                             {{"name", "Bar"},
                              {"id", "Bar"},
                              {"components",
                               {Rect({0, 0}, {0, 0}, {1000, 200}, {500, 100}),
                                {{"type", "HorizontalLayoutGroup"},
                                 {"fields",
                                  {{"childControlWidth", false},
                                   {"childForceExpandWidth", false},
                                   {"childAlignment", "MiddleLeft"}}}},
                                {{"type", "BottomMenu"},
                                 {"fields",
                                  {{"screensSlider", Ref("Slider", "MainScreenScreensSlider")},
                                   {"buttons", buttonRefs},
                                   {"offsetWidthValue", 2},
                                   {"startKeyScreen", startKey}}}}}},
                              {"children", buttons}}}}};
        std::string error;
        auto built = engine.Content().BuildObject(root, "menu.json", error);
        ASSERT_NE(built, nullptr) << error;
        // The raw pointer has to be taken before the move below, which gives the tree to the
        // engine and leaves built empty.
        menu = built.get();
        engine.AddLiveTree(std::move(built), &engine.ActiveScene(), canvas);
        // One frame lets the new components start and the bar open its start screen before a test
        // looks.
        engine.Step();
    }
    // Dereferences the search result directly, so the name must be in the tree that Build made.
    GameObject& Object(const std::string& name) { return *FindNamed(*menu, name); }
    ButtonBottomMenu& Tab(int i) {
        return *Object("Tab" + std::to_string(i)).GetComponent<ButtonBottomMenu>();
    }
    BottomMenu& Bar() { return *Object("Bar").GetComponent<BottomMenu>(); }
    MainScreenScreensSlider& Slider() { return *Object("Slider").GetComponent<MainScreenScreensSlider>(); }
    // The canvas's width in canvas units: one screen.
    float W() { return Object("Menu").GetComponent<RectTransform>()->Size().x; }
    float StripX() { return Object("Strip").GetComponent<RectTransform>()->AnchoredPosition().x; }
    float Width(int i) { return Object("Tab" + std::to_string(i)).GetComponent<RectTransform>()->Size().x; }
    // Taps the middle of a tab and reports whether its button clicked exactly once. A tab that is
    // selected, and so not interactable, gives false.
    bool Tap(int i) {
        // The corners are read straight after, so the layout has to be current or the tap would
        // land where the tab used to be.
        engine.GetSystem<Platform::UiSystem>().UpdateLayout();
        const auto corners = Object("Tab" + std::to_string(i)).GetComponent<RectTransform>()->WorldCorners();
        int clicks = 0;
        Platform::Button& button = *Object("Tab" + std::to_string(i)).GetComponent<Platform::Button>();
        const auto id = button.OnClick.Subscribe([&] { ++clicks; });
        // Corners 0 and 2 lie on a diagonal, so their average is the centre of the rectangle.
        engine.GetSystem<Platform::UiSystem>().Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
        // The handler holds a reference to the local counter and must be gone before this method
        // returns.
        button.OnClick.Unsubscribe(id);
        return clicks == 1;
    }
    // One flag for each tab, in the bar's own order, so a whole selection can be compared at once.
    std::vector<bool> Selected() {
        std::vector<bool> s;
        for (const auto& b : Bar().Buttons())
            s.push_back(b.Get()->IsSelected());
        return s;
    }

    Platform::Engine engine;
    GameObject* canvas = nullptr;
    GameObject* menu = nullptr;
    Lines log;
};

TEST_F(MainMenuScreensTest, FourTabsOnAThousandUnitBarTakeTwoHundredEachAndTheSelectedOneFourHundred) {
    Build({{"Main"}, {"Upgrade"}, {"Settings"}, {"Shop", false}});
    EXPECT_FLOAT_EQ(Bar().WidthButtons(), 200.0f);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false}));
    // One tab at 400 and three at 200 fill the bar exactly: 400 + 3 * 200 = 1000.
    const float widths[] = {400, 200, 200, 200};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("tab " + std::to_string(i));
        EXPECT_FLOAT_EQ(Tab(i).NormalWidth(), 200.0f);
        EXPECT_FLOAT_EQ(Tab(i).MaxWidth(), 400.0f);
        EXPECT_FLOAT_EQ(Width(i), widths[i]) << "the start screen's tab is set at once";
        EXPECT_EQ(Tab(i).Button()->Interactable(), i != 0) << "interactable exactly when not selected";
        EXPECT_EQ(Object("Tab" + std::to_string(i) + "Bg").ActiveSelf(), i == 0);
    }
    EXPECT_FLOAT_EQ(Object("Tab0Icon").transform().LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(Object("Tab0Icon").GetComponent<RectTransform>()->AnchoredPosition().y, 40.0f);
    // Every screen takes the canvas's size and sits at its index on the strip.
    for (int i = 0; i < 3; ++i) {
        const RectTransform& rect = Slider().Screens()[static_cast<std::size_t>(i)].Get()->GetRectTransform();
        EXPECT_EQ(rect.Size(), Object("Menu").GetComponent<RectTransform>()->Size());
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, W() * static_cast<float>(i));
    }
    // The start screen is already active, so it is refreshed without being opened.
    EXPECT_EQ(log, (Lines{"Main update"}));
    EXPECT_FLOAT_EQ(StripX(), 0.0f);
}

TEST_F(MainMenuScreensTest,
       ATabSlidesToItsScreenOnRealTimeWhileGameTimeStandsStillAndTheLeftScreenClosesAtTheEnd) {
    Build({{"Main"}, {"Upgrade"}, {"Settings"}, {"Shop", false}});
    // Drops the refresh of the start screen, so the log holds just what the taps cause.
    log.clear();
    engine.time().timeScale = 0;  // as the upgrade screen holds it
    ASSERT_TRUE(Tap(1));
    // Upgrade is refreshed but not opened, because it has been active since the menu was built and
    // has not been closed yet.
    EXPECT_EQ(log, (Lines{"Upgrade update"}));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(Tab(0).Button()->Interactable());
    EXPECT_FALSE(Tab(1).Button()->Interactable());
    engine.RunFrames(6);  // 0.1 s of real time
    // The strip runs from 0 to -W, so these two bounds show it is well under way and not yet
    // there. A slide on game time would still be at 0, with the time scale at zero.
    EXPECT_LT(StripX(), -0.1f * W());
    EXPECT_GT(StripX(), -0.9f * W());
    EXPECT_GT(Width(1), 200.0f);
    EXPECT_LT(Width(1), 400.0f);
    EXPECT_EQ(log, (Lines{"Upgrade update"})) << "the screen left stays until the slide ends";
    // With the 6 frames before, this makes 36, or 0.6 s, which is past the 0.5 s that the tabs
    // take to change width.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(StripX(), -W());
    EXPECT_FLOAT_EQ(Width(1), 400.0f);
    EXPECT_FLOAT_EQ(Width(0), 200.0f);
    EXPECT_EQ(log, (Lines{"Upgrade update", "Main close"}));
    EXPECT_FALSE(Object("Main").ActiveSelf());

    // Back: the closed screen opens again before it is refreshed; the one left closes at the end.
    log.clear();
    ASSERT_TRUE(Tap(0));
    EXPECT_EQ(log, (Lines{"Main open", "Main update"}));
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(StripX(), 0.0f);
    EXPECT_EQ(log, (Lines{"Main open", "Main update", "Upgrade close"}));
    EXPECT_FALSE(Tap(0)) << "the selected tab takes no tap";
}

TEST_F(MainMenuScreensTest, ASlideCutShortClosesTheScreenItLeftAtOnce) {
    Build({{"Main"}, {"Upgrade"}, {"Settings"}});
    log.clear();
    Bar().OpenPanel("Upgrade", false);
    // Two frames are far too few to finish a slide, so the next call interrupts the one to
    // Upgrade.
    engine.RunFrames(2);
    Bar().OpenPanel("Settings", false);
    // Main is closed before Settings is refreshed, and without running any more frames. Upgrade
    // then becomes the screen being left and closes when the second slide ends.
    EXPECT_EQ(log, (Lines{"Upgrade update", "Main close", "Settings update"}));
    engine.RunFrames(30);
    EXPECT_EQ(log, (Lines{"Upgrade update", "Main close", "Settings update", "Upgrade close"}));
    // Settings has index 2 on the strip, hence two canvas widths to the left.
    EXPECT_FLOAT_EQ(StripX(), -2 * W());
}

TEST_F(MainMenuScreensTest, ATabThatDoesNotWorkYetAndAnUnknownKeyLeaveTheStripWhereItIs) {
    Build({{"Main"}, {"Upgrade"}, {"Shop", false}});
    log.clear();
    // Tab 2 is Shop in this set. The frames that follow give an unwanted slide time to show
    // itself.
    Tap(2);
    engine.RunFrames(30);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(StripX(), 0.0f);
    EXPECT_TRUE(log.empty());

    StorageTest::LogCapture capture;
    // "Raid" is the key of neither a screen nor a tab, so the call logs an error and moves
    // nothing, yet the old selection is still cleared.
    Bar().OpenPanel("Raid", false);
    engine.RunFrames(30);
    EXPECT_TRUE(capture.Has(Platform::Log::Level::Error, {"(findScreen == null"}));
    EXPECT_FLOAT_EQ(StripX(), 0.0f);
    EXPECT_TRUE(log.empty()) << "no screen is refreshed or closed";
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false})) << "no tab has that key";
}

TEST_F(MainMenuScreensTest, ResetGoesBackToTheStartScreenAtOnceAndSoDoesTheMenuShownAgain) {
    Build({{"Main"}, {"Upgrade"}, {"Settings"}, {"Shop", false}}, "Upgrade");
    engine.RunFrames(30);  // the slide animates even at the start; the tabs do not
    EXPECT_FLOAT_EQ(StripX(), -W()) << "the start key need not be the first screen";
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    // The second argument skips the animation of the tabs, so the width can be checked without
    // running a frame.
    Bar().OpenPanel("Settings", true);
    EXPECT_FLOAT_EQ(Width(2), 400.0f) << "skipping sets the tabs at once";
    engine.RunFrames(30);
    // Hiding and showing the whole menu has to bring back the start screen, here Upgrade, although
    // Settings was the last one opened.
    menu->SetActive(false);
    menu->SetActive(true);
    engine.RunFrames(30);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FLOAT_EQ(StripX(), -W());
    EXPECT_FLOAT_EQ(Width(1), 400.0f);
    EXPECT_FLOAT_EQ(Width(2), 200.0f);
}

// Calls the five operations in turn on one bar, and after each checks every tab's flag and size
// and the highlight's position. The same index picks the tab, the operation and the flag, so those
// three lists must keep one order.
TEST(BottomPanelTest, EachOperationWidensItsOwnTabAndOnlyTheShopTabMovesTheHighlight) {
    Platform::Engine engine;
    engine.NewScene("menu");
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    BottomPanel& bar = engine.CreateObject("Bar", &canvas).AddComponent<BottomPanel>();
    std::vector<RectTransform*> tabs;
    for (int i = 0; i < 5; ++i) {
        GameObject& tab = engine.CreateObject("Tab" + std::to_string(i), &canvas);
        tabs.push_back(&RectTransform::Require(tab));
        // Each tab gets its own x, from 100 to 500, so the highlight's position tells which tab it
        // was moved to.
        tab.transform().SetPosition({100.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
    }
    bar.shop = tabs[0];
    bar.shape = tabs[1];
    bar.raid = tabs[2];
    bar.weapon = tabs[3];
    bar.character = tabs[4];
    Platform::Image& highlight = engine.CreateObject("Highlight", &canvas).AddComponent<Platform::Image>();
    bar.image = &highlight;
    // A marker position that no tab has, so an unmoved highlight can be recognised.
    highlight.rectTransform().SetAnchoredPosition({-1.0f, -1.0f});

    const std::vector<void (BottomPanel::*)()> operations = {
        &BottomPanel::ShopButton, &BottomPanel::ShapeButton, &BottomPanel::RaidButton,
        &BottomPanel::WeaponButton, &BottomPanel::CharacterButton};
    // Counts down 4, 3, 2, 1, 0; the test comes before the decrement, so the unsigned index never
    // wraps inside the loop. The shop has to be last because it moves the highlight, and the other
    // four are checked against the marker position.
    for (std::size_t chosen = operations.size(); chosen-- > 0;) {  // the shop last
        SCOPED_TRACE("tab " + std::to_string(chosen));
        (bar.*operations[chosen])();
        engine.Step();
        const bool flags[] = {bar.isShopActiv, bar.isShapeActiv, bar.isRaidActiv, bar.isWeaponActiv,
                              bar.isCaracterActiv};
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(flags[i], i == chosen);
            EXPECT_EQ(tabs[i]->SizeDelta(),
                      i == chosen ? glm::vec2(400.0f, 222.0f) : glm::vec2(200.0f, 222.0f));
        }
        // For the shop the highlight takes the tab's x, 100 here, and a fixed y of 328. For the
        // others it must still be at the marker.
        const glm::vec2 expected =
            chosen == 0 ? glm::vec2(tabs[0]->transform().Position().x, 328.0f) : glm::vec2(-1.0f, -1.0f);
        EXPECT_EQ(highlight.rectTransform().AnchoredPosition(), expected);
    }
}

}  // namespace
