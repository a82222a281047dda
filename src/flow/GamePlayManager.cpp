/*
 * Runs the game session. It requests scenes from ScenesController and answers the load reports: a
 * start resets the level state and picks the scenery light, a completion finds the door and builds
 * the level. Awake restores the saved progress and asks for the main scene; Start finds the hero
 * and starts the music. A level ends in GameWon, which after a delay stores the next level number,
 * or in GameOver, which offers a revive or declares defeat. The flags isLevelWon, isReviveOffered
 * and isWinHeld settle a win and a death that fall close together, and each load start clears
 * them.
 */
#include "flow/GamePlayManager.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "boosters/talents/SelectTalentPanel.h"
#include "economy/CurrencyManager.h"
#include "flow/CameraController.h"
#include "flow/Door.h"
#include "flow/LoadSceneData.h"
#include "flow/SceneAsset_Base.h"
#include "flow/ScenesController.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelsDataController.h"
#include "game_data/PlayerData.h"
#include "game_data/SaveKeys.h"
#include "generators/CoinBoxGenerator.h"
#include "generators/EnemyGenerator.h"
#include "generators/LevelsGenerator.h"
#include "generators/PowerUpGenerator.h"
#include "pickups/RewardMidLevelSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterMover.h"
#include "player/Player.h"
#include "ui/MenuManager.h"
#include "ui/MidLevelRewardPanel.h"
#include "weapons/GrenadeData.h"

namespace {

using Single = Platform::SingleInstance<GamePlayManager>;

constexpr int frameRate = 60;
// Both delays add up: after GameWon the level number moves on at 1.0 s, and the win panel opens
// 1.5 s later, at 2.5 s.
constexpr float wonDelaySeconds = 1.0f;
constexpr float winPanelDelaySeconds = 1.5f;
// Where the hero stands when a level scene, or the main scene, begins.
constexpr glm::vec3 levelStartPosition{0.0f, 1.05f, -3.25f};
constexpr glm::vec3 menuStartPosition{0.0f, 1.05f, 2.0f};

// OnLoadStart clears this data, and GameWon and GameOver hand it to analytics, so a result has to
// be reported before the next scene begins to load.
GameData::LevelSessionData& CurrentLevelSessionData() {
    return GameDataManager::GetGameSessionData().LevelSessionData();
}

// A designer value outside its editor range would make the schedule arithmetic divide by zero or
// never fire; it is brought back into range, loudly.
int InRange(int value, int low, int high, const char* field) {
    const int clamped = std::clamp(value, low, high);
    if (clamped != value)
        Platform::Log::Warning("GamePlayManager.{} is {}, outside {}..{}; using {}", field, value, low, high,
                               clamped);
    return clamped;
}

}  // namespace

void GamePlayManager::Describe(Platform::TypeBuilder<GamePlayManager>& t) {
    t.Field("objectsNotToDestroyOnLoad", &GamePlayManager::objectsNotToDestroyOnLoad);
    t.Field("playerGO", &GamePlayManager::playerGO);
    t.Field("powerUpGenerator", &GamePlayManager::powerUpGenerator);
    t.Field("coinBoxGenerator", &GamePlayManager::coinBoxGenerator);
    t.Field("audioClips", &GamePlayManager::audioClips);
    t.Field("audioSource", &GamePlayManager::audioSource);
    t.Field("menuManager", &GamePlayManager::menuManager);
    t.Field("cameraController", &GamePlayManager::cameraController);
    t.Field("directionlights", &GamePlayManager::directionlights);
    t.Field("changeOfSeasonsEveryNLevels", &GamePlayManager::changeOfSeasonsEveryNLevels);
    t.Field("bossesScheduleIndex", &GamePlayManager::bossesScheduleIndex);
    t.Field("midLevelScheduleIndex", &GamePlayManager::midLevelScheduleIndex);
    t.Operation("PlayMusic", &GamePlayManager::PlayMusic);
    t.Operation("StopMusic", &GamePlayManager::StopMusic);
    t.Operation("StartGame", &GamePlayManager::StartGame);
    t.Operation("ContinueGame", &GamePlayManager::ContinueGame);
    t.Operation("LoadMenuScene", &GamePlayManager::LoadMenuScene);
    t.Operation("ReloadCurrScene", &GamePlayManager::ReloadCurrScene);
    t.Operation("GameWon", &GamePlayManager::GameWon);
    t.Operation("StartGamePlayLevel", &GamePlayManager::StartGamePlayLevel);
    // WonRoutine passes this same text to Invoke, so the two have to be kept equal.
    t.Operation("EnableWinPanel", &GamePlayManager::EnableWinPanel);
    t.Operation("EnableAdPanel", &GamePlayManager::EnableAdPanel);
    t.Operation("OpenDoor", &GamePlayManager::OpenDoor);
    t.Operation("GameOver", &GamePlayManager::GameOver);
    t.Operation("Revive", &GamePlayManager::Revive);
}

