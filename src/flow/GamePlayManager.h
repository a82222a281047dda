#pragma once
// The spine of the game: owns the current level number and drives the loop from the main menu into a
// level, to winning or losing it, and on to the next. It reacts to the scene loader's reports, starts
// each level's generation, decides whether the next level is an ordinary or a boss scene, rotates the
// scenery light every few levels, and handles winning, dying and reviving. Created with the first
// scene and never destroyed on scene changes; a second copy destroys its own object.
//
// The scene loader must wake before this controller (it subscribes and asks for the main scene while
// waking), and the currency manager before its first frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "game_data/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

struct LoadSceneData;
class CameraController;
class CoinBoxGenerator;
class Door;
class MenuManager;
class Player;
class PowerUpGenerator;
namespace Platform {
class AudioSource;
}
class ScenesController;
namespace Economy {
class CurrencyManager;
}
namespace Weapons {
class GrenadeData;
}

class GamePlayManager : public Platform::Component {
    GA_COMPONENT(GamePlayManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<GamePlayManager>& t);

    /// The live controller; null before the first scene has woken it and after it is gone.
    static GamePlayManager* Instance();

    /// The record of the current level (a copy; written back through the levels data controller).
    const LevelData& CurrentLevelData() const { return currentLevelData; }
    /// The number of the level being played or about to be played; the first level is 1.
    int GetCurrLevel() const { return currLevelNo; }

    /// Plays the current music track.
    void PlayMusic();
    /// Stops the music, back to the first track, and cancels every pending delayed call of the
    /// controller (a pending win panel included).
    void StopMusic();
    /// Leaves the start panel: HUD on, the scene's exit door opens, the hero is enabled.
    void StartGame();
    /// Loads the scene of the current level (a boss scene on boss levels) and places the hero at its
    /// start.
    void ContinueGame();
    /// Returns to the main menu.
    void LoadMenuScene();
    /// Replays the current level with the grenade stock it started with.
    void ReloadCurrScene();
    /// The level is won: analytics at once; after 1 s the level number advances, is saved and OnWin is
    /// raised; 1.5 s after that the win panel opens.
    void GameWon();
    /// Begins play in a game scene: the owed talent offer, OnStartPlay, analytics.
    void StartGamePlayLevel();
    /// Opens the win panel.
    void EnableWinPanel();
    /// Opens the mid-level reward panel.
    void EnableAdPanel();
    /// Opens the exit door after a win and decides whether this is a reward level.
    void OpenDoor();
    /// The hero died: the revive offer (once per defeat, when its ad is ready) or the defeat panel.
    /// Ignored once the level is won: a won level cannot be lost.
    void GameOver();
    /// The hero comes back to life; no further offer until the next defeat. A win that arrived while
    /// the offer was open is granted now, as a normal win.
    void Revive();
    /// True from the death of the level's last enemy until the next scene begins to load; the hero
    /// takes no damage meanwhile.
    bool IsLevelWon() const { return isLevelWon; }

    /// One second after a win, once the level number has advanced.
    Platform::Event<GamePlayManager> OnWin{this};
    /// The hero died and the defeat panel was shown.
    Platform::Event<GamePlayManager> OnLose{this};
    /// The hero came back to life through the revive offer.
    Platform::Event<GamePlayManager> OnRevived{this};
    /// A game scene finished loading and play begins.
    Platform::Event<GamePlayManager> OnStartPlay{this};
    /// A new scene was asked for (ContinueGame, LoadMenuScene).
    Platform::Event<GamePlayManager> OnStartChangeLevel{this};
    /// A scene with a door finished loading; the argument is its door.
    Platform::Event<GamePlayManager, Door&> OnUpdateDoor{this};

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoading(const LoadSceneData& loadSceneData);
    void OnLoadStart();
    void OnLoadComplete(const LoadSceneData& loadSceneData);
    void ChangeSeasonOfDay(int index);
    bool IsBossLevel(int level) const;
    void PlaceHero(const glm::vec3& position, const glm::quat& rotation);
    Platform::Routine WonRoutine(float delay);

    // designer-set
    std::vector<Platform::Ref<Platform::GameObject>> objectsNotToDestroyOnLoad;
    Platform::Ref<Platform::GameObject> playerGO;
    Platform::Ref<PowerUpGenerator> powerUpGenerator;
    Platform::Ref<CoinBoxGenerator> coinBoxGenerator;
    std::vector<std::string> audioClips;               // music track names
    Platform::Ref<Platform::AudioSource> audioSource;  // plays the music; none: the game is silent
    Platform::Ref<MenuManager> menuManager;
    Platform::Ref<CameraController> cameraController;
    std::vector<Platform::Ref<Platform::GameObject>> directionlights;
    int changeOfSeasonsEveryNLevels = 5;
    int bossesScheduleIndex = 5;    // 1..20
    int midLevelScheduleIndex = 3;  // 1..20

    int currLevelNo = 1;
    int indexDirectionlights = 0;
    bool newLevel = false;
    int currMusic = 0;
    Platform::Ref<Player> player;
    Platform::Ref<Economy::CurrencyManager> currencyManager;
    Platform::Ref<Door> door;
    LevelData currentLevelData;
    int startCountGrenade = 0;

    bool isDuplicate = false;
    // The level's outcome. A win cannot be undone by anything that reaches the hero afterwards; a win
    // that arrives while the hero lies dead with a revive on offer waits for the offer's answer.
    bool isLevelWon = false;
    bool isReviveOffered = false;
    bool isWinHeld = false;
    Platform::Ref<ScenesController> scenesController;
    Platform::SubscriptionId sceneLoadingSubscription = 0;
    Weapons::GrenadeData* subscribedGrenade = nullptr;
    Platform::SubscriptionId addedGrenadesSubscription = 0;
};
