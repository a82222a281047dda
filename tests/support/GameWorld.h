#pragma once
// A headless game for tests: a scratch save store, an engine whose content is served from memory (a
// first scene with the persistent managers, a main scene, game and boss scenes), stepped frame by
// frame on the deterministic clock. What the game does is read back from its events, panels, lights
// and save keys, and from a timeline that the test-only analytics and the world's listeners write.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/StorageTestSupport.h"

class GamePlayManager;
class ScenesController;

namespace GameTest {

/// Unit ids of the world's rewarded ads.
inline constexpr const char* kMidLevelUnit = "test-mid-level";
inline constexpr const char* kDoubleCoinsUnit = "test-double-coins";
inline constexpr const char* kReviveUnit = "test-revive";

/// The ads facade's scene object with the ad network's manager and its units below it, as content.
nlohmann::json AdsTree();

struct WorldOptions {
    int bossesScheduleIndex = 5;
    int midLevelScheduleIndex = 3;
    int changeOfSeasonsEveryNLevels = 5;
    int lights = 3;
    std::vector<std::string> gameScenes = {"GameA", "GameB"};
    std::vector<std::string> bossScenes = {"BossA"};
    /// Scenes with an asset and a build index but no scene file (the engine fails to load them).
    std::vector<std::string> missingSceneFiles;
    /// The revive ad loads at the first frames (the other units never do, unless `adFillMode` fills).
    bool reviveAdReady = false;
    /// How the ad network answers the units the world's ads facade holds (kMidLevelUnit, ...).
    Platform::AdFillMode adFillMode = Platform::AdFillMode::NoFill;
    /// Non-empty: the AppMetrica and Firebase providers follow the recording one and write here.
    std::string analyticsLogPath;
    /// Whether AppMetrica's instance exists.
    bool appMetrica = true;
    /// The revive panel carries the game's RevivePanel (default countdown, no timer text or button),
    /// so an offer runs out on its own.
    bool standInRevivePanel = false;
    /// Without the session controller the first scene holds only the managers (scene loader tests).
    bool withGamePlayManager = true;
};

class GameWorld {
public:
    explicit GameWorld(WorldOptions options = {});
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    /// Loads the first scene; the session controller then asks for the main scene.
    void Boot();
    /// Boots and runs frames until the main scene has loaded.
    void BootToMainScene();
    void RunFrames(int count) { engine->RunFrames(count); }
    /// Steps until `done` holds (checked before each frame); fails the test after `maxFrames`.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    /// Steps until the scene loader reports Complete.
    void RunUntilLoaded(int maxFrames = 60);
    /// Steps until at least `seconds` more of scaled time have passed.
    void RunSeconds(double seconds);

    Platform::Engine& Engine() { return *engine; }
    Platform::SaveStore& Save() { return *save; }
    GamePlayManager& Game();
    ScenesController& Scenes();
    /// Name of the active scene.
    std::string ActiveScene() const;
    /// Index of the one active scenery light; -1 when none or several are active.
    int ActiveLight() const;
    /// Whether the first scene's UI panel `name` (Start, Runtime, Loading, Win, Defeat, Revive, Reward,
    /// Talents) is switched on.
    bool IsPanelActive(const std::string& name) const;

    /// Text stored under `key` as a string; nullopt when absent or another type.
    std::optional<std::string> StoredText(const std::string& key) const;

    /// What happened, in order: "StartChangeLevel", "Load Start GameA", "Load Complete GameA", "Win",
    /// "Lose", "StartPlay", "UpdateDoor", "analytics lvl_start 2", ... Recording starts at Boot.
    std::vector<std::string> timeline;

private:
    void ServeContent();
    void Listen();

    WorldOptions options;
    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
    int completeReports = 0;
};

}  // namespace GameTest