GamePlayManager* GamePlayManager::Instance() {
    return Single::Instance();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void GamePlayManager::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::None)) {
        // Start checks this flag, so a refused copy neither starts music nor subscribes to the
        // grenade record.
        isDuplicate = true;
        return;
    }
    for (const auto& object : objectsNotToDestroyOnLoad)
        if (object)
            engine().DontDestroyOnLoad(*object);
    for (const auto& light : directionlights)
        if (light)
            engine().DontDestroyOnLoad(*light);
    // IsBossLevel and OpenDoor use these two as divisors without a check of their own, so they are
    // clamped before the first scene is requested: 0 becomes 1, 25 becomes 20.
    bossesScheduleIndex = InRange(bossesScheduleIndex, 1, 20, "bossesScheduleIndex");
    midLevelScheduleIndex = InRange(midLevelScheduleIndex, 1, 20, "midLevelScheduleIndex");
    // A warning is enough here, because OnLoadStart tests for a period of at least 1 before it
    // divides.
    if (changeOfSeasonsEveryNLevels < 1) {
        Platform::Log::Warning(
            "GamePlayManager.changeOfSeasonsEveryNLevels is {}; the scenery light never rotates",
            changeOfSeasonsEveryNLevels);
    }

    engine().time().targetFrameRate = frameRate;

    // Has to be known before LoadMainLevel is called below, because the start report of that load
    // uses it for the season check.
    currLevelNo = 1;
    if (GameDataManager::HasKey(SaveKeys::LevelNo)) {
        // A number outside the levels a player can reach reads as absent (kept aside, logged).
        currLevelNo = GameDataManager::GetInt(SaveKeys::LevelNo, 1);
    }

    scenesController = ScenesController::Instance();
    if (ScenesController* loader = scenesController.Get()) {
        // Subscribed before the load is requested; the other way round, its start report could
        // pass unheard and the resets and the loading panel would be skipped.
        sceneLoadingSubscription =
            loader->OnSceneLoading.Subscribe([this](const LoadSceneData& data) { OnSceneLoading(data); });
        loader->LoadMainLevel();
    } else {
        Platform::Log::Error(
            "GamePlayManager woke before any ScenesController: put the scene controller's object first "
            "in the first scene; the game cannot load its scenes");
    }

    GameDataManager::GetGameSessionData().Reset();

    if (GameDataManager::HasKey(SaveKeys::IndexDirectionlights)) {
        indexDirectionlights = GameDataManager::GetInt(SaveKeys::IndexDirectionlights, 0);
    } else {
        indexDirectionlights = 0;
        GameDataManager::SetInt(SaveKeys::IndexDirectionlights, 0);
    }
    // The saved index can exceed the list when there are fewer lights than at the time of saving:
    // a saved 4 with 3 lights falls back to 0. The stored value is left alone until the next
    // season step overwrites it.
    if (indexDirectionlights < 0 || indexDirectionlights >= static_cast<int>(directionlights.size())) {
        if (!directionlights.empty()) {
            Platform::Log::Warning("saved light index {} is outside the {} scenery lights; using light 0",
                                   indexDirectionlights, directionlights.size());
        }
        indexDirectionlights = 0;
    }
    if (GameDataManager::HasKey(SaveKeys::NewLevel)) {
        newLevel = GameDataManager::GetBool(SaveKeys::NewLevel, true);
    } else {
        newLevel = true;
        GameDataManager::SetBool(SaveKeys::NewLevel, true);
    }

    ChangeSeasonOfDay(indexDirectionlights);
}

