/*
 * Builds a small game in memory and runs it on a real engine, with a save store in a scratch
 * folder. The constructor turns the options into content files: an Init scene with the managers,
 * panels, hero and camera, then a main scene and the level scenes. Boot loads Init and subscribes
 * to the game's events, so it comes before the run helpers and the queries. Analytics calls, scene
 * loading reports and game events all become text lines on one timeline, in the order they happen.
 * They get there through a single pointer shared by the whole process, so one world records at a
 * time.
 */
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/BaseAnalyticsManager.h"
#include "flow/Door.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadSceneData.h"
#include "flow/SceneAsset_Base.h"
#include "flow/ScenesController.h"
#include "game_data/GameDataManager.h"
#include "game_data/LevelSessionData.h"
#include "platform/content/ContentLibrary.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/AppMetrica.h"

namespace GameTest {
namespace {

// Points at the timeline of the world that was booted last and does not own it. The engine creates
// the recording components from JSON, so they have no world to ask and go through this pointer
// instead. While it is null, Record drops its lines.
std::vector<std::string>* activeTimeline = nullptr;

void Record(std::string line) {
    if (activeTimeline != nullptr)
        activeTimeline->push_back(std::move(line));
}

std::string StateName(SceneLoadState state) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // state added later. A value outside the list ends up as "?".
    switch (state) {
        case SceneLoadState::Start:
            return "Start";
        case SceneLoadState::Loading:
            return "Loading";
        case SceneLoadState::Complete:
            return "Complete";
        case SceneLoadState::Break:
            return "Break";
        case SceneLoadState::Error:
            return "Error";
    }
    return "?";
}

// The level number comes first without a label, as in "3 kills 12 coins 40 revives 1 hearts 2".
// The figures become text at the time of the event, so later changes to the data don't alter the
// line.
std::string Statistics(const GameData::LevelSessionData& data) {
    return std::to_string(data.CurrentLevel()) + " kills " + std::to_string(data.CountMonsterDestroyed()) +
           " coins " + std::to_string(data.CountGetCoins()) + " revives " +
           std::to_string(data.CountUsedRevive()) + " hearts " + std::to_string(data.CountPickedHeart());
}

}  // namespace

// An analytics provider that puts every event on the timeline.
class RecordingProvider : public Analytics::BaseAnalyticsManager {
    GA_COMPONENT(RecordingProvider, Analytics::BaseAnalyticsManager)
public:
    void Init() override {}
    void RateItEvent(int countStars) override {
        Record("analytics star_rating_selected " + std::to_string(countStars));
    }
    void ChangeMusicSettingsEvent(bool value) override { Record(Switch("change_music_settings", value)); }
    void ChangeSoundSettingsEvent(bool value) override { Record(Switch("change_sound_settings", value)); }
    void ChangeVibroSettingsEvent(bool value) override { Record(Switch("change_vibro_settings", value)); }
    void ClickingPlayButtonEvent() override { Record("analytics play_button_tapped"); }
    // The line leaves out the firearm, so a test can see that and when an upgrade happened but not
    // which weapon it was for.
    void UpgradeWeaponEvent(const Assets::FirearmAsset&) override { Record("analytics upgrade_weapon"); }
    void BuyGrenadeEvent(const std::string& name) override { Record("analytics buy_grenade " + name); }
    void SelectTalentEvent(int level, const std::string& name) override {
        Record("analytics talent_chosen " + std::to_string(level) + " " + name);
    }
    void ChangeTalaentsListForAdEvent(int level) override {
        Record("analytics change_talents_list_for_ad " + std::to_string(level));
    }
    void StartLevelEvent(int level) override { Record("analytics lvl_start " + std::to_string(level)); }
    void CompleteLevelEvent(const GameData::LevelSessionData& data) override {
        Record("analytics lvl_complite " + Statistics(data));
    }
    void FaildLevelEvent(const GameData::LevelSessionData& data) override {
        Record("analytics lvl_faild " + Statistics(data));
    }
    void ClickGetDoubleCoinsRewardEvent(int level) override {
        Record("analytics lvl_double_coins_reward " + std::to_string(level));
    }
    void KeptMidLevelReward(int level) override {
        Record("analytics lvl_mid_reward_kept " + std::to_string(level));
    }
    void HandGrenadeBought(int level, const std::string& name) override {
        Record("analytics hand_grenade_bought " + std::to_string(level) + " " + name);
    }

private:
    // Joins the event and the new value, so switching music on gives "analytics
    // change_music_settings true".
    static std::string Switch(const char* event, bool value) {
        return std::string("analytics ") + event + (value ? " true" : " false");
    }
};
// ServeContent names this component by its type in the JSON of the Init scene, so it has to be
// registered.
GA_REGISTER_COMPONENT(RecordingProvider)

