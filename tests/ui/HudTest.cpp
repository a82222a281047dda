// The in-level HUD piece by piece, each built from content the way the layout builds it: the runtime
// panel (level label, kill-progress slider, showing and hiding), the coin counter, the grenade button
// and its cool-down, the cell bar and the slide-ins. Frames are 1/60 s of game time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/BaseAnalyticsManager.h"
#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "game_data/PlayerData.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "support/TestHelpers.h"
#include "ui/CellBar.h"
#include "ui/GrenadeButton.h"
#include "ui/MoveToTweenAnimation.h"
#include "ui/RuntimePanel.h"
#include "ui/UI_CoinsViewer.h"
#include "weapons/GrenadeData.h"

namespace {

// Content creates the probe by its type name, so a test has no constructor through which to hand
// it a list. This pointer is the way in: it is set from SetUp to TearDown, and while it is null a
// report is dropped.
std::vector<std::string>* heard = nullptr;

// An analytics service that only notes the grenade reports.
class HudAnalyticsProbe : public Analytics::BaseAnalyticsManager {
    GA_COMPONENT(HudAnalyticsProbe, Analytics::BaseAnalyticsManager)
public:
    // The empty bodies keep other reports out of the list, so a test can compare the whole
    // timeline and not just search it.
    void Init() override {}
    void RateItEvent(int) override {}
    void ChangeMusicSettingsEvent(bool) override {}
    void ChangeSoundSettingsEvent(bool) override {}
    void ChangeVibroSettingsEvent(bool) override {}
    void ClickingPlayButtonEvent() override {}
    void UpgradeWeaponEvent(const Assets::FirearmAsset&) override {}
    void BuyGrenadeEvent(const std::string&) override {}
    void SelectTalentEvent(int, const std::string&) override {}
    void ChangeTalaentsListForAdEvent(int) override {}
    void StartLevelEvent(int) override {}
    void CompleteLevelEvent(const GameData::LevelSessionData&) override {}
    void FaildLevelEvent(const GameData::LevelSessionData&) override {}
    void ClickGetDoubleCoinsRewardEvent(int) override {}
    void KeptMidLevelReward(int) override {}
    void HandGrenadeBought(int level, const std::string& name) override {
        if (heard != nullptr)
            heard->push_back("analytics hand_grenade_bought " + std::to_string(level) + " " + name);
    }
};
// Registration is what lets the content in Managers() ask for this component by the string
// "HudAnalyticsProbe".
GA_REGISTER_COMPONENT(HudAnalyticsProbe)

}  // namespace

