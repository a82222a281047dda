#pragma once
// A player for the headless game. It plays as a person would, with the same two hands and nothing
// else: a thumb on the floating joystick, and taps on the buttons of whatever panel is on screen, both
// through the UI's pointer path. Its eyes are the scene: where the hero, the enemies, their shots and
// the exit door are, and which panels are showing. It starts the game with the start panel's play
// button, walks up to the enemies and lets go of the stick so that the hero shoots, side-steps enemy
// shots it sees coming on a course that would hit, circles round melee enemies that come close (on
// the side with open floor, away from walls and corners, by the scene's navigation grid) and walks
// into the exit once it is open. On the panels it takes what a player
// after coins takes: the double-coins advert after a win when one is ready (then continue, once the
// advert has answered), the revive advert when one is ready, replay after a defeat. It pauses once for
// a real second early in the first attempt of every third level, and after three defeats in a row on
// one level it leaves through the pause panel's menu and starts again from the main menu.
//
// It never does what a control would do in the control's place: a tap that misses its button, a
// stick that is hidden or covered, or a panel without a button leaves the bot waiting (with a warning),
// so a broken HUD or layout shows as a stuck bot. On the talent panel it takes the card whose talent
// guards the hero's health best (see ChooseTalent).
//
// Call Think() once before every engine step. Deterministic for a given seed and skill.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/BotSkill.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Boosters::Talents::UI {
class SelectTalentPanel;
}
namespace Platform {
class Button;
class Engine;
class FloatingJoystick;
class GameObject;
}  // namespace Platform
class ExitDoor;
class Player;
namespace Characters::Enemies {
class Enemy_Base;
}

namespace App::Bot {

class Bot {
public:
    Bot(Platform::Engine& engine, BotSkill skill, std::uint64_t seed);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Looks (every reaction time) and acts; between looks the hands keep doing what they did.
    void Think();

    /// What the bot is doing, for log lines ("shooting", "walking to the exit", ...).
    const std::string& Doing() const { return doing; }
    /// Taps that reached a button through the UI's pointer path.
    int Taps() const { return taps; }

private:
    enum class Hands { Released, Walking, Dodging };

    void Look();
    bool HandlePanels();
    bool ActOnPanel(Platform::GameObject& panel, const std::string& kind);
    enum class Tap { Reached, Missed, NoButton };
    Tap TapButton(Platform::GameObject& panel, const std::string& kind);
    Tap TapOn(Platform::Button& button, const std::string& kind);
    Tap TapNamed(Platform::GameObject& panel, const std::string& name, const std::string& kind);
    Tap ChooseTalent(Boosters::Talents::UI::SelectTalentPanel& panel);
    bool AnswerWinPanel(Platform::GameObject& panel);
    bool AnswerPausePanel(Platform::GameObject& panel);
    bool Shop(Platform::GameObject& startPanel);
    bool BonusCounted(Platform::GameObject& panel);
    bool AdPlaying();
    void OnLevelInView();
    bool PauseIfDue();
    bool LeaveBlast(const glm::vec3& hero);
    bool ThrowGrenade(Player& hero);
    bool CollectPowerUp(const glm::vec3& hero);
    bool OpenTreasureBox(const glm::vec3& hero);
    bool ShotInTheWay(const glm::vec3& from, const glm::vec3& to) const;
    int CurrentLevel();
    void Play(Player& hero);
    bool Dodge(const glm::vec3& hero);
    glm::vec3 DodgeWay(const glm::vec3& hero, glm::vec3 across);
    glm::vec3 KiteWay(const glm::vec3& hero, const glm::vec3& threat, float threatDistance);
    float OpenLane(const glm::vec3& from, const glm::vec3& direction, float length);
    float OpenFloorAround(const glm::vec3& at);
    glm::vec3 Sloppy(const glm::vec3& direction);
    void WatchDoor();
    void StepFor(const glm::vec3& direction, float seconds, const char* what);
    int EnemyHealth();
    void WalkTowards(const glm::vec3& hero, const glm::vec3& target, std::string what);
    void Release(const char* what);
    void ApplyHands();
    bool PutThumbDown(Platform::FloatingJoystick& joystick);
    void LiftThumb();
    Platform::FloatingJoystick* Stick();
    float Random01();
    /// -1..1, the sum of two draws (more often small than large), for a person's errors.
    float RandomError();