// Wakes between the scene loader and the session controller, so it hears the main scene's first report.
class SceneLoadingProbe : public Platform::Component {
    GA_COMPONENT(SceneLoadingProbe, Platform::Component)
protected:
    void Awake() override {
        // Keeps the probe alive when the next scene replaces Init; otherwise it would go with the
        // scene and miss the later reports.
        engine().DontDestroyOnLoad(gameObject());
        loader = ScenesController::Instance();
        if (ScenesController* scenes = loader.Get()) {
            // Some reports carry no scene, and those are logged with "-" in place of a name.
            subscription = scenes->OnSceneLoading.Subscribe([](const LoadSceneData& data) {
                Record("Load " + StateName(data.SceneLoadState) + " " +
                       (data.Scene != nullptr ? data.Scene->GetSceneName() : std::string("-")));
            });
        }
    }
    // Either object may go first when everything is torn down, so the loader is asked for again
    // and left alone if it is gone.
    void OnDestroy() override {
        if (ScenesController* scenes = loader.Get())
            scenes->OnSceneLoading.Unsubscribe(subscription);
    }

private:
    Platform::Ref<ScenesController> loader;
    Platform::SubscriptionId subscription = 0;
};
GA_REGISTER_COMPONENT(SceneLoadingProbe)

namespace {

// The name doubles as the id that Ref points to, so it must be unique among the objects. Without
// fields the key is left out altogether and not written as null.
nlohmann::json Manager(const std::string& name, const std::string& type, nlohmann::json fields = nullptr) {
    nlohmann::json component = {{"type", type}};
    if (!fields.is_null())
        component["fields"] = std::move(fields);
    // json::array says outright that this is a list, so the result does not hang on how the
    // library reads a braced list with one element.
    return {{"name", name}, {"id", name}, {"components", nlohmann::json::array({component})}};
}

// Points at an object by id alone. Where the component matters too, as for the analytics providers
// and the ads, the reference carries a "component" key as well.
nlohmann::json Ref(const std::string& id) {
    return {{"object", id}};
}

// Panels start inactive, so IsPanelActive turns true only after the game has opened one. With no
// components given, the panel is just a named object that can be switched on and off.
nlohmann::json Panel(const std::string& name, nlohmann::json components = nlohmann::json::array()) {
    return {{"name", name}, {"id", name}, {"active", false}, {"components", std::move(components)}};
}

// The start panel with its main screen, as the shipped game lays them out (without the looks).
nlohmann::json StartPanelTree(bool withGamePlayManager) {
    nlohmann::json start = {{"type", "StartPanel"}};
    // Without a GamePlayManager no object has that id, so the reference is left out.
    if (withGamePlayManager)
        start["fields"] = {{"gamePlayManager", Ref("GamePlayManager")}};
    nlohmann::json panel = Panel("Start", nlohmann::json::array({start}));
    // The library reads a braced list of name and value pairs as an object and other lists as
    // arrays. The outermost braces here thus form the list of children, with one child in it.
    panel["children"] = {
        {{"name", "MainStartPanel"},
         {"id", "MainStartPanel"},
         {"components", {{{"type", "MainStartPanel"}, {"fields", {{"nowLevelText", Ref("nowLevelText")}}}}}},
         {"children",
          {{{"name", "nowLevelText"}, {"id", "nowLevelText"}, {"components", {{{"type", "Text"}}}}}}}}};
    return panel;
}

// The HUD with its level label.
nlohmann::json RuntimePanelTree() {
    nlohmann::json panel =
        Panel("Runtime", {{{"type", "RuntimePanel"}, {"fields", {{"currLvlTxt", Ref("currLvlTxt")}}}}});
    panel["children"] = {
        {{"name", "currLvlTxt"}, {"id", "currLvlTxt"}, {"components", {{{"type", "Text"}}}}}};
    return panel;
}

// The win panel with its texts, its double-coins button and the rating prompt it hands over to.
nlohmann::json WinPanelTree() {
    auto text = [](const std::string& name) {
        return nlohmann::json{{"name", name}, {"id", name}, {"components", {{{"type", "Text"}}}}};
    };
    // The click is wired through content: it names the Win object, its WinPanel component and the
    // operation to run, so pressing the button takes the same way as in play.
    const nlohmann::json doubleCoins = {
        {"name", "getDoubleCoinsButton"},
        {"id", "getDoubleCoinsButton"},
        {"components",
         {{{"type", "Button"},
           {"fields",
            {{"onClick", {{{"object", "Win"}, {"component", "WinPanel"}, {"operation", "DoubleCoin"}}}}}}}}}};
    nlohmann::json panel = Panel("Win", {{{"type", "WinPanel"},
                                          {"fields",
                                           {{"runtimePanel", Ref("Runtime")},
                                            {"collectedCoinCount", Ref("collectedCoinCount")},
                                            {"totalCoinCount", Ref("totalCoinCount")},
                                            {"levelCompletedText", Ref("levelCompletedText")},
                                            {"multiplierText", Ref("multiplierText")},
                                            {"_2XCoinText", Ref("_2XCoinText")},
                                            {"collectedCoinCountDuration", 1},
                                            {"multiplierCoinCountDuration", 1},
                                            {"rateItPanel", Ref("rateItPanel")},
                                            {"getDoubleCoinsButton", Ref("getDoubleCoinsButton")}}}}});
    // The ids of these children have to match the references in the panel's fields above. The
    // rating prompt is not among them, because it sits beside this panel on the canvas.
    panel["children"] = {text("collectedCoinCount"), text("totalCoinCount"), text("levelCompletedText"),
                         text("multiplierText"),     text("_2XCoinText"),    doubleCoins};
    return panel;
}

// The rating prompt the win panel hands over to (the game's stand-in, which says "not now" at once).
nlohmann::json RateItPanelTree() {
    return Panel("rateItPanel", {{{"type", "RateItPanel"}, {"fields", {{"runtimePanel", Ref("Runtime")}}}}});
}

// The providers all sit on the AnalyticsManager object, so the component type is what tells them
// apart.
nlohmann::json Provider(const std::string& type) {
    return {{"object", "AnalyticsManager"}, {"component", type}};
}

}  // namespace