namespace {

using nlohmann::json;
using Platform::GameObject;

// Serves as the largest step a slider filling one unit per second may take in a frame, about
// 0.0167.
constexpr float Frame = 1.0f / 60.0f;

json Rect(json size = {100, 100}) {
    return {{"type", "RectTransform"}, {"fields", {{"sizeDelta", std::move(size)}}}};
}
json TextWidget(const std::string& text = "") {
    return {{"type", "Text"}, {"fields", {{"text", text}, {"fontSize", 64}}}};
}
// Without a component name the result refers to the object itself, as progressFillEdge needs; with
// one it refers to that component on the object.
json Ref(const std::string& id, const std::string& component = "") {
    json r = {{"object", id}};
    if (!component.empty())
        r["component"] = component;
    return r;
}
// The name doubles as the id, so one string serves both a Ref() in content and a Transform::Find()
// path in a test. Names must therefore be unique within a tree that refers to them.
json Node(const std::string& name, json components, json children = json::array()) {
    return {{"name", name},
            {"id", name},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

// A scene with a save store, a canvas and the managers the HUD talks to (coins, grenade templates,
// analytics); each test adds the HUD pieces it needs from content.
class HudTest : public ::testing::Test {
protected:
    // The run data is static and outlives a test, so it is reset before anything reads it. The
    // stores are set before the scene is made, and the timeline is opened to the probe last.
    void SetUp() override {
        GameDataManager::ResetRunData();
        auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
        // A fatal failure here makes gtest skip the test body, so no test runs on a null store or
        // engine.
        ASSERT_TRUE(opened.store) << opened.error;
        save = std::move(opened.store);
        engine = std::make_unique<Platform::Engine>();
        // The engine receives a plain pointer; the fixture goes on owning the store and must keep
        // it alive as long as the engine.
        engine->SetStores(save.get(), nullptr);
        engine->GetSystem<Platform::AnalyticsLog>().SetPath(analyticsPath.string());
        engine->NewScene("Level");
        heard = &timeline;
    }
    // The probe is cut off first, so nothing reported while the scene goes down lands in the
    // timeline. The engine goes before the reset, so its components still find their run data as
    // they are destroyed.
    void TearDown() override {
        heard = nullptr;
        engine.reset();
        GameDataManager::ResetRunData();
    }

    /// The managers: the coin balance (starting at `coins`), the grenade templates, analytics.
    void Managers(int coins = 0) {
        // The balance goes into the store before the manager is built, because the manager takes
        // its starting coins from this key.
        save->SetInt("coinsAvailable", coins);
        Build(Node("CurrencyManager", {{{"type", "CurrencyManager"}}}));
        // This is the one grenade template loaded. Its spelling has to match the default key in
        // GrenadeButtonTest::Make; a key such as "NoSuchGrenade" finds no template.
        Build(Node("GameAssets",
                   {{{"type", "GameAssets"},
                     {"fields", {{"grenadesCollections", {{{"template", "Grenades/Greanade1"}}}}}}}}));
        // Both components sit on one object, and the manager's list points back at that same
        // object by id, so reports to the manager are passed on to the probe.
        Build(Node("Analytics",
                   {{{"type", "HudAnalyticsProbe"}},
                    {{"type", "AnalyticsManager"},
                     {"fields", {{"analyticsManagers", {Ref("Analytics", "HudAnalyticsProbe")}}}}}}));
    }
    /// Builds `object` on the canvas (made on first use) and wakes it.
    GameObject& Build(json object, bool onCanvas = false) {
        // The canvas is made once per test and reused by later builds. Objects built with onCanvas
        // false become scene roots.
        if (onCanvas && canvas == nullptr) {
            canvas = &engine->CreateObject("Canvas");
            canvas->AddComponent<Platform::Canvas>();
        }
        std::string error;
        auto built = engine->Content().BuildObject(object, "hud.json", error);
        EXPECT_NE(built, nullptr) << error;
        // The failure is already recorded above; an empty object is returned because the function
        // must give back a reference.
        if (built == nullptr)
            return engine->CreateObject("missing");
        // The reference is taken before the pointer is moved into the engine, which owns the tree
        // from then on. It stays valid until the object is destroyed.
        GameObject& go = *built;
        engine->AddLiveTree(std::move(built), &engine->ActiveScene(), onCanvas ? canvas : nullptr);
        return go;
    }
    // The path is walked from root, with a slash for each step down: "progressSlider/progressBar"
    // is a child of a child. An empty path means root itself, and a path not found fails the test
    // and falls back to root.
    template <typename T>
    T& Get(GameObject& root, const std::string& path = "") const {
        GameObject* go = &root;
        if (!path.empty()) {
            Platform::Transform* found = root.transform().Find(path);
            EXPECT_NE(found, nullptr) << path;
            go = found != nullptr ? &found->gameObject() : &root;
        }
        T* c = go->GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // Reads the whole file again at each call, so it shows what was logged up to that moment.
    // Parsing runs with exceptions off: a malformed line becomes a discarded value and does not
    // end the test with a throw.
    std::vector<json> AnalyticsLines() const {
        std::vector<json> lines;
        std::istringstream in(StorageTest::ReadFile(analyticsPath));
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line, nullptr, false));
        return lines;
    }

    // Order matters here: analyticsPath is built from scratch, and members are destroyed in
    // reverse, so the store closes before the directory under it is removed.
    StorageTest::ScratchDirectory scratch;
    std::filesystem::path analyticsPath = scratch.path / "analytics.jsonl";
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
    // Owned by the engine; null until the first build that asks for a canvas.
    GameObject* canvas = nullptr;
    // Throws and analytics reports share this one list, which is how a test can check their order
    // relative to each other.
    std::vector<std::string> timeline;
};

// ---- runtime panel ------------------------------------------------------------------------------

// The panel with its level labels and a progress slider whose handle is the fill-edge marker.
json PanelContent(bool withNextLabel) {
    // progressFillEdge is given as an object and not as a component, since the panel switches the
    // whole marker on and off.
    json fields = {
        {"currLvlTxt", Ref("currLvlTxt", "Text")},    {"progressSlider", Ref("progressSlider", "Slider")},
        {"progressBar", Ref("progressBar", "Image")}, {"progressFillEdge", Ref("progressFillEdge")},
        {"waveNoText", Ref("waveNoText", "Text")},    {"coinsText", Ref("coinsText", "Text")}};
    // The wave text starts as "wave 2" and the bar starts full, so a reset that did nothing would
    // be noticed. The bar and the edge marker are children of the slider, hence paths such as
    // "progressSlider/progressBar".
    json children = {
        Node("currLvlTxt", {Rect(), TextWidget()}), Node("waveNoText", {Rect(), TextWidget("wave 2")}),
        Node("coinsText", {Rect(), TextWidget()}),
        Node("progressSlider",
             {Rect({500, 40}),
              {{"type", "Slider"},
               {"fields",
                {{"fillRect", Ref("progressBar", "RectTransform")},
                 {"handleRect", Ref("progressFillEdge", "RectTransform")}}}}},
             {Node("progressBar", {Rect(), {{"type", "Image"}, {"fields", {{"fillAmount", 1}}}}}),
              Node("progressFillEdge", {Rect(), {{"type", "Image"}}})})};
    // Without this label the field is left out of the content altogether, and the panel has to
    // cope with an unset reference.
    if (withNextLabel) {
        fields["nextLvlTxt"] = Ref("nextLvlTxt", "Text");
        children.push_back(Node("nextLvlTxt", {Rect(), TextWidget("?")}));
    }
    // RuntimePanel has to stay the second component, because the show-and-hide test adds the
    // joystick field through components[1].
    json panel =
        Node("RuntimePanel", {Rect({1080, 1920}), {{"type", "RuntimePanel"}, {"fields", fields}}}, children);
    return panel;
}

TEST_F(HudTest, SetLvlTxtShowsLvlAndTheNumberAndTheBareNumberInTheSecondLabel) {
    struct Case {
        bool nextLabel;
        int level;
        const char* label;
    };
    // The second case has no second label and checks that setting the level still works; the third
    // checks that a longer number is shown in full.
    const Case cases[] = {{true, 7, "Lvl 7"}, {false, 7, "Lvl 7"}, {true, 120, "Lvl 120"}};
    for (const Case& c : cases) {
        GameObject& root = Build(PanelContent(c.nextLabel), true);
        auto& panel = Get<RuntimePanel>(root);
        panel.SetLvlTxt(c.level);
        EXPECT_EQ(Get<Platform::Text>(root, "currLvlTxt").GetText(), c.label);
        if (c.nextLabel) {
            EXPECT_EQ(Get<Platform::Text>(root, "nextLvlTxt").GetText(), std::to_string(c.level));
        }
        // The next case builds a panel with the same ids, so this one is removed at once to leave
        // no doubt which label a reference means.
        engine->DestroyImmediate(root);
    }
}

TEST_F(HudTest, TheProgressSliderFillsAtOneSliderPerSecondNeverGoesDownAndRestartsFromWhereItIs) {
    GameObject& root = Build(PanelContent(false), true);
    auto& panel = Get<RuntimePanel>(root);
    auto& slider = Get<Platform::Slider>(root, "progressSlider");
    GameObject& edge = Get<Platform::Image>(root, "progressSlider/progressFillEdge").gameObject();
    engine->RunFrames(1);

    panel.SetRuntimeProgressBar(0.5f);
    // Twelve frames at one unit per second come to about 0.2, well short of the 0.5 target, so the
    // slider is still moving in each frame sampled.
    std::vector<float> values;
    for (int i = 0; i < 12; ++i) {
        engine->RunFrames(1);
        values.push_back(slider.Value());
    }
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_GT(values[i], values[i - 1]);
        // The small extra term absorbs float rounding in the difference of two slider values.
        EXPECT_LE(values[i] - values[i - 1], Frame + 1e-5f) << "frame " << i;
    }
    EXPECT_TRUE(edge.ActiveSelf()) << "the edge marker shows while the slider fills";

    // Restarted mid-fill: on from where it is, towards the new target.
    const float midway = slider.Value();
    panel.SetRuntimeProgressBar(0.8f);
    engine->RunFrames(1);
    EXPECT_GT(slider.Value(), midway);
    // The slider is near 0.2 here. A restart from zero would fail the check above, and a jump to
    // 0.8 would fail this one, which allows two frames of movement, about 0.033.
    EXPECT_LE(slider.Value(), midway + 2 * Frame + 1e-5f);

    // A lower target leaves the slider where it is.
    panel.SetRuntimeProgressBar(0.1f);
    const float before = slider.Value();
    engine->RunFrames(10);
    EXPECT_FLOAT_EQ(slider.Value(), before);
    // ProgressValue() gives the target last set, not what the slider shows: it reads 0.1 while the
    // slider stays above 0.2.
    EXPECT_FLOAT_EQ(panel.ProgressValue(), 0.1f);
    EXPECT_FALSE(edge.ActiveSelf()) << "a target reached hides the edge marker";

    panel.SetRuntimeProgressBar(1.7f);  // an overcount fills the slider, no more
    EXPECT_FLOAT_EQ(panel.ProgressValue(), 1.0f);
    // From a little over 0.2 to 1.0 takes about 0.8 s, or some 47 frames, so 60 are enough to
    // finish.
    engine->RunFrames(60);
    EXPECT_NEAR(slider.Value(), 1.0f, 0.001f);
}

TEST_F(HudTest, ResetRuntimePanelEmptiesTheSliderAndTheBarAndClearsTheWaveText) {
    GameObject& root = Build(PanelContent(false), true);
    auto& panel = Get<RuntimePanel>(root);
    auto& slider = Get<Platform::Slider>(root, "progressSlider");
    engine->RunFrames(1);
    panel.SetRuntimeProgressBar(1.0f);
    // Twenty frames bring the slider to about a third, so a fill is under way when the reset
    // comes.
    engine->RunFrames(20);  // still filling

    panel.ResetRuntimePanel();
    // A fill left running would have moved the slider by about 0.08 in these frames, so the zero
    // below shows that it was stopped and not only set back.
    engine->RunFrames(5);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f) << "the fill in progress stops too";
    EXPECT_FLOAT_EQ(Get<Platform::Image>(root, "progressSlider/progressBar").FillAmount(), 0.0f);
    EXPECT_EQ(Get<Platform::Text>(root, "waveNoText").GetText(), "");
    EXPECT_FLOAT_EQ(panel.ProgressValue(), 0.0f);
}