void GamePlayManager::Start() {
    if (isDuplicate)
        return;
    player = playerGO ? playerGO->GetComponent<Player>() : nullptr;
    if (!player)
        Platform::Log::Error("GamePlayManager.playerGO has no Player; the hero cannot be enabled or moved");
    currencyManager = Economy::CurrencyManager::Instance();
    // A missing key counts as music on, so only a stored false keeps the game quiet.
    if (!GameDataManager::HasKey(SaveKeys::Audio) || GameDataManager::GetBool(SaveKeys::Audio, true))
        PlayMusic();
    Weapons::GrenadeData& grenade = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    subscribedGrenade = &grenade;
    // Grenades gained during a level raise the replay baseline as well: start with 3, gain 1, and
    // ReloadCurrScene restores 4. The lambda holds `this`, which is why OnDestroy has to
    // unsubscribe it.
    addedGrenadesSubscription =
        grenade.OnAddedGrenades.Subscribe([this](int added) { startCountGrenade += added; });
}

void GamePlayManager::OnDestroy() {
    // A duplicate left Awake and Start before subscribing to anything, so it has nothing to undo
    // and must leave the live manager's claim alone.
    if (Single::Instance() != this)
        return;
    if (ScenesController* loader = scenesController.Get())
        loader->OnSceneLoading.Unsubscribe(sceneLoadingSubscription);
    // The player data outlives the scene objects, unless the run's data has already been dropped.
    if (PlayerData* playerData = GameDataManager::PlayerDataIfMade();
        playerData != nullptr && &playerData->NowUsedGrenadeData() == subscribedGrenade)
        subscribedGrenade->OnAddedGrenades.Unsubscribe(addedGrenadesSubscription);
    Single::Release(*this);
}

// ---- music --------------------------------------------------------------------------------------

void GamePlayManager::PlayMusic() {
    // The list may be empty, so even track 0 is checked before it is used as an index.
    if (currMusic < 0 || currMusic >= static_cast<int>(audioClips.size())) {
        Platform::Log::Debug("no music track {} to play", currMusic);
        return;
    }
    Platform::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        Platform::Log::Warning("GamePlayManager.audioSource is not set; music '{}' cannot play",
                               audioClips[static_cast<std::size_t>(currMusic)]);
        return;
    }
    source->SetClip(audioClips[static_cast<std::size_t>(currMusic)]);
    source->Play();
}

void GamePlayManager::StopMusic() {
    // Back to the first track, so a later PlayMusic begins with clip 0.
    currMusic = 0;
    if (Platform::AudioSource* source = audioSource.Get())
        source->Stop();
    CancelInvoke();
}

// ---- the level loop -----------------------------------------------------------------------------

void GamePlayManager::StartGame() {
    if (MenuManager* menu = menuManager.Get())
        menu->EnableRuntimePanel(true);
    // This is the door found when the last scene finished loading; a scene without one leaves it
    // null and the opening is skipped.
    if (Door* exit = door.Get())
        exit->OpenExitDoor();
    if (Player* hero = player.Get())
        hero->EnablePlayer(true);
}

// With a schedule of 5, levels 5, 10 and 15 are boss levels; with 1, every level is. The clamp in
// Awake keeps the divisor above 0.
bool GamePlayManager::IsBossLevel(int level) const {
    return level % bossesScheduleIndex == 0;
}

void GamePlayManager::PlaceHero(const glm::vec3& position, const glm::quat& rotation) {
    Platform::GameObject* hero = playerGO.Get();
    if (hero == nullptr)
        return;
    // The mover is off while the hero is carried by hand, so that it neither sweeps him through the
    // walls between the old and the new spot nor reports what it met on the way.
    Platform::CharacterMover* mover = hero->GetComponent<Platform::CharacterMover>();
    if (mover != nullptr)
        mover->SetEnabled(false);
    hero->transform().SetPositionAndRotation(position, rotation);
    if (mover != nullptr)
        mover->SetEnabled(true);
}