nlohmann::json AdsTree() {
    auto rewarded = [](const std::string& name, const std::string& unit) {
        return nlohmann::json{
            {"name", name},
            {"id", name},
            {"components", {{{"type", "AdMobRewardedAd"}, {"fields", {{"rewardedUnitId", unit}}}}}}};
    };
    // The rewarded ads share one component type, so here it is the object id that tells them
    // apart.
    auto component = [](const std::string& object) {
        return nlohmann::json{{"object", object}, {"component", "AdMobRewardedAd"}};
    };
    // The manager refers to its three rewarded ads by id, so each of those needs one. The
    // interstitial ad is not referred to and is simply a child without an id.
    const nlohmann::json network = {
        {"name", "AdMobManager"},
        {"id", "AdMobManager"},
        {"components",
         {{{"type", "AdMobManager"},
           {"fields",
            {{"rewardMidLevelAd", component("RewardMidLevelAd")},
             {"rewardDoubleOnLevelCompletedAd", component("RewardDoubleOnLevelCompletedAd")},
             {"rewardReviveAd", component("RewardReviveAd")}}}}}},
        {"children",
         {rewarded("RewardMidLevelAd", kMidLevelUnit),
          rewarded("RewardDoubleOnLevelCompletedAd", kDoubleCoinsUnit),
          rewarded("RewardReviveAd", kReviveUnit),
          {{"name", "InterstitialAd"},
           {"components",
            {{{"type", "AdMobInterstitialAd"},
              {"fields", {{"interstitialUnitId", "test-interstitial"}}}}}}}}}};
    return {{"name", "AdsManager"},
            {"id", "AdsManager"},
            {"components",
             {{{"type", "AdsManager"},
               {"fields", {{"adMobManager", {{"object", "AdMobManager"}, {"component", "AdMobManager"}}}}}}}},
            {"children", {network}}};
}