TEST_F(HudTest, ShowingThePanelShowsTheStickTheBalanceAndEnablesTheHeroHidingItLetsGoOfTheStick) {
    Managers(40);
    // No content refers to the hero; the panel has to find it by itself when it is shown.
    auto& hero = engine->CreateObject("Player").AddComponent<Player>();
    json panel = PanelContent(false);
    // The panel starts hidden, so Show() is what activates it.
    panel["active"] = false;
    panel["components"][1]["fields"]["floatingJoystick"] = Ref("Stick", "FloatingJoystick");
    // Anchors from corner to corner with no extra size stretch the rectangle over its parent, so
    // the stick can be touched at any point of the screen.
    const json fullScreen = {
        {"type", "RectTransform"},
        {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
    // The stick and the panel are siblings, so hiding the panel does not hide the stick by itself;
    // the panel has to do that through its reference. Building both in one tree lets that
    // reference resolve.
    GameObject& hud =
        Build(Node("Hud", {fullScreen},
                   {Node("Stick", {fullScreen, {{"type", "Image"}}, {{"type", "FloatingJoystick"}}}), panel}),
              true);
    GameObject& stickObject = hud.transform().Find("Stick")->gameObject();
    GameObject& root = hud.transform().Find("RuntimePanel")->gameObject();
    auto& stick = Get<Platform::FloatingJoystick>(stickObject);
    engine->RunFrames(1);
    // Switched off first, so that finding the hero enabled below can only be the work of Show().
    hero.EnablePlayer(false);

    Get<RuntimePanel>(root).Show();
    EXPECT_TRUE(hero.IsPlayerEnabled()) << "the hero found as the one hero";
    EXPECT_TRUE(stickObject.ActiveSelf());
    EXPECT_EQ(Get<Platform::Text>(root, "coinsText").GetText(), "40");

    auto& ui = engine->GetSystem<Platform::UiSystem>();
    // Pointer 1 goes down a quarter of the way across the screen and is dragged 200 to the right,
    // enough to push the stick past half. It is never lifted, so the release checked below has to
    // come from Close().
    ui.PointerDown(ui.ScreenSize() * 0.25f, 1);
    ui.PointerMove(ui.ScreenSize() * 0.25f + glm::vec2(200, 0), 1);
    ASSERT_TRUE(stick.IsHeldByPointer());
    ASSERT_GT(stick.Horizontal(), 0.5f);

    Get<RuntimePanel>(root).Close();
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_FALSE(stick.IsHeldByPointer());
    EXPECT_EQ(stick.Horizontal(), 0.0f) << "the hero stops with the stick";
    EXPECT_FALSE(stickObject.ActiveSelf());
}

TEST_F(HudTest, UpdateCoinsPaysTheLevelsCoinsOnceMoreSavesAndTellsFirebase) {
    Managers(40);
    GameObject& root = Build(PanelContent(false), true);
    engine->RunFrames(1);
    // These coins are recorded for the level; UpdateCoins() is what pays them into the balance: 40
    // + 15 = 55, in memory and in the store.
    GameDataManager::GetGameSessionData().LevelSessionData().AddGetCoins(15);

    Get<RuntimePanel>(root).UpdateCoins();
    EXPECT_EQ(Economy::CurrencyManager::Instance()->GetCoins(), 55);
    EXPECT_EQ(save->GetInt("coinsAvailable", -1), 55);
    const auto lines = AnalyticsLines();
    ASSERT_FALSE(lines.empty());
    // Only the last line is checked, since other events may have been logged before it.
    EXPECT_EQ(lines.back().value("provider", ""), "firebase");
    EXPECT_EQ(lines.back().value("event", ""), "double_mid_level");
}

// ---- coin counter -------------------------------------------------------------------------------

json CoinsContent(const char* mode) {
    // The viewer writes to the Text on its own object, named through the object's own id. The "-"
    // shows whether the viewer has written anything yet.
    return Node("Coins", {Rect(),
                          TextWidget("-"),
                          {{"type", "UI_CoinsViewer"},
                           {"fields", {{"text", Ref("Coins", "Text")}, {"mainSetMode", mode}}}}});
}

TEST_F(HudTest, ASmoothCounterCountsUpOneCoinPerFrameAndJumpsDownAtOnce) {
    Managers(100);
    GameObject& coins = Build(CoinsContent("Normal"), true);
    auto& viewer = Get<UI::UI_CoinsViewer>(coins);
    auto& text = Get<Platform::Text>(coins);
    engine->RunFrames(1);
    ASSERT_EQ(text.GetText(), "100");
    // The counter starts as Normal so that it shows 100 straight away; the switch to Smooth makes
    // only the changes after it count up.
    viewer.SetMainSetMode(UI::CoinsSetMode::Smooth);
    Economy::CurrencyManager& currency = *Economy::CurrencyManager::Instance();

    currency.AddCoins(3, true);
    // The first entry is read before any frame has run: the change itself already shows 101. Two
    // frames then bring 102 and 103, and the third has nothing left to add.
    std::vector<std::string> shown{text.GetText()};
    for (int i = 0; i < 3; ++i) {
        engine->RunFrames(1);
        shown.push_back(text.GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"101", "102", "103", "103"}));

    // Coins spent: counting up from 103 would go on showing what is gone.
    currency.RemoveCoins(50, true);
    // Read without a frame in between: 103 - 50 = 53 has to show as soon as the coins are removed.
    EXPECT_EQ(text.GetText(), "53");
    EXPECT_EQ(viewer.NowShowCountCoins(), 53);
    engine->RunFrames(3);
    EXPECT_EQ(text.GetText(), "53");
}

TEST_F(HudTest, ANormalCounterShowsEveryBalanceAtOnce) {
    Managers(7);
    GameObject& coins = Build(CoinsContent("Normal"), true);
    engine->RunFrames(1);
    auto& text = Get<Platform::Text>(coins);
    EXPECT_EQ(text.GetText(), "7");
    Economy::CurrencyManager::Instance()->AddCoins(250, false);
    // No frame runs between the change and this check, so the viewer must update within the call
    // that changes the balance.
    EXPECT_EQ(text.GetText(), "257");
    Economy::CurrencyManager::Instance()->SetCoins(0, false);
    EXPECT_EQ(text.GetText(), "0");
}

TEST_F(HudTest, ACounterWithoutACurrencyManagerLogsTheErrorAndKeepsItsText) {
    // The capture has to exist before the counter is built, or an error logged as it wakes would
    // be missed. Managers() is left out on purpose: that is what leaves the counter without a
    // currency manager.
    StorageTest::LogCapture log;
    GameObject& coins = Build(CoinsContent("Smooth"), true);
    engine->RunFrames(3);
    EXPECT_TRUE(log.Has(Platform::Log::Level::Error, {"currencyManager == null"}));
    EXPECT_EQ(Get<Platform::Text>(coins).GetText(), "-");
}

// ---- grenade button -----------------------------------------------------------------------------

json GrenadeContent(float reloadSeconds) {
    // The button starts not interactable in content, so a test that finds it on knows the grenade
    // button switched it on.
    return Node("GrenadeButton",
                {Rect({190, 190}),
                 {{"type", "Image"}},
                 {{"type", "Button"}, {"fields", {{"interactable", false}}}},
                 {{"type", "GrenadeButton"},
                  {"fields",
                   {{"countText", Ref("countText", "Text")},
                    {"fillMask", Ref("fillMask", "Image")},
                    {"reloadButtonTime", reloadSeconds}}}}},
                {Node("countText", {Rect(), TextWidget()}),
                 Node("fillMask", {Rect(), {{"type", "Image"}, {"fields", {{"type", "Filled"}}}}})});
}

class GrenadeButtonTest : public HudTest {
protected:
    /// The button with `count` grenades of `key` in the current record, started.
    void Make(int count, const std::string& key = "Greanade1", float reloadSeconds = 1.0f) {
        Managers();
        // The current record is filled in place before the button is built, so the button finds
        // its key and count when it starts.
        Weapons::GrenadeData& record = GameDataManager::GetPlayerData().NowUsedGrenadeData();
        record.UpdateData(Weapons::GrenadeData(key, count, 1));
        root = &Build(GrenadeContent(reloadSeconds), true);
        button = &Get<UI::GrenadeButton>(*root);
        // Notes the count as it stands when the event is raised. "left 2" after starting with
        // three shows that the grenade is taken from the record before listeners hear of the
        // throw.
        button->OnClick.Subscribe([this](Weapons::GrenadeData& data) {
            timeline.push_back("throw " + data.Key + " left " + std::to_string(data.Count));
        });
        // One frame lets the button start, which begins the first cool-down where there is a
        // grenade to wait for.
        engine->RunFrames(1);
    }
    Weapons::GrenadeData& Record() { return GameDataManager::GetPlayerData().NowUsedGrenadeData(); }
    std::string Count() { return Get<Platform::Text>(*root, "countText").GetText(); }
    float Fill() { return Get<Platform::Image>(*root, "fillMask").FillAmount(); }
    bool Interactable() { return button->Button()->Interactable(); }
    void Tap() { button->Button()->Press(); }
    // A click that reaches the button however it is set (a bound call, another caller).
    void ForcedClick() { button->Button()->OnClick.Raise(); }

    GameObject* root = nullptr;
    UI::GrenadeButton* button = nullptr;
};

TEST_F(GrenadeButtonTest, TheButtonIsReadyOnlyAfterACoolDownAndEachThrowStartsAnother) {
    Make(3);
    EXPECT_EQ(Count(), "x3");
    EXPECT_FALSE(Interactable()) << "a first cool-down runs at start";
    // Half of the one-second cool-down, plus the frame already run in Make(), gives a fill a
    // little above 0.5; the tolerance covers that frame.
    TestSupport::RunSeconds(*engine, 0.5);
    EXPECT_NEAR(Fill(), 0.5f, 0.05f) << "the mask fills linearly";
    EXPECT_FALSE(button->IsReadyToClick());
    // About 1.07 s have now passed since the start, just over the one-second cool-down.
    TestSupport::RunSeconds(*engine, 0.55);
    EXPECT_TRUE(Interactable());
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    Tap();
    EXPECT_EQ(Count(), "x2");
    EXPECT_EQ(Record().Count, 2);
    EXPECT_FALSE(Interactable());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    // Its lack of effect is proved further down: the timeline holds two throws and not three.
    ForcedClick();  // during the cool-down: nothing
    TestSupport::RunSeconds(*engine, 1.05);
    Tap();
    // Each throw is heard before its analytics report. The level in the report is 0 because no
    // level has been started since the run data was reset.
    EXPECT_EQ(timeline, (std::vector<std::string>{
                            "throw Greanade1 left 2", "analytics hand_grenade_bought 0 Greanade1",
                            "throw Greanade1 left 1", "analytics hand_grenade_bought 0 Greanade1"}));
    EXPECT_EQ(Count(), "x1");
    EXPECT_EQ(GameDataManager::GetPlayerData().NowUsedGrenadeData().Count, 1);
}

TEST_F(GrenadeButtonTest, WithNoGrenadesTheButtonIsOffAndGrenadesReceivedDuringTheCoolDownStartIt) {
    Make(0);
    EXPECT_EQ(Count(), "x0");
    // Twice the cool-down passes and the button is still off, so the time spent without grenades
    // does not count towards it.
    TestSupport::RunSeconds(*engine, 2);
    EXPECT_FALSE(Interactable());
    EXPECT_TRUE(button->IsPlayReload()) << "the first cool-down is still owed";
    ForcedClick();
    EXPECT_EQ(Record().Count, 0);

    Record().AddGrenade(2);  // bought in the menu
    // Checked without running a frame: the record itself tells the button that its count has
    // changed.
    EXPECT_EQ(Count(), "x2");
    EXPECT_FALSE(Interactable());
    // The full second is counted from the arrival of the grenades, although two seconds had
    // already gone by.
    TestSupport::RunSeconds(*engine, 1.05);
    EXPECT_TRUE(Interactable());

    // Two grenades: the first tap leaves one, the second falls in the cool-down and takes nothing,
    // and the tap after the wait leaves none.
    Tap();
    Tap();  // not ready again
    TestSupport::RunSeconds(*engine, 1.05);
    Tap();
    EXPECT_EQ(Count(), "x0");
    EXPECT_FALSE(Interactable());
    TestSupport::RunSeconds(*engine, 2);
    EXPECT_FALSE(Interactable()) << "the last throw leaves nothing to cool down for";
    EXPECT_EQ(timeline.size(), 4u);  // two throws, each reported
}

TEST_F(GrenadeButtonTest, ARecordWithoutAGrenadeTemplateKeepsTheButtonOffWithOneWarning) {
    StorageTest::LogCapture log;
    Make(3, "NoSuchGrenade");
    TestSupport::RunSeconds(*engine, 2);
    // A changed count and more waiting give the button further chances to warn, so the single
    // warning expected below is a real limit.
    Record().AddGrenade(1);
    TestSupport::RunSeconds(*engine, 2);
    ForcedClick();

    EXPECT_FALSE(Interactable());
    EXPECT_EQ(Count(), "x4");
    EXPECT_EQ(Record().Count, 4) << "no grenade taken";
    EXPECT_TRUE(timeline.empty()) << "no throw, no analytics";
    int warnings = 0;
    // Counts the captured lines that name the key, whatever their level; a second mention at any
    // level would fail the test.
    for (const auto& [level, line] : log.lines)
        warnings += line.find("NoSuchGrenade") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

// ---- cell bar and slide-ins ---------------------------------------------------------------------

TEST_F(HudTest, CellBarFillShowsTheFirstCellsFilledAndTheRestEmpty) {
    GameObject& go = engine->CreateObject("Bar");
    auto& bar = go.AddComponent<UI::CellBar>();
    std::vector<Platform::Ref<Platform::Image>> cells;
    for (int i = 0; i < 3; ++i)
        cells.emplace_back(&engine->CreateObject("cell", &go).AddComponent<Platform::Image>());
    bar.SetCells(cells);
    bar.SetSprites("full", "empty");
    // Turns the cells into a short string, such as "FEE" for one filled cell of three. A cell with
    // neither sprite shows as "?", so a cell that was never set cannot pass for an empty one.
    auto shown = [&] {
        std::string s;
        for (const auto& c : cells)
            s += c->Sprite() == "full" ? 'F' : c->Sprite() == "empty" ? 'E' : '?';
        return s;
    };
    struct Case {
        int count;
        const char* expect;
    };
    // Counts beyond either end are held to the range: 5 fills all three cells and -1 fills none.
    // The same bar is used throughout, so going from 5 to -1 also checks that filled cells are
    // emptied again.
    const Case cases[] = {{0, "EEE"}, {1, "FEE"},  {2, "FFE"}, {3, "FFF"},
                          {5, "FFF"}, {-1, "EEE"}, {1, "FEE"}};
    for (const Case& c : cases) {
        bar.Fill(c.count);
        EXPECT_EQ(shown(), c.expect) << "Fill(" << c.count << ")";
    }
    // The bar comes here as "FEE" from the last case, so two cells have to change.
    bar.FullFill();
    EXPECT_EQ(shown(), "FFF");
}

TEST_F(HudTest, ASlideInStartsAtItsStartPointAndEndsOnTheTargetAndARestartBeginsAgain) {
    GameObject& moved = engine->CreateObject("moved");
    GameObject& from = engine->CreateObject("from");
    GameObject& to = engine->CreateObject("to");
    from.transform().SetPosition({0, 100, 0});
    to.transform().SetPosition({0, 300, 0});
    // A plain local object, not a component in the scene; it still moves as the engine's frames
    // run.
    MoveToTweenAnimation slide;
    slide.moveObject = &moved;
    slide.startPos = &from;
    slide.targetPos = &to;
    slide.duration = 0.5f;
    int completed = 0;

    slide.Play([&] { ++completed; });
    // Play() puts the object on its start point at once, before any frame has run.
    EXPECT_FLOAT_EQ(moved.transform().Position().y, 100.0f);
    TestSupport::RunSeconds(*engine, 0.25);
    // Half of the 0.5 s has passed, so the height is 100 + 200 * 0.5 = 200. One frame moves it by
    // about 6.7, so the tolerance of 8 allows for one frame more or less.
    EXPECT_NEAR(moved.transform().Position().y, 200.0f, 8.0f) << "linear";
    slide.Play();  // again from the start; the first run never completes
    EXPECT_FLOAT_EQ(moved.transform().Position().y, 100.0f);
    to.transform().SetPosition({0, 400, 0});  // the layout moved the target meanwhile
    // Ending at 400 and not at 300 shows that the target is read while the slide runs, not fixed
    // when Play() is called.
    TestSupport::RunSeconds(*engine, 0.6);
    EXPECT_FLOAT_EQ(moved.transform().Position().y, 400.0f);
    // The first run was replaced halfway and the second was given no callback, so the counter must
    // stay at zero.
    EXPECT_EQ(completed, 0);
}

}  // namespace
