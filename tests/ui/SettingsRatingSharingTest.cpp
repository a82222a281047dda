// The settings' switches and link, the rating prompt and the share panel, in a booted small world (the
// save store and the analytics facade are real; the device records what it is asked to do).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "game_data/GameDataManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Deployment.h"
#include "platform/services/Device.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/GameWorld.h"
#include "ui/RateItPanel.h"
#include "ui/SettingPanel.h"
#include "ui/SharePanel.h"

namespace {

using GameTest::GameWorld;
using nlohmann::json;
using Platform::Device;
using Platform::GameObject;
using Lines = std::vector<std::string>;

// Builds a small panel tree from JSON inside a booted world, presses its buttons or calls its
// panels directly, and checks what comes out. Results are read from several places: the device's
// recorded actions, the world's timeline of analytics lines, the save store, and the sprites,
// colours and active flags of the tree. Device actions and the timeline accumulate, so they are
// cleared after set-up and again wherever a test repeats its steps. Store links come from
// deployment settings, which a test can replace at run time.
constexpr const char* kWebLink = "https://store.example/details?id=gun.arena";
// Differs from the web link so that a panel opening the wrong one is noticed.
constexpr const char* kPrivacyLink = "https://gun-arena.example/privacy";

// Makes a JSON reference to an object by id. Without a component name the object itself is meant:
// the rating panel refers to Hud's RuntimePanel, the share panel to the plain Hud object.
json Ref(const std::string& id, const std::string& component = "") {
    json r = {{"object", id}};
    if (!component.empty())
        r["component"] = component;
    return r;
}
// The id is set to the name, so Ref("Hud") resolves to Node("Hud", ...), and names must be unique
// in the tree. Empty lists are passed as json::array() because empty braces would make a null
// value.
json Node(const std::string& name, json components, json children = json::array(), bool active = true) {
    return {
        {"name", name}, {"id", name}, {"active", active}, {"components", components}, {"children", children}};
}

// Depth-first search that tests the root first and returns the first match, or null. It does not
// look at active flags, so closed panels are found as well.
GameObject* FindNamed(GameObject& root, const std::string& name) {
    if (root.Name() == name)
        return &root;
    for (int i = 0; i < root.transform().ChildCount(); ++i)
        if (GameObject* found = FindNamed(root.transform().GetChild(i)->gameObject(), name))
            return found;
    return nullptr;
}

// Holds the world and plain pointers into the tree built for each test. `canvas` and `ui` own
// nothing, since the engine takes over both objects.
class SettingsRatingSharingTest : public ::testing::Test {
public:  // the table of cases below reaches the fixture through its helpers
    void SetUp() override {
        world.BootToMainScene();
        world.RunFrames(2);
        SetLinks(kWebLink, kPrivacyLink);
        // Drops whatever the device recorded during boot, so that Requests() starts empty.
        device().ClearActions();
        canvas = &world.Engine().CreateObject("TestCanvas");
        canvas->AddComponent<Platform::Canvas>();
        json stars = json::array(), starRefs = json::array();
        // Star names count from 1, in step with SelectStart(3), while the reference list and
        // StarColours() count from 0: Star5 is index 4.
        for (int i = 1; i <= 5; ++i) {
            // The outer braces matter: a list of name and value pairs becomes a JSON object, and
            // one more level makes it an array holding that one component.
            stars.push_back(Node("Star" + std::to_string(i), {{{"type", "Image"}}}));
            starRefs.push_back(Ref("Star" + std::to_string(i), "Image"));
        }
        // Hud, Win, Rate and Share start inactive, so a later active flag proves that something
        // opened them. Settings starts active with its buttons live. The Music and Vibration nodes
        // list no Button, yet tests fetch one from them, so those components must supply it.
        const json tree = Node("Ui", json::array(),
                               {Node("Hud", {{{"type", "RuntimePanel"}}}, json::array(), false),
                                Node("Win", json::array(), json::array(), false),
                                Node("Rate",
                                     {{{"type", "RateItPanel"},
                                       {"fields",
                                        {{"runtimePanel", Ref("Hud", "RuntimePanel")},
                                         {"startsImages", starRefs},
                                         {"selectStartColor", {1, 1, 0, 1}},
                                         {"unSelectStartColor", {0, 0, 0, 1}}}}}},
                                     stars, false),
                                Node("Share",
                                     {{{"type", "SharePanel"},
                                       {"fields", {{"runtimePanel", Ref("Hud")}, {"winPanel", Ref("Win")}}}}},
                                     json::array(), false),
                                Node("Settings", {{{"type", "SettingPanel"}}},
                                     {Node("Music", {{{"type", "MusicButton"},
                                                      {"fields",
                                                       {{"onMusicIcon", "MusicOn"},
                                                        {"offMusicIcon", "MusicOff"},
                                                        {"iconImg", Ref("MusicIcon", "Image")}}}}}),
                                      Node("MusicIcon", {{{"type", "Image"}}}),
                                      Node("Vibration", {{{"type", "VibrationButton"},
                                                          {"fields",
                                                           {{"onVibrationIcon", "VibOn"},
                                                            {"offVibrationIcon", "VibOff"},
                                                            {"iconImg", Ref("VibrationIcon", "Image")}}}}}),
                                      Node("VibrationIcon", {{{"type", "Image"}}})})});
        std::string error;
        auto built = world.Engine().Content().BuildObject(tree, "ui.json", error);
        ASSERT_NE(built, nullptr) << error;
        // Kept before the move below. The object stays where it is when ownership passes to the
        // engine.
        ui = built.get();
        world.Engine().AddLiveTree(std::move(built), &world.Engine().ActiveScene(), canvas);
        world.RunFrames(1);
        // Last on purpose: lines written while the tree was built or ran its first frame would
        // otherwise count in the tests.
        world.timeline.clear();
    }
    // Starts from default settings and replaces the whole set, so anything but these two links
    // falls back to its default.
    void SetLinks(const std::string& web, const std::string& privacy) {
        Platform::DeploymentSettings settings;
        settings.storeLinks.web = web;
        settings.storeLinks.privacyPolicy = privacy;
        world.Engine().GetSystem<Platform::Deployment>().SetSettings(settings);
    }
    Device& device() { return world.Engine().GetSystem<Device>(); }
    // Flattens the recorded actions into text in order, so one comparison checks kind, content,
    // order and number. Whatever is neither a vibration nor an opened link is written as a share.
    Lines Requests() {
        Lines lines;
        for (const Device::Action& a : device().Actions())
            lines.push_back(a.kind == Device::Action::Kind::Vibrate   ? "vibrate"
                            : a.kind == Device::Action::Kind::OpenURL ? "open " + a.text
                                                                      : "share " + a.text);
        return lines;
    }
    // By the last name of `path` ("Rate/Star5"), anywhere under the test's tree.
    GameObject& Object(const std::string& path) {
        // "Rate/Star5" is searched as "Star5"; the part before the slash is for the reader and is
        // not checked. Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole
        // string is used.
        GameObject* found = FindNamed(*ui, path.substr(path.rfind('/') + 1));
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    UI::RateItPanel& Rate() { return *Object("Rate").GetComponent<UI::RateItPanel>(); }
    SharePanel& Share() { return *Object("Share").GetComponent<SharePanel>(); }
    std::vector<glm::vec4> StarColours() {
        std::vector<glm::vec4> colours;
        for (int i = 1; i <= 5; ++i)
            colours.push_back(
                Object("Rate/Star" + std::to_string(i)).GetComponent<Platform::Image>()->Color());
        return colours;
    }
    std::string Sprite(const std::string& icon) {
        return Object("Settings/" + icon).GetComponent<Platform::Image>()->Sprite();
    }

    GameWorld world;
    GameObject* canvas = nullptr;
    GameObject* ui = nullptr;
};

// Must match selectStartColor in SetUp, as kOff must match unSelectStartColor; the colours are
// compared exactly.
const glm::vec4 kOn{1, 1, 0, 1};
const glm::vec4 kOff{0, 0, 0, 1};

TEST_F(SettingsRatingSharingTest, TheStarsBelowTheTappedOneLightUpAndTappingItAgainChangesNothing) {
    // Before the first opening the count is -1, and Open() sets it to 0. The two values tell "not
    // opened yet" from "opened with no star".
    EXPECT_EQ(Rate().CountSelectStars(), -1);
    Rate().Open();
    EXPECT_TRUE(Object("Rate").ActiveSelf());
    EXPECT_EQ(Rate().CountSelectStars(), 0);
    EXPECT_EQ(StarColours(), (std::vector<glm::vec4>{kOff, kOff, kOff, kOff, kOff}));
    Rate().SelectStart(3);
    EXPECT_EQ(StarColours(), (std::vector<glm::vec4>{kOn, kOn, kOn, kOff, kOff}));
    // A star painted by something else shows whether the second tap repaints.
    Object("Rate/Star5").GetComponent<Platform::Image>()->SetColor({0, 1, 0, 1});
    Rate().SelectStart(3);
    // Star5 keeps the green painted above, so the repeated tap returned without repainting. A
    // repaint for 3 stars would have set it to kOff.
    EXPECT_EQ(StarColours()[4], glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Rate().CountSelectStars(), 3);
    // Going down from 3 to 1 must also switch stars 2 and 3 off, not just light the first.
    Rate().SelectStart(1);
    EXPECT_EQ(StarColours(), (std::vector<glm::vec4>{kOn, kOff, kOff, kOff, kOff}));
    // Opening again starts from no star.
    Rate().NotNowButton();
    Rate().Open();
    EXPECT_EQ(StarColours(), (std::vector<glm::vec4>{kOff, kOff, kOff, kOff, kOff}));
}

TEST_F(SettingsRatingSharingTest, RatingOpensTheStoreWhateverTheStarsMarksThePlayerAndGivesTheHudBack) {
    const int taps[] = {-1, 3, 5};  // -1: no star tapped
    for (int stars : taps) {
        SCOPED_TRACE("stars " + std::to_string(stars));
        // Cleared on every pass; otherwise the "true" stored by the first pass would satisfy the
        // check in the later ones.
        GameDataManager::SetPlayerRatedIt(false);
        device().ClearActions();
        world.timeline.clear();
        // The previous pass left the HUD active, so it is hidden again to make its return visible.
        Object("Hud").SetActive(false);
        Rate().Open();
        if (stars > 0)
            Rate().SelectStart(stars);
        Rate().RateItButton();
        EXPECT_EQ(Requests(), (Lines{std::string("open ") + kWebLink}));
        // The event carries the number of stars, with 0 when none was tapped: -1 is reported as 0,
        // and 5 as 5.
        EXPECT_EQ(world.timeline,
                  (Lines{"analytics star_rating_selected " + std::to_string(stars < 0 ? 0 : stars)}));
        // Reads the save store's text rather than asking the manager, so it shows that the mark
        // was written.
        EXPECT_EQ(world.StoredText("PlayerRateItData"), "true");
        EXPECT_FALSE(Object("Rate").ActiveSelf());
        EXPECT_TRUE(Object("Hud").ActiveSelf());
    }
}

TEST_F(SettingsRatingSharingTest, NotNowClosesAndGivesTheHudBackButLeavesThePlayerUnrated) {
    Rate().Open();
    Rate().SelectStart(4);
    Rate().NotNowButton();
    EXPECT_FALSE(Object("Rate").ActiveSelf());
    // SetUp leaves the HUD inactive and this test does not touch it, so NotNowButton() must have
    // switched it on.
    EXPECT_TRUE(Object("Hud").ActiveSelf());
    EXPECT_FALSE(GameDataManager::GetIsPlayerRatedIt());
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(world.timeline.empty());
}

TEST_F(SettingsRatingSharingTest, AMissingLinkOpensNothingAndLogsOneWarningNamingTheSetting) {
    struct Case {
        const char* what;
        std::function<void(SettingsRatingSharingTest&)> act;
        const char* member;
    };
    // Each case is one action and the setting it depends on. Rating and sharing both need "web",
    // the settings link needs "privacyPolicy". The actions take the fixture as a parameter, which
    // is why its helpers are public.
    const Case cases[] = {
        {"privacy policy",
         [](SettingsRatingSharingTest& t) { t.Object("Settings").GetComponent<SettingPanel>()->OpenURL(); },
         "privacyPolicy"},
        {"rating",
         [](SettingsRatingSharingTest& t) {
             t.Rate().Open();
             t.Rate().RateItButton();
         },
         "web"},
        {"sharing", [](SettingsRatingSharingTest& t) { t.Share().Share(); }, "web"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLinks("", "");
        device().ClearActions();
        // Created anew for each case, so lines from the case before are not counted.
        StorageTest::LogCapture log;
        c.act(*this);
        EXPECT_TRUE(Requests().empty());
        int warnings = 0;
        for (const auto& [level, line] : log.lines)
            warnings += line.find(std::string("\"") + c.member + "\"") != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, 1);
    }
    // With the links restored the same button opens the privacy page, which shows that the missing
    // value, not the button, held it back.
    SetLinks(kWebLink, kPrivacyLink);
    device().ClearActions();
    Object("Settings").GetComponent<SettingPanel>()->OpenURL();
    EXPECT_EQ(Requests(), (Lines{std::string("open ") + kPrivacyLink}));
}

TEST_F(SettingsRatingSharingTest, TheShareSheetGetsTheExactTextAndTheHudComesBackOnlyOnceTheWinPanelIsGone) {
    Share().Open();
    Share().Share();
    // The whole string is compared, including the dots and the three spaces before the link, so
    // any change to the wording must be made here too.
    EXPECT_EQ(Requests(),
              (Lines{std::string("share Hey, this battle gun game is awesome, check this out.....   ") +
                     kWebLink}));
    struct Case {
        bool winPanelOpen;
        bool hudShown;
    };
    // In the first case Close() must leave the HUD hidden because Win is still active; in the
    // second nothing covers the screen and the HUD returns. Both flags are set before Open(), so
    // neither case depends on the other.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.winPanelOpen ? "over the win panel" : "alone");
        Object("Hud").SetActive(false);
        Object("Win").SetActive(c.winPanelOpen);
        Share().Open();
        Share().Close();
        EXPECT_EQ(Object("Hud").ActiveSelf(), c.hudShown);
    }
}

TEST_F(SettingsRatingSharingTest, VibrationBuzzesOnceWhenTurnedOnAndNeverWhenTurnedOff) {
    Platform::Button& button = *Object("Settings/Vibration").GetComponent<Platform::Button>();
    EXPECT_EQ(Sprite("VibrationIcon"), "VibOn") << "on until turned off";
    button.Press();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Sprite("VibrationIcon"), "VibOff");
    button.Press();
    // Actions are not cleared between the presses, so a single entry covers both: none from
    // turning off, one from turning on.
    EXPECT_EQ(Requests(), (Lines{"vibrate"}));
    EXPECT_EQ(Sprite("VibrationIcon"), "VibOn");
    EXPECT_EQ(world.timeline,
              (Lines{"analytics change_vibro_settings false", "analytics change_vibro_settings true"}));
}

TEST_F(SettingsRatingSharingTest, TheMusicButtonSwitchesTwiceWithTwoEventsAndItsIconFollowsEveryChange) {
    Platform::Button& button = *Object("Settings/Music").GetComponent<Platform::Button>();
    EXPECT_EQ(Sprite("MusicIcon"), "MusicOn");
    button.Press();
    EXPECT_EQ(Sprite("MusicIcon"), "MusicOff");
    button.Press();
    EXPECT_EQ(Sprite("MusicIcon"), "MusicOn");
    EXPECT_EQ(world.timeline,
              (Lines{"analytics change_music_settings false", "analytics change_music_settings true"}));
    Audio::AudioManager::SetMusicState(false);  // changed elsewhere
    // No frame is run after the change, so the icon must be updated within the SetMusicState call
    // itself.
    EXPECT_EQ(Sprite("MusicIcon"), "MusicOff");
    // Once the button is gone its subscription goes with it.
    world.Engine().Destroy(Object("Settings/Music"));
    world.RunFrames(1);
    // Nothing is asserted afterwards: the call notifies listeners, and one left behind by the
    // destroyed button would be reached here. It also turns music back on.
    Audio::AudioManager::SetMusicState(true);
}

}  // namespace