namespace {

// ServeContent uses this as both name and id of a light, and ActiveLight searches for the same
// text, so both must get it from here.
std::string LightName(int index) {
    return "Season Light " + std::to_string(index);
}

}  // namespace

GameWorld::GameWorld(WorldOptions worldOptions) : options(std::move(worldOptions)) {
    // The run data is static and outlives a world, so whatever an earlier test left there is
    // cleared before anything reads it.
    GameDataManager::ResetRunData();
    auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
    // The ASSERT macros return from the function and can't be used in a constructor, so the
    // failure is only recorded here.
    if (!opened.store)
        ADD_FAILURE() << "no save store: " << opened.error;
    save = std::move(opened.store);
    Platform::EngineSettings settings;
    // Nothing is read from disk: every content file is served from memory below.
    settings.contentDir = (scratch.path / "no-content").string();
    engine = std::make_unique<Platform::Engine>(settings);
    // The engine gets a plain pointer to the store, which must therefore outlive it; the
    // destructor sees to that by ending the engine first.
    engine->SetStores(save.get(), nullptr);
    // The ad network answers at the next frame; only a ready revive ad, when the test wants one, fills.
    auto& ads = engine->GetSystem<Platform::AdNetwork>();
    ads.SetLoadSeconds(0);
    ads.SetFillMode(options.adFillMode);
    if (options.reviveAdReady)
        ads.SetUnitFillMode(kReviveUnit, Platform::AdFillMode::Fill);
    if (options.appMetrica)
        Platform::AppMetrica::Activate(*engine);
    // A log path has two effects: the log gets its file here, and ServeContent adds the two
    // providers that go with it.
    if (!options.analyticsLogPath.empty())
        engine->GetSystem<Platform::AnalyticsLog>().SetPath(options.analyticsLogPath);
    ServeContent();
}

GameWorld::~GameWorld() {
    // Cleared first, so that events raised while the engine shuts down are dropped and not added
    // to the timeline.
    activeTimeline = nullptr;
    // The engine goes before the members it relies on: it holds a pointer to the save store, and
    // the loading callback counts into this world.
    engine.reset();
    // Comes after the engine is gone, so that nothing its objects do on their way out can stay in
    // the static data.
    GameDataManager::ResetRunData();
}