    Platform::Engine& engine;
    Platform::Ref<Platform::FloatingJoystick> stick;
    BotSkill skill;
    std::uint64_t rng;

    double nextLook = 0;
    Hands hands = Hands::Released;
    glm::vec2 axes{0.0f};
    // The thumb on the stick: down while walking or dodging, at `thumbAt` (screen pixels), where it
    // went down on the stick's touch area.
    bool thumbDown = false;
    glm::vec2 thumbAt{0.0f};
    double thumbRetryAt = 0;       // after a miss the thumb tries again at the next look
    double thumbMissedSince = -1;  // since when the thumb has found no stick to hold; -1 it has one
    double dodgeUntil = 0;
    std::string doing = "waiting";
    int taps = 0;

    // A panel is read for a moment before its button is tapped, as a person would.
    std::string panelSeen;
    double panelSeenAt = 0;
    int panelTries = 0;
    bool talentRedealt = false;  // the talent panel in view has been dealt again once
    // Said once each time it starts happening, not on every try.
    bool noButtonSaid = false;
    bool thumbMissSaid = false;
    bool noStickSaid = false;

    // The run as the bot keeps count of it. A level scene in view (a new exit door) is an attempt.
    int attemptLevel = 0;
    std::set<int> levelsPlayed;  // levels with an attempt begun
    bool pauseDue = false;       // this attempt is the first of a level that is a multiple of 3
    bool quitDue = false;        // three defeats in a row on this level: leave through the pause menu
    double heroEnabledAt = -1;   // real time the hero of this attempt was first seen playing
    double pausedAt = -1;        // real time the bot's tap opened the pause panel; -1 not paused by it
    int defeatsLevel = 0;        // the level the defeats below were on
    int defeatsInRow = 0;
    bool doubleCoinsTapped = false;  // on the win panel in view
    bool rateStarsTapped = false;    // on the rating prompt in view
    bool shareSheetTapped = false;   // on the share panel in view
    bool shared = false;             // the run's first win has been shared
    // The one visit to the upgrade screen before the run's first level: the step it is at, the arrow
    // presses left on the step that looks through a list, and what it bought.
    bool shopped = false;
    int shopStep = 0;
    int shopPresses = 0;
    int upgradesBought = 0;
    double grenadeTriedAt = -1;   // the last press of the grenade button (game time)
    int blastTurns = 0;           // quarter turns taken while a wall held the way out of a blast
    glm::vec3 blastLastAt{0.0f};  // where the hero was at the last look while leaving a blast
    glm::vec3 blastWay{0.0f};     // the way out being walked

    // Enemy shots seen at the last look: where they were, to tell where they go.
    std::map<std::uint64_t, glm::vec3> shotsSeen;
    double shotsSeenAt = 0;

    // The exit door of the scene in view, and whether it has been seen opening.
    Platform::Ref<ExitDoor> door;
    Platform::SubscriptionId doorSubscription = 0;
    bool doorOpen = false;
    double atDoorSince = -1;
    bool doorStuckSaid = false;

    // Walking into a wall: the hero does not move although the stick is held.
    glm::vec3 lastPosition{0.0f};
    double lastMovedAt = 0;
    double sidestepUntil = 0;
    float sidestepSign = 1;

    // A step the bot has decided on and keeps to until it is done.
    glm::vec3 stepDirection{0.0f};
    double stepUntil = 0;
    // Circling a melee enemy: since when, which way round (+1 anticlockwise seen from above), and
    // until when the hero stands and fights instead.
    double kitingSince = -1;
    float kiteSign = 1;
    double standGroundUntil = 0;
    // The live enemies seen at this look.
    std::vector<Characters::Enemies::Enemy_Base*> enemies;
    // Whether the shots land: the enemies' health at the last look, and when it last went down.
    int lastEnemyHealth = 0;
    double lastProgressAt = 0;
};

}  // namespace App::Bot