void GamePlayManager::ContinueGame() {
    if (CameraController* camera = cameraController.Get())
        camera->SetEnabled(true);
    // After a win WonRoutine has already moved currLevelNo on, and after a defeat it is unchanged,
    // so this one path serves both the next level and a replay. The number decides between a boss
    // and a normal scene; which scene of that kind comes up is random.
    if (ScenesController* loader = scenesController.Get()) {
        if (IsBossLevel(currLevelNo))
            loader->LoadRandomBossLevel();
        else
            loader->LoadRandomGameLevel();
    }
    // The glm constructor takes w first, so this is the identity rotation.
    PlaceHero(levelStartPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    OnStartChangeLevel.Raise();
}

void GamePlayManager::LoadMenuScene() {
    if (CameraController* camera = cameraController.Get())
        camera->ResetCameraPos();
    if (ScenesController* loader = scenesController.Get())
        loader->LoadMainLevel();
    // Half a turn about the vertical axis: the hero faces the opposite way from his pose at a
    // level start.
    PlaceHero(menuStartPosition, glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
    OnStartChangeLevel.Raise();
}

// Replays the level number, not necessarily the same scene, since ContinueGame draws a random one
// again.
void GamePlayManager::ReloadCurrScene() {
    Weapons::GrenadeData& grenade = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    // Brings the count back to the baseline: started with 3, 1 left, so 2 are added. It has to
    // happen before the load, because OnLoadComplete takes the current count as the new baseline.
    grenade.AddGrenade(startCountGrenade - grenade.Count);
    ContinueGame();
}

void GamePlayManager::OnSceneLoading(const LoadSceneData& loadSceneData) {
    switch (loadSceneData.SceneLoadState) {
        case SceneLoadState::Start:
            OnLoadStart();
            break;
        case SceneLoadState::Complete:
            OnLoadComplete(loadSceneData);
            break;
        default:
            break;
    }
}

// The main scene's load comes through here too, so going back to the menu also resets the level
// state and can take the season step.
void GamePlayManager::OnLoadStart() {
    // A new scene is a new level: whatever the last one ended in is over.
    isLevelWon = false;
    isReviveOffered = false;
    isWinHeld = false;
    if (Generators::EnemyGenerator* enemies = Generators::EnemyGenerator::Instance())
        enemies->ResetGenerator();
    CurrentLevelSessionData().Reset();

    const int level = currLevelNo;
    const int period = changeOfSeasonsEveryNLevels;
    // A step is due at level 2 plus a multiple of the period, level 2 itself excluded: with a
    // period of 5, at levels 7, 12 and 17. newLevel limits it to once per win: the first load at
    // level 7 clears the flag, so replaying level 7 after a defeat keeps the same light.
    if (period >= 1 && (level - 2) % period == 0 && level != 2 && newLevel) {
        newLevel = false;
        indexDirectionlights += 1;
        // With 3 lights the index runs 0, 1, 2 and back to 0.
        if (indexDirectionlights >= static_cast<int>(directionlights.size()))
            indexDirectionlights = 0;
        // The index and the cleared flag are stored together, so a relaunch at the same level does
        // not step again.
        GameDataManager::SetInt(SaveKeys::IndexDirectionlights, indexDirectionlights);
        GameDataManager::SetBool(SaveKeys::NewLevel, false);
    }
    // At level 6 the lights stay as the last change left them, even if the index has just moved on
    // above.
    if (level != 6)
        ChangeSeasonOfDay(indexDirectionlights);

    if (MenuManager* menu = menuManager.Get()) {
        menu->EnableRuntimePanel(false);
        if (Platform::GameObject* loading = menu->LoadingPanel())
            loading->SetActive(true);
    }
}

void GamePlayManager::OnLoadComplete(const LoadSceneData& loadSceneData) {
    // The lights in directionlights outlive scene loads and do the lighting, so the one a scene
    // brings along is switched off to avoid lighting it twice.
    if (Platform::GameObject* sceneLight = engine().Find("Directional Light"))
        sceneLight->SetActive(false);
    if (MenuManager* menu = menuManager.Get()) {
        if (Platform::GameObject* loading = menu->LoadingPanel())
            loading->SetActive(false);
    }
    // The previous door belonged to the previous scene, so it is searched for anew after each
    // load. OnUpdateDoor is raised only when one is found.
    door = engine().FindObjectOfType<Door>();
    if (Door* found = door.Get())
        OnUpdateDoor.Raise(*found);

    // A report without scene data is treated as the main scene, so no level is generated for it.
    const TypeScene type =
        loadSceneData.Scene != nullptr ? loadSceneData.Scene->GetSceneType() : TypeScene::Main;
    if (type == TypeScene::Game || type == TypeScene::Boss) {
        if (PowerUpGenerator* powerUps = powerUpGenerator.Get())
            powerUps->StartPowerUpGeneration();
        if (Generators::LevelsGenerator* levels = Generators::LevelsGenerator::Instance())
            levels->GenerateLevel(currLevelNo, type == TypeScene::Boss);
        if (MenuManager* menu = menuManager.Get())
            menu->EnableRuntimePanel(true);

        const std::string name = "Level " + std::to_string(currLevelNo);
        LevelsDataController& levelsData = GameDataManager::GetLevelsDataController();
        // A stored record wins over a fresh one. For a new record at level 4, 4 % 2 is 0, so the
        // talent counts as not taken and the choice is offered; at level 5 it counts as taken.
        // This has to be settled before StartGamePlayLevel reads the record below.
        if (auto stored = levelsData.GetLevelData(name)) {
            currentLevelData = std::move(*stored);
        } else {
            // A talent choice is owed on even levels.
            currentLevelData = LevelData{name, currLevelNo == 0 || currLevelNo % 2 != 0};
            levelsData.UpdateLevelsData(currentLevelData);
        }
        // The baseline that ReloadCurrScene goes back to when this level is replayed.
        startCountGrenade = GameDataManager::GetPlayerData().NowUsedGrenadeData().Count;
    }
    if (type == TypeScene::Main) {
        if (PowerUpGenerator* powerUps = powerUpGenerator.Get())
            powerUps->CancelInvoke();
        // The main scene shows light 0 whatever the season. indexDirectionlights is not changed,
        // so a later load start can bring the season's light back.
        ChangeSeasonOfDay(0);
    }
    // A boss scene has its level generated above, but the talent choice, OnStartPlay and the
    // analytics start event are not triggered from here.
    if (type == TypeScene::Game)
        StartGamePlayLevel();
}

void GamePlayManager::StartGamePlayLevel() {
    // The panel is not waited for: OnStartPlay and the analytics event follow in the same call,
    // before the player has chosen.
    if (!currentLevelData.IsTakedTalent) {
        if (MenuManager* menu = menuManager.Get()) {
            if (Boosters::Talents::UI::SelectTalentPanel* talents = menu->SelectTalentPanel())
                talents->Show();
        }
    }
    OnStartPlay.Raise();
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->StartLevelEvent(currLevelNo);
}

// Turns the chosen light on first and then the others off. An index out of range returns before
// anything is touched, so the current light stays on.
void GamePlayManager::ChangeSeasonOfDay(int index) {
    if (index < 0 || index >= static_cast<int>(directionlights.size())) {
        if (!directionlights.empty())
            Platform::Log::Warning("no scenery light {} among {}; the lights stay as they are", index,
                                   directionlights.size());
        return;
    }
    if (Platform::GameObject* light = directionlights[static_cast<std::size_t>(index)].Get())
        light->SetActive(true);
    for (std::size_t i = 0; i < directionlights.size(); ++i) {
        if (static_cast<int>(i) == index)
            continue;
        if (Platform::GameObject* light = directionlights[i].Get())
            light->SetActive(false);
    }
}

// ---- winning ------------------------------------------------------------------------------------

void GamePlayManager::GameWon() {
    if (isLevelWon) {
        Platform::Log::Warning("level {}: a second win of the same level ignored", currLevelNo);
        return;
    }
    // The last enemy can still die after the hero has (a bullet or shell already in flight). With a
    // revive on offer the win waits for the player's answer; after a defeat the level is lost, and a
    // win would skip the level the defeat panel is about to replay.
    if (const Player* hero = player.Get(); hero != nullptr && hero->GetCurrentHealth() <= 0) {
        if (isReviveOffered) {
            isWinHeld = true;
            Platform::Log::Info(
                "level {}: the last enemy died while the revive offer is open; the win "
                "waits for the offer's answer",
                currLevelNo);
        } else {
            Platform::Log::Info("level {}: the last enemy died after the hero; the level stays lost",
                                currLevelNo);
        }
        return;
    }
    // Set at once and not after the delay, so that a defeat or a second win arriving during the
    // wait is turned away.
    isLevelWon = true;
    StartRoutine(WonRoutine(wonDelaySeconds));
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->CompleteLevelEvent(CurrentLevelSessionData());
}

Platform::Routine GamePlayManager::WonRoutine(float delay) {
    // Until this wait is over, currLevelNo still names the level just won.
    co_await Platform::WaitSeconds{delay};
    // Saturates at the last level the store reads back: wrapping would send the player to level 1.
    currLevelNo = SaveKeys::LevelNoRange.Saturate(static_cast<long long>(currLevelNo) + 1);
    // Stored before the win panel appears, so the progress does not depend on what the player does
    // there.
    GameDataManager::SetInt(SaveKeys::LevelNo, currLevelNo);
    if (PowerUpGenerator* powerUps = powerUpGenerator.Get())
        powerUps->CancelInvoke();
    // Only schedules the panel; the lines below run now, so OnWin is raised before the panel
    // opens.
    Invoke("EnableWinPanel", winPanelDelaySeconds);
    OnWin.Raise();
    // Allows the season check in OnLoadStart to act again for the level number just reached. A
    // defeat leaves the flag as it is.
    newLevel = true;
    GameDataManager::SetBool(SaveKeys::NewLevel, true);
}

void GamePlayManager::EnableWinPanel() {
    if (MenuManager* menu = menuManager.Get()) {
        if (Platform::GameObject* win = menu->WinPanel())
            win->SetActive(true);
    }
}

void GamePlayManager::EnableAdPanel() {
    if (MenuManager* menu = menuManager.Get()) {
        if (UI::MidLevelRewardPanel* reward = menu->MidLevelRewardPanel())
            reward->Open();
    }
}

void GamePlayManager::OpenDoor() {
    if (Door* exit = door.Get())
        exit->OpenExitDoor();
    const int level = currLevelNo;
    // With a schedule of 5 this holds for the numbers 1, 6 and 11. Once WonRoutine has moved the
    // number on, a 6 here stands for a won level 5.
    const bool rewardMode = (level - 1) % midLevelScheduleIndex == 0;
    RewardMidLevelSystem* rewards = RewardMidLevelSystem::Instance();
    UI::MidLevelRewardPanel* panel = rewards != nullptr ? rewards->RewardPanel() : nullptr;
    // Written for both outcomes, so that a true from an earlier level does not linger on the
    // panel.
    if (panel != nullptr)
        panel->IsRewardModeEnabled = rewardMode;
    if (rewardMode) {
        if (CoinBoxGenerator* boxes = coinBoxGenerator.Get())
            boxes->GenerateCoinBox(level);
    }
}

// ---- dying --------------------------------------------------------------------------------------

void GamePlayManager::GameOver() {
    if (isLevelWon) {
        Platform::Log::Warning("level {}: a defeat after the level was won ignored", currLevelNo);
        return;
    }
    GameData::GameSessionData& session = GameDataManager::GetGameSessionData();
    const Ads::AdsManager* ads = Ads::AdsManager::Instance();
    // A true flag means that a revive may still be offered: Revive sets it to false, so the next
    // death goes straight to defeat, and the defeat below sets it to true again for the replay.
    // Without a ready ad no offer is made.
    if (session.IsPlayerHasUseRevive() && ads != nullptr && ads->IsAdReady(Ads::AdType::ReviveAd)) {
        isReviveOffered = true;
        if (MenuManager* menu = menuManager.Get())
            menu->ShowRevivePanel();
        // Not a defeat yet: the defeat panel, OnLose and the analytics event are held back while
        // the offer is open.
        return;
    }
    isReviveOffered = false;
    if (isWinHeld) {
        isWinHeld = false;
        Platform::Log::Info("level {}: the revive was not taken; the win it held is dropped", currLevelNo);
    }
    if (PowerUpGenerator* powerUps = powerUpGenerator.Get())
        powerUps->CancelInvoke();
    if (MenuManager* menu = menuManager.Get())
        menu->EnableDefeatPanel(true);
    OnLose.Raise();
    session.SetIsPlayerHasUseRevive(true);
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->FaildLevelEvent(CurrentLevelSessionData());
}

void GamePlayManager::Revive() {
    GameDataManager::GetGameSessionData().SetIsPlayerHasUseRevive(false);
    isReviveOffered = false;
    // The hero has to be alive before the held win is played again below. GameWon checks his
    // health, and with isReviveOffered already false it would count the level as lost at 0 health.
    if (Player* hero = player.Get())
        hero->Revive();
    OnRevived.Raise();
    if (isWinHeld) {
        // Cleared before GameWon runs, so the held win is used up once and a later defeat finds
        // nothing to drop.
        isWinHeld = false;
        GameWon();
    }
}

GA_REGISTER_COMPONENT(GamePlayManager)