void GameWorld::ServeContent() {
    Platform::ContentLibrary& content = engine->Content();
    std::vector<std::string> levelScenes = options.gameScenes;
    levelScenes.insert(levelScenes.end(), options.bossScenes.begin(), options.bossScenes.end());
    // A scene's place in this list is its index: Init is 0, which Boot loads, and Main is 1.
    nlohmann::json build = nlohmann::json::array({"Init", "Main"});
    // A name given twice is listed once. With game scenes A and B and boss scenes B and C the list
    // is Init, Main, A, B, C, and B has index 3.
    for (const auto& name : levelScenes)
        if (std::find(build.begin(), build.end(), name) == build.end())
            build.push_back(name);
    content.AddFile("project.json", nlohmann::json({{"scenes", build}}).dump());

    // Starts after Init, which gets no scene asset and whose file is written at the end, when its
    // object list is complete.
    for (std::size_t i = 1; i < build.size(); ++i) {
        const std::string name = build[i].get<std::string>();
        const bool isBoss =
            std::find(options.bossScenes.begin(), options.bossScenes.end(), name) != options.bossScenes.end();
        // The main scene is told by its index. A scene that is in both lists becomes a "Boss",
        // because that test comes before "Game".
        const std::string type = i == 1 ? "Main" : (isBoss ? "Boss" : "Game");
        content.AddFile(
            "assets/Scenes/" + name + ".json",
            nlohmann::json({{"type", "SceneAsset_Base"},
                            {"fields", {{"key", name}, {"index", i}, {"scene", name}, {"type", type}}}})
                .dump());
        // The scene asset has been written by now and the scene is in the project list, so the
        // game knows it and can ask for it; only the file to load is absent.
        if (std::find(options.missingSceneFiles.begin(), options.missingSceneFiles.end(), name) !=
            options.missingSceneFiles.end())
            continue;
        const nlohmann::json door = {
            {"name", "Door"},
            {"components", {{{"type", "Door"}, {"fields", {{"exitDoor", Ref("leaf")}}}}}},
            {"children", {{{"name", "ExitDoor"}, {"id", "leaf"}, {"components", {{{"type", "ExitDoor"}}}}}}}};
        // This light's name differs from the season lights' names, so ActiveLight does not count
        // it.
        const nlohmann::json scene = {
            {"name", name}, {"objects", {{{"name", "Directional Light"}}, door, {{"name", "Floor"}}}}};
        content.AddFile("scenes/" + name + ".json", scene.dump());
    }

    // Scenes are referred to by asset path without folder prefix or extension: "Scenes/A" stands
    // for assets/Scenes/A.json. Starting from an array makes no names come out as an empty list
    // and not as null.
    auto sceneRefs = [](const std::vector<std::string>& names) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& name : names)
            list.push_back({{"asset", "Scenes/" + name}});
        return list;
    };
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(Manager("ScenesController", "ScenesController",
                              {{"mainScena", {{"asset", "Scenes/Main"}}},
                               {"gameScenes", sceneRefs(options.gameScenes)},
                               {"bossScenes", sceneRefs(options.bossScenes)}}));
    // The place in the list matters: after ScenesController, which the probe looks up as it wakes,
    // and before GamePlayManager, which is added last.
    objects.push_back(Manager("SceneLoadingProbe", "SceneLoadingProbe"));
    objects.push_back(Manager("CurrencyManager", "CurrencyManager"));
    objects.push_back(Manager("EnemyGenerator", "Generators.EnemyGenerator"));
    objects.push_back(Manager("LevelsGenerator", "LevelsGenerator"));
    objects.push_back(AdsTree());
    nlohmann::json analytics = Manager("AnalyticsManager", "AnalyticsManager");
    nlohmann::json providers = nlohmann::json::array({Provider("RecordingProvider")});
    analytics["components"].push_back({{"type", "RecordingProvider"}});
    if (!options.analyticsLogPath.empty()) {
        // Each provider has to be added twice, as a component on the object and as a reference in
        // the manager's list.
        for (const char* type : {"AppMetricaManager", "FirebaseAnalyticsManager"}) {
            providers.push_back(Provider(type));
            analytics["components"].push_back({{"type", type}});
        }
    }
    // Component 0 is the AnalyticsManager itself. Its fields are filled in only now because the
    // list of providers was not complete before.
    analytics["components"][0]["fields"] = {{"analyticsManagers", providers}};
    objects.push_back(analytics);
    objects.push_back(
        Manager("RewardMidLevelSystem", "RewardMidLevelSystem", {{"rewardPanel", Ref("Reward")}}));
    objects.push_back({{"name", "Pickups"},
                       {"id", "Pickups"},
                       {"components", {{{"type", "PowerUpGenerator"}}, {{"type", "CoinBoxGenerator"}}}}});
    // The ids under MenuManager's fields must match the panels listed as children. With
    // standInRevivePanel off, the revive panel is still there to be opened but has no component of
    // its own.
    objects.push_back(
        {{"name", "Canvas"},
         {"id", "Canvas"},
         {"components",
          {{{"type", "MenuManager"},
            {"fields",
             {{"startPanel", Ref("Start")},
              {"runtimePanel", Ref("Runtime")},
              {"loadingPanel", Ref("Loading")},
              {"winPanel", Ref("Win")},
              {"defeatPanel", Ref("Defeat")},
              {"revivePanel", Ref("Revive")},
              {"midLevelRewardPanel", Ref("Reward")},
              {"selectTalentPanel", Ref("Talents")}}}}}},
         {"children",
          {StartPanelTree(options.withGamePlayManager), RuntimePanelTree(), Panel("Loading"), WinPanelTree(),
           RateItPanelTree(),
           Panel("Defeat", {{{"type", "DefeatPanel"}, {"fields", {{"runtimePanel", Ref("Runtime")}}}}}),
           Panel("Revive", options.standInRevivePanel ? nlohmann::json::array({{{"type", "RevivePanel"}}})
                                                      : nlohmann::json::array()),
           Panel("Reward", {{{"type", "MidLevelRewardPanel"}}}),
           Panel("Talents", {{{"type", "SelectTalentPanel"}}})}}});
    nlohmann::json hero = {{"type", "Player"}};
    if (options.withGamePlayManager)
        hero["fields"] = {{"gamePlayManager", Ref("GamePlayManager")}};
    objects.push_back({{"name", "Player"}, {"id", "Player"}, {"components", {hero}}});
    objects.push_back({{"name", "Main Camera"},
                       {"id", "Camera"},
                       {"position", {0, 10, -8}},
                       {"components", {{{"type", "CameraController"}}}}});
    nlohmann::json lights = nlohmann::json::array();
    // Objects and references are made in the same order, so light i in the manager's list is the
    // one ActiveLight reports as i. With no lights the list stays empty.
    for (int i = 0; i < options.lights; ++i) {
        objects.push_back(
            {{"name", LightName(i)}, {"id", LightName(i)}, {"components", {{{"type", "DirectionalLight"}}}}});
        lights.push_back(Ref(LightName(i)));
    }
    // When this option is off, the world has no GamePlayManager at all, and the start panel and
    // the hero were built without their references to it.
    if (options.withGamePlayManager) {
        objects.push_back(
            Manager("GamePlayManager", "GamePlayManager",
                    {{"objectsNotToDestroyOnLoad",
                      {Ref("GamePlayManager"), Ref("Pickups"), Ref("Canvas"), Ref("Player"), Ref("Camera")}},
                     {"playerGO", Ref("Player")},
                     {"powerUpGenerator", Ref("Pickups")},
                     {"coinBoxGenerator", Ref("Pickups")},
                     {"audioClips", {"Music/Theme"}},
                     {"menuManager", Ref("Canvas")},
                     {"cameraController", Ref("Camera")},
                     {"directionlights", lights},
                     {"changeOfSeasonsEveryNLevels", options.changeOfSeasonsEveryNLevels},
                     {"bossesScheduleIndex", options.bossesScheduleIndex},
                     {"midLevelScheduleIndex", options.midLevelScheduleIndex},
                     {"audioSource", Ref("GamePlayManager")}}));
        // back() is the GamePlayManager object added just above, so this must follow it directly.
        // The audio source joins that object because the audioSource field refers to it.
        objects.back()["components"].push_back(
            {{"type", "AudioSource"}, {"fields", {{"loop", true}, {"playOnAwake", false}}}});
    }
    content.AddFile("scenes/Init.json", nlohmann::json({{"name", "Init"}, {"objects", objects}}).dump());
    // The engine was created before any of these files existed, so the project list has to be read
    // again now.
    content.ReloadProject();
}

void GameWorld::Boot() {
    // Set before the scene loads, so that lines recorded while the first objects wake are kept.
    activeTimeline = &timeline;
    // A failed ASSERT leaves only this function, without subscribing; the caller carries on.
    ASSERT_TRUE(engine->LoadScene(0)) << "the first scene did not load";
    // Has to follow the load, because the controllers it looks up come into being with the Init
    // scene.
    Listen();
}

void GameWorld::BootToMainScene() {
    Boot();
    // Counts only reports that arrive after Listen has subscribed, so it relies on the main scene
    // finishing in a later frame and not inside Boot.
    RunUntilLoaded();
    ASSERT_EQ(ActiveScene(), "Main");
}

void GameWorld::Listen() {
    if (ScenesController* scenes = ScenesController::Instance()) {
        scenes->OnSceneLoading.Subscribe([this](const LoadSceneData& data) {
            // Every load passes through several states; counting just the completed ones gives
            // RunUntilLoaded one step per finished load.
            if (data.SceneLoadState == SceneLoadState::Complete)
                ++completeReports;
        });
    }
    GamePlayManager* game = GamePlayManager::Instance();
    // A world built without a GamePlayManager ends here and still has its count of finished loads.
    if (game == nullptr)
        return;
    game->OnWin.Subscribe([] { Record("Win"); });
    game->OnLose.Subscribe([] { Record("Lose"); });
    game->OnStartPlay.Subscribe([] { Record("StartPlay"); });
    game->OnStartChangeLevel.Subscribe([] { Record("StartChangeLevel"); });
    game->OnUpdateDoor.Subscribe([](Door&) { Record("UpdateDoor"); });
}

// Running out of frames is recorded as a failure but does not stop the test, so the code after the
// call still runs.
void GameWorld::RunUntil(const std::function<bool()>& done, int maxFrames) {
    if (!engine->RunUntil(done, maxFrames))
        ADD_FAILURE() << "still waiting after " << maxFrames << " frames";
}

void GameWorld::RunUntilLoaded(int maxFrames) {
    // Compared with the count at the time of the call, so loads that finished earlier don't end
    // the wait: with 1 report so far it waits for the second.
    const int before = completeReports;
    RunUntil([&] { return completeReports > before; }, maxFrames);
}

void GameWorld::RunSeconds(double seconds) {
    const double until = engine->time().time + seconds;
    // The 1e-9 keeps rounding in the summed frame times from costing an extra frame. The limit is
    // twice the frames needed at 60 per second plus ten, so 2 seconds may take up to 250.
    RunUntil([&] { return engine->time().time >= until - 1e-9; }, static_cast<int>(seconds * 60 * 2) + 10);
}

// Needs a booted world that was built with withGamePlayManager.
GamePlayManager& GameWorld::Game() {
    GamePlayManager* game = GamePlayManager::Instance();
    EXPECT_NE(game, nullptr);
    return *game;
}

ScenesController& GameWorld::Scenes() {
    ScenesController* scenes = ScenesController::Instance();
    EXPECT_NE(scenes, nullptr);
    return *scenes;
}

std::string GameWorld::ActiveScene() const {
    return engine->ActiveScene().Name();
}

// Gives the index of the one light that is on, and -1 both when none is on and when several are.
// With lights 0 to 2, only light 1 on gives 1, while 1 and 2 together give -1.
int GameWorld::ActiveLight() const {
    int active = -1;
    for (int i = 0; i < options.lights; ++i) {
        Platform::GameObject* light = nullptr;
        engine->ForEachLiveObject(
            [&](Platform::GameObject& object) {
                if (object.Name() == LightName(i))
                    light = &object;
                // Asks to go on only while nothing has been found, so the search ends at the first
                // match.
                return light == nullptr;
            },
            true);
        if (light != nullptr && light->ActiveSelf()) {
            if (active != -1)
                return -1;
            active = i;
        }
    }
    return active;
}

bool GameWorld::IsPanelActive(const std::string& name) const {
    Platform::GameObject* found = nullptr;
    // The search has to reach inactive objects too, or a closed panel would be taken for one that
    // does not exist.
    engine->ForEachLiveObject(
        [&](Platform::GameObject& object) {
            if (object.Name() == name)
                found = &object;
            return found == nullptr;
        },
        true);
    if (found == nullptr) {
        // An unknown name is a failure and not just false, so a mistyped panel name can't pass for
        // a closed panel.
        ADD_FAILURE() << "no panel " << name;
        return false;
    }
    // This is the panel's own switch; it does not tell whether an object above it is off.
    return found->ActiveSelf();
}

std::optional<std::string> GameWorld::StoredText(const std::string& key) const {
    // Reads the store itself and not the game's data in memory, so it shows what has really been
    // saved.
    const auto value = save->Get(key);
    // A missing key and a value of another type both give nullopt. The order matters, since the
    // value may be looked into only once it is known to exist.
    if (!value || !std::holds_alternative<std::string>(*value))
        return std::nullopt;
    return std::get<std::string>(*value);
}

}  // namespace GameTest
