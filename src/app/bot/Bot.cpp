#include "app/bot/Bot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "boosters/talents/BuffType.h"
#include "boosters/talents/SelectTalentPanel.h"
#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentBuffValue.h"
#include "boosters/talents/TalentCardViewerUI.h"
#include "characters/enemies/Enemy_Base.h"
#include "flow/ExitDoor.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/PlayerData.h"
#include "mechanics/HealthSystem.h"
#include "pickups/DailyBonusPanel.h"
#include "pickups/PowerUp.h"
#include "pickups/TreasureBox.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/log/Log.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "ui/GrenadeButton.h"
#include "ui/screens/upgrade/FirearmsUpgradePanel.h"
#include "ui/screens/upgrade/GrenadeUpgradePanel.h"
#include "ui/screens/upgrade/UpgradeWeaponScreen.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"
#include "weapons/FirearmAsset.h"
#include "weapons/Grenade.h"
#include "weapons/GrenadeAsset.h"
#include "weapons/GrenadeData.h"

namespace App::Bot {

namespace {

// Panels in the order a person deals with them when several are up: the one on top first.
struct PanelKind {
    const char* object;  // the panel's scene object
    const char* kind;    // the word for it in log lines and in the button choice below
};
constexpr std::array<PanelKind, 10> kPanels = {{
    {"SharePanel", "share"},
    {"RateItPanel", "rate"},
    {"DailyBonusPanel", "bonus"},
    {"RevivePanel", "revive"},
    {"DefeatPanel", "defeat"},
    {"PausePanel", "pause"},
    {"SelectTalentPanel", "talent"},
    {"MidLevelRewardPanel", "reward"},
    {"WinPanel", "win"},
    {"StartPanel", "start"},
}};

// The default answer of each panel, by the words its buttons are named with, best first (the layout's
// own button names lead). A button whose name has one of the `avoid` words asks for an advert the
// bot does not want there or leaves the run, so it is never the default. The win and pause panels
// are answered by their own rules (AnswerWinPanel, AnswerPausePanel); the revive panel's only answer
// is its advert, and without one the bot lets the countdown run out.
struct ButtonChoice {
    const char* kind;
    std::vector<const char*> prefer;
    std::vector<const char*> avoid;
};
const std::vector<ButtonChoice>& ButtonChoices() {
    static const std::vector<ButtonChoice> choices = {
        {"revive", {"revive"}, {}},
        {"pause", {"pauseresumebutton", "resume", "continue"}, {"menu"}},
        {"rate", {"rateitbutton", "rate"}, {"notnow", "later"}},
        {"share", {"sharesheetbutton", "shareclosebutton", "close"}, {}},
        {"bonus", {"claimbonusbutton", "claim"}, {}},
        {"defeat", {"replaybutton", "replay", "restart", "retry", "again"}, {"menu", "ad", "share"}},
        {"talent", {"card"}, {"change", "upgrade", "ad"}},
        {"reward", {"keepbutton", "keep", "skipbutton", "skip", "continue"}, {}},
        {"win",
         {"continuebutton", "continue", "next", "claim", "ok", "close"},
         {"double", "2x", "ad", "share", "rate"}},
        {"start", {"playbutton", "play", "start", "tap"}, {"setting", "shop", "upgrade"}},
    };
    return choices;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool NameHas(const std::string& lowerName, const std::vector<const char*>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return lowerName.find(word) != std::string::npos; });
}

// The place of the first of `words` the name has; words.size() when it has none.
std::size_t Rank(const std::string& lowerName, const std::vector<const char*>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (lowerName.find(words[i]) != std::string::npos)
            return i;
    return words.size();
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

// A shot passing closer than this (metres) to the hero's centre would hit him.
constexpr float kHitRadius = 1.1f;
// Shots more than this many seconds away are left for the next look.
constexpr float kShotHorizon = 1.0f;
// Seconds a panel is read before its button is tapped (on top of the reaction time).
constexpr float kReadingSeconds = 0.4f;
// The talent a person takes: the buff kind highest in this order (a card's talent ranks by its best
// entry); cards that tie go by their place in the row.
constexpr std::array<Boosters::Talents::BuffType, 5> kTalentPreference = {{
    Boosters::Talents::BuffType::AddToMaxHealth,
    Boosters::Talents::BuffType::AddToBlockDamage,
    Boosters::Talents::BuffType::AddToHealVallue,
    Boosters::Talents::BuffType::AddToGetMoney,
    Boosters::Talents::BuffType::AddToReloadSpeedFirearm,
}};
// Seconds the win panel is read before it is answered: its coin count runs for about a second.
constexpr double kWinReadingSeconds = 1.3;
// The early pause of a first attempt: how long after the hero is first seen playing, and how long
// (real seconds) the game stays paused.
constexpr double kPauseAfterSeconds = 1.5;
constexpr double kPauseSeconds = 1.0;
// Defeats in a row on one level after which a person gives up for now and goes back to the menu.
constexpr int kDefeatsBeforeQuitting = 3;
// The HUD's pause button and the pause and win panels' buttons, by their names in the layout.
constexpr const char* kPauseButton = "PauseButton";
constexpr const char* kResumeButton = "PauseResumeButton";
constexpr const char* kPauseMenuButton = "PauseMenuButton";
constexpr const char* kDoubleCoinsButton = "getDoubleCoinsButton";
constexpr const char* kContinueButton = "ContinueButton";
constexpr const char* kFiveStars = "RateStar5";
constexpr const char* kShareButton = "ShareButton";
constexpr const char* kShareSheetButton = "ShareSheetButton";
constexpr const char* kShareCloseButton = "ShareCloseButton";
// Metres beyond a live grenade's blast radius the hero keeps to, and the seconds between two presses
// of the grenade button (the button shows when it is ready again; this only keeps a missed press
// from being repeated every look).
constexpr float kBlastMargin = 1.0f;
constexpr double kGrenadeRetrySeconds = 1.0;
constexpr const char* kLeavingBlast = "leaving a grenade's blast";
// The share of the hero's running speed the bot reckons with on the way to a power-up, and the
// seconds it keeps in hand before a power-up goes, for the way round whatever stands between.
constexpr float kHeroSpeedShare = 0.8f;
constexpr float kPowerUpSpareSeconds = 1.0f;
// A shot seen passing closer than this (metres) to the way to a power-up stands in the way.
constexpr float kShotLaneWidth = 1.5f;
// The upgrade screen's controls, by their names in the layout, and the shopping rule: at most this
// many firearm upgrades a visit, and grenades up to this many in stock.
constexpr const char* kUpgradeMenuButton = "UpgradeMenuButton";
constexpr const char* kFirearmsTab = "FirearmsTabButton";
constexpr const char* kGrenadesTab = "GrenadesTabButton";
constexpr const char* kFirearmNext = "FirearmNextButton";
constexpr const char* kGrenadeNext = "GrenadeNextButton";
constexpr const char* kUpgradeButton = "UpgradeButton";
constexpr const char* kBuyGrenadeButton = "BuyGrenadeButton";
constexpr const char* kUpgradeClose = "UpgradeCloseButton";
constexpr int kUpgradesPerVisit = 5;
constexpr int kGrenadesWanted = 6;
// Ranks below this are worth taking at once; with none on offer the row is dealt again first.
constexpr std::size_t kTalentWorthKeeping = 2;

std::size_t TalentRank(const Boosters::Talents::Talent& talent) {
    std::size_t best = kTalentPreference.size();
    for (const Boosters::Talents::TalentBuffValue& entry : talent.BuffValues()) {
        const auto at = std::find(kTalentPreference.begin(), kTalentPreference.end(), entry.buffType);
        best = std::min(best, static_cast<std::size_t>(at - kTalentPreference.begin()));
    }
    return best;
}

// Taps on one panel before the bot says it cannot get past it.
constexpr int kTapsBeforeGivingUp = 4;
// The hero counts as stuck when he moved less than this (metres) in a second of walking.
constexpr float kStuckDistance = 0.3f;
// Seconds of a step aside (from a melee enemy; three of them to find a clear shot).
constexpr float kStepSeconds = 0.4f;
// Seconds of shooting without any enemy losing health before the bot moves for a clear shot.
constexpr float kNoProgressSeconds = 2.5f;
// The pointer id of the bot's thumb on the stick (taps on panels use pointer 0).
constexpr int kThumbPointer = 9;
// Seconds the stick may stay out of the thumb's reach while the bot wants to walk before it says so.
constexpr double kThumbMissSeconds = 1.0;
// Where a left thumb rests, as fractions of the screen from its bottom-left corner, in the order
// they are tried: the first one where the stick's touch area is not covered by another widget.
constexpr std::array<glm::vec2, 5> kThumbSpots = {{
    {0.22f, 0.22f},
    {0.30f, 0.15f},
    {0.15f, 0.35f},
    {0.40f, 0.25f},
    {0.50f, 0.18f},
}};
// Seconds of circling away from melee enemies after which a person stops and fights instead (held
// in by a crowd, or chased by one that is as fast), and how long he then stands his ground.
constexpr float kMaxKitingSeconds = 2.5f;
constexpr float kStandGroundSeconds = 1.0f;
// Seconds of one step round a melee enemy before the way is chosen again.
constexpr float kKiteStepSeconds = 0.35f;
// Ways looked at for a step round a melee enemy (evenly round the compass), how far ahead (metres)
// the floor must be open for one, and the shortest open stretch worth taking.
constexpr int kKiteWays = 16;
constexpr float kLaneLength = 3.5f;
constexpr float kShortestLane = 0.75f;
// Metres around a spot looked at for walls: a spot with walls close by is a corner in the making.
constexpr float kOpenFloorRadius = 2.0f;
// Enemies closer than this (metres) to where a step ends weigh against it.
constexpr float kCrowdDistance = 2.5f;
// Metres of open floor a dodge step needs on its side before the bot takes it.
constexpr float kDodgeLane = 1.0f;
constexpr float kDegrees = 0.017453292f;

}  // namespace

Bot::Bot(Platform::Engine& engine, BotSkill skill, std::uint64_t seed)
    : engine(engine), skill(skill), rng(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (rng == 0)
        rng = 1;
}

Bot::~Bot() {
    if (ExitDoor* watched = door.Get())
        watched->OnOpenDoor.Unsubscribe(doorSubscription);
}

float Bot::RandomError() {
    return Random01() + Random01() - 1.0f;
}

float Bot::Random01() {
    // xorshift64*: the same run for the same seed on every machine.
    rng ^= rng >> 12;
    rng ^= rng << 25;
    rng ^= rng >> 27;
    return static_cast<float>((rng * 2685821657736338717ull) >> 40) / 16777216.0f;
}

Platform::FloatingJoystick* Bot::Stick() {
    if (Platform::FloatingJoystick* held = stick.Get())
        return held;
    // The stick the HUD shows and the hero's movement reads; looked for while hidden too, since the
    // HUD hides it between levels.
    if (Platform::FloatingJoystick* found = engine.FindObjectOfType<Platform::FloatingJoystick>(true)) {
        stick = found;
        noStickSaid = false;
        return found;
    }
    if (!noStickSaid && Player::Instance() != nullptr) {
        noStickSaid = true;
        Platform::Log::Warning(
            "bot: the scene has no floating joystick, so neither a person nor the bot can move the hero");
    }
    return nullptr;
}

void Bot::Think() {
    const double now = engine.time().unscaledTime;
    if (now >= nextLook) {
        // A person's reaction time wavers a little from one look to the next.
        nextLook = now + skill.reactionSeconds * (0.75 + 0.5 * Random01());
        Look();
    }
    if (hands == Hands::Dodging && engine.time().time >= dodgeUntil)
        hands = Hands::Released;
    ApplyHands();
}

void Bot::ApplyHands() {
    Platform::FloatingJoystick* joystick = Stick();
    if (hands == Hands::Released || joystick == nullptr) {
        LiftThumb();
        return;
    }
    // The HUD lets go of the finger when it hides the stick: the thumb comes off the screen and goes
    // down again where the stick shows next.
    if (thumbDown && !joystick->IsHeldByPointer())
        LiftThumb();
    if (!thumbDown && !PutThumbDown(*joystick))
        return;
    const Platform::RectTransform* base = joystick->Base();
    if (base == nullptr)
        return;
    // The thumb drags the handle from where the base came up, by as much of the base's radius as
    // the deflection wanted.
    engine.GetSystem<Platform::UiSystem>().UpdateLayout();
    const auto corners = base->WorldCorners();
    const float screenRadius = 0.5f * std::abs(corners[2].x - corners[0].x);
    engine.GetSystem<Platform::UiSystem>().PointerMove(thumbAt + axes * screenRadius, kThumbPointer);
}

bool Bot::PutThumbDown(Platform::FloatingJoystick& joystick) {
    const double now = engine.time().unscaledTime;
    if (now < thumbRetryAt)
        return false;
    auto& ui = engine.GetSystem<Platform::UiSystem>();
    ui.UpdateLayout();
    const glm::vec2 screen = ui.ScreenSize();
    // Only onto the stick's own touch area: a thumb that went down on another widget (the grenade
    // button, the weapon card) would press it when lifted.
    for (const glm::vec2& spot : kThumbSpots) {
        const glm::vec2 at = spot * screen;
        const Platform::Graphic* hit = ui.Raycast(at);
        if (hit == nullptr || &hit->gameObject() != &joystick.gameObject())
            continue;
        ui.PointerDown(at, kThumbPointer);
        if (!joystick.IsHeldByPointer()) {
            ui.PointerUp(at, kThumbPointer);
            break;
        }
        thumbDown = true;
        thumbAt = at;
        thumbMissSaid = false;
        thumbMissedSince = -1;
        return true;
    }
    thumbRetryAt = nextLook;
    // The HUD hides the stick for a frame or two around every scene change; only a stick that stays
    // out of reach is worth a line.
    if (thumbMissedSince < 0)
        thumbMissedSince = now;
    if (!thumbMissSaid && now - thumbMissedSince >= kThumbMissSeconds) {
        thumbMissSaid = true;
        Platform::Log::Warning(
            "bot: the floating joystick '{}' is {} where a thumb rests; the hero cannot be steered until it "
            "shows there",
            joystick.gameObject().Name(),
            joystick.gameObject().ActiveInHierarchy() ? "covered by other widgets" : "hidden");
    }
    return false;
}

void Bot::LiftThumb() {
    if (!thumbDown)
        return;
    engine.GetSystem<Platform::UiSystem>().PointerUp(thumbAt, kThumbPointer);
    thumbDown = false;
}

void Bot::Release(const char* what) {
    hands = Hands::Released;
    axes = glm::vec2(0.0f);
    doing = what;
}

void Bot::Look() {
    WatchDoor();
    if (HandlePanels())
        return;
    panelSeen.clear();
    Player* hero = Player::Instance();
    if (hero == nullptr || !hero->IsPlayerEnabled()) {
        Release("waiting for the hero");
        return;
    }
    if (PauseIfDue())
        return;
    Play(*hero);
}

int Bot::CurrentLevel() {
    const GamePlayManager* game = GamePlayManager::Instance();
    return game != nullptr ? game->GetCurrLevel() : 0;
}

bool Bot::AdPlaying() {
    const Platform::AdNetwork* ads = engine.FindSystem<Platform::AdNetwork>();
    return ads != nullptr && ads->Playing() != nullptr;
}

void Bot::OnLevelInView() {
    // A new level scene: a new attempt, at the level the session controller is on.
    attemptLevel = CurrentLevel();
    const bool first = levelsPlayed.insert(attemptLevel).second;
    pauseDue = first && attemptLevel > 0 && attemptLevel % 3 == 0;
    quitDue = defeatsLevel == attemptLevel && defeatsInRow >= kDefeatsBeforeQuitting;
    heroEnabledAt = -1;
}

bool Bot::PauseIfDue() {
    if (!pauseDue && !quitDue)
        return false;
    const double now = engine.time().unscaledTime;
    if (heroEnabledAt < 0)
        heroEnabledAt = now;
    if (!quitDue && now - heroEnabledAt < kPauseAfterSeconds)
        return false;
    Platform::GameObject* pause = engine.Find(kPauseButton);
    Platform::Button* button = pause != nullptr ? pause->GetComponent<Platform::Button>() : nullptr;
    if (button == nullptr || !button->IsInteractable() || !pause->ActiveInHierarchy()) {
        if (!noButtonSaid) {
            noButtonSaid = true;
            Platform::Log::Warning("bot: the HUD shows no '{}' to pause the game with", kPauseButton);
        }
        pauseDue = false;
        return false;
    }
    Release(quitDue ? "leaving for the menu" : "pausing");
    if (TapOn(*button, "HUD") == Tap::Reached) {
        pauseDue = false;
        pausedAt = now;
    }
    return true;
}

// ---- panels -------------------------------------------------------------------------------------

bool Bot::HandlePanels() {
    // The first active object of each panel's name, as engine.Find gives it, found in one walk of the
    // scene instead of one walk per panel.
    std::array<std::string_view, kPanels.size() + 1> names;
    for (std::size_t i = 0; i < kPanels.size(); ++i)
        names[i] = kPanels[i].object;
    names[kPanels.size()] = "LoadingPanel";
    std::array<Platform::GameObject*, kPanels.size() + 1> found{};
    std::size_t missing = found.size();
    engine.WalkLiveObjects([&](Platform::GameObject& go) {
        const std::string& name = go.Name();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (found[i] == nullptr && name == names[i]) {
                found[i] = &go;
                --missing;
            }
        }
        return missing > 0;
    });
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        Platform::GameObject* shown = found[i];
        if (shown == nullptr || !shown->ActiveInHierarchy())
            continue;
        // Hands off the stick while a panel is up.
        Release(kPanels[i].kind);
        return ActOnPanel(*shown, kPanels[i].kind);
    }
    if (Platform::GameObject* loading = found[kPanels.size()];
        loading != nullptr && loading->ActiveInHierarchy()) {
        Release("loading");
        return true;
    }
    return false;
}

bool Bot::ActOnPanel(Platform::GameObject& panel, const std::string& kind) {
    const double now = engine.time().unscaledTime;
    if (panelSeen != kind) {
        panelSeen = kind;
        panelSeenAt = now;
        panelTries = 0;
        noButtonSaid = false;
        talentRedealt = false;
        if (kind == "defeat") {
            const int level = CurrentLevel();
            defeatsInRow = level == defeatsLevel ? defeatsInRow + 1 : 1;
            defeatsLevel = level;
        } else if (kind == "win") {
            defeatsInRow = 0;
            doubleCoinsTapped = false;
        } else if (kind == "rate") {
            rateStarsTapped = false;
        } else if (kind == "share") {
            shareSheetTapped = false;
        }
        return true;
    }
    // An advert on screen covers everything: nothing to do until it has answered.
    if (AdPlaying())
        return true;
    if (kind == "win")
        return AnswerWinPanel(panel);
    if (kind == "pause")
        return AnswerPausePanel(panel);
    if (kind == "share" && now - panelSeenAt >= kReadingSeconds) {
        // Through the share sheet once, then the panel is closed.
        panelSeenAt = now;
        if (!shareSheetTapped) {
            if (TapNamed(panel, kShareSheetButton, "share") == Tap::Reached)
                shareSheetTapped = true;
            return true;
        }
        TapNamed(panel, kShareCloseButton, "share");
        return true;
    }
    if (kind == "bonus" && !BonusCounted(panel))
        return true;  // the coins are still being counted up
    if (kind == "rate" && now - panelSeenAt >= kReadingSeconds && !rateStarsTapped) {
        // Five stars first, then the rate button.
        panelSeenAt = now;
        if (TapNamed(panel, kFiveStars, "rate") == Tap::Reached)
            rateStarsTapped = true;
        return true;
    }
    if (now - panelSeenAt < kReadingSeconds)
        return true;
    if (kind == "start" && !shopped) {
        panelSeenAt = now;  // each press comes after another moment of reading
        if (Shop(panel))
            return true;
    }
    if (panelTries == kTapsBeforeGivingUp)
        Platform::Log::Warning("bot: the {} panel is still up after {} taps on its default button", kind,
                               panelTries);
    if (kind == "talent")
        if (auto* talents = panel.GetComponent<Boosters::Talents::UI::SelectTalentPanel>()) {
            // The chosen card is on its way to the middle: nothing to tap until the panel closes.
            if (talents->IsChoosing())
                return true;
            ++panelTries;
            panelSeenAt = now;
            if (ChooseTalent(*talents) != Tap::NoButton)
                return true;
            if (!noButtonSaid) {
                noButtonSaid = true;
                Platform::Log::Warning("bot: the talent panel '{}' shows no card to take; waiting for one",
                                       panel.Name());
            }
            return true;
        }
    ++panelTries;
    panelSeenAt = now;  // the next try comes after another moment of reading
    if (TapButton(panel, kind) != Tap::NoButton)
        return true;
    if (kind == "revive")
        return true;  // no advert to revive with: the countdown runs out
    if (!noButtonSaid) {
        noButtonSaid = true;
        Platform::Log::Warning("bot: the {} panel '{}' shows no button to press; waiting for one", kind,
                               panel.Name());
    }
    return true;
}

Bot::Tap Bot::TapButton(Platform::GameObject& panel, const std::string& kind) {
    const auto choice = std::find_if(ButtonChoices().begin(), ButtonChoices().end(),
                                     [&](const ButtonChoice& c) { return kind == c.kind; });
    // What a person sees: buttons on screen that take a press, the best-named one first.
    Platform::Button* chosen = nullptr;
    std::size_t chosenRank = 0;
    for (Platform::Button* button : panel.GetComponentsInChildren<Platform::Button>()) {
        if (!button->IsInteractable() || !button->gameObject().ActiveInHierarchy())
            continue;
        const std::string name = Lower(button->gameObject().Name());
        if (NameHas(name, choice->avoid))
            continue;
        const std::size_t rank = Rank(name, choice->prefer);
        if (chosen == nullptr || rank < chosenRank) {
            chosen = button;
            chosenRank = rank;
        }
    }
    if (chosen == nullptr)
        return Tap::NoButton;
    return TapOn(*chosen, kind);
}

Bot::Tap Bot::TapNamed(Platform::GameObject& panel, const std::string& name, const std::string& kind) {
    for (Platform::Button* button : panel.GetComponentsInChildren<Platform::Button>())
        if (button->gameObject().Name() == name && button->IsInteractable() &&
            button->gameObject().ActiveInHierarchy())
            return TapOn(*button, kind);
    return Tap::NoButton;
}

bool Bot::AnswerWinPanel(Platform::GameObject& panel) {
    const double now = engine.time().unscaledTime;
    // The coins are counted up first; a person watches the figure before choosing.
    if (now - panelSeenAt < kWinReadingSeconds)
        return true;
    if (!doubleCoinsTapped) {
        const Tap doubled = TapNamed(panel, kDoubleCoinsButton, "win");
        if (doubled == Tap::Reached) {
            doubleCoinsTapped = true;
            return true;
        }
        if (doubled == Tap::Missed)
            return true;  // tried again at the next look
    }
    // The first win of the run is shared once, through the panel's share control.
    if (!shared) {
        const Tap share = TapNamed(panel, kShareButton, "win");
        shared = share != Tap::Missed;
        if (share == Tap::Reached)
            return true;
    }
    // No advert to double the coins with, or it has answered: on to the next level.
    ++panelTries;
    if (panelTries == kTapsBeforeGivingUp)
        Platform::Log::Warning("bot: the win panel is still up after {} taps on its continue button",
                               panelTries);
    if (TapNamed(panel, kContinueButton, "win") != Tap::NoButton || TapButton(panel, "win") != Tap::NoButton)
        return true;
    if (!noButtonSaid) {
        noButtonSaid = true;
        Platform::Log::Warning("bot: the win panel '{}' shows no button to go on with; waiting for one",
                               panel.Name());
    }
    return true;
}

bool Bot::BonusCounted(Platform::GameObject& panel) {
    // The count-up is over when the panel's own coin figure shows the whole bonus.
    const DailyBonusPanel* bonus = panel.GetComponent<DailyBonusPanel>();
    if (bonus == nullptr)
        return true;
    for (const Platform::Text* text : panel.GetComponentsInChildren<Platform::Text>())
        if (text->gameObject().Name() == "coinsText")
            return text->GetText() == std::to_string(bonus->TotalCoins());
    return true;
}

bool Bot::AnswerPausePanel(Platform::GameObject& panel) {
    const double now = engine.time().unscaledTime;
    const bool leaving = quitDue;
    // A pause the bot did not ask for (or one that has lasted its second) is resumed after a look.
    const double since = pausedAt >= 0 ? pausedAt : panelSeenAt;
    if (!leaving && now - since < kPauseSeconds)
        return true;
    if (leaving && now - panelSeenAt < kReadingSeconds)
        return true;
    ++panelTries;
    const Tap tapped = TapNamed(panel, leaving ? kPauseMenuButton : kResumeButton, "pause");
    if (tapped == Tap::Reached) {
        pausedAt = -1;
        if (leaving) {
            Platform::Log::Info("bot: {} defeats in a row on level {}: back to the main menu", defeatsInRow,
                                defeatsLevel);
            quitDue = false;
            defeatsInRow = 0;
        }
        return true;
    }
    if (tapped == Tap::NoButton && !noButtonSaid) {
        noButtonSaid = true;
        Platform::Log::Warning("bot: the pause panel '{}' shows no '{}'; waiting for it", panel.Name(),
                               leaving ? kPauseMenuButton : kResumeButton);
    }
    return true;
}

bool Bot::Shop(Platform::GameObject& startPanel) {
    using UI::Screens::UpgradeWeaponPanelType;
    UI::Screens::UpgradeWeaponScreen* screen =
        engine.FindObjectOfType<UI::Screens::UpgradeWeaponScreen>(true);
    UI::Screens::FirearmsUpgradePanel* firearms = screen != nullptr ? screen->Firearms() : nullptr;
    UI::Screens::GrenadeUpgradePanel* grenades = screen != nullptr ? screen->Grenades() : nullptr;
    if (firearms == nullptr || grenades == nullptr) {
        Platform::Log::Warning(
            "bot: the main menu has no upgrade screen with firearms and grenades; no shopping");
        shopped = true;
        return false;
    }
    Platform::GameObject& shown = screen->gameObject();
    const bool open = shown.ActiveInHierarchy();
    // One press a look, as a finger would; a step whose control is missing ends the visit.
    const auto press = [&](const char* name) {
        const Tap tapped = TapNamed(open ? shown : startPanel, name, "upgrade");
        if (tapped == Tap::NoButton) {
            Platform::Log::Warning("bot: the upgrade screen shows no usable '{}'; shopping ends", name);
            shopStep = 11;
        }
        return true;
    };
    const auto onTab = [&](UpgradeWeaponPanelType tab) { return screen->NowOpenPanel() == tab; };
    Weapons::GrenadeData& stock = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    const Player* hero = Player::Instance();
    const Weapons::Firearm* firearm = hero != nullptr ? hero->DefaultFirearm() : nullptr;
    const std::string wantedFirearm = firearm != nullptr ? firearm->Key() : "";

    if (shopStep > 0 && !open && shopStep < 11) {
        Platform::Log::Warning("bot: the upgrade screen closed by itself; shopping ends");
        shopped = true;
        return false;
    }
    switch (shopStep) {
        case 0:  // open the screen from the menu
            if (open) {
                shopStep = 1;
                return Shop(startPanel);
            }
            if (TapNamed(startPanel, kUpgradeMenuButton, "start") == Tap::NoButton) {
                Platform::Log::Warning("bot: the main menu shows no '{}'; no shopping", kUpgradeMenuButton);
                shopped = true;
                return false;
            }
            return true;
        case 1:  // every firearm once, round to where the list began
            if (!onTab(UpgradeWeaponPanelType::Firearms))
                return press(kFirearmsTab);
            shopStep = 2;
            shopPresses = firearms->CountFirearms();
            return Shop(startPanel);
        case 2:
            if (shopPresses-- > 0)
                return press(kFirearmNext);
            shopStep = 3;
            return Shop(startPanel);
        case 3:  // every grenade kind once
            if (!onTab(UpgradeWeaponPanelType::Grenade))
                return press(kGrenadesTab);
            shopStep = 4;
            shopPresses = grenades->CountGrenades();
            return Shop(startPanel);
        case 4:
            if (shopPresses-- > 0)
                return press(kGrenadeNext);
            shopStep = 5;
            return Shop(startPanel);
        case 5:  // the hero's own firearm, upgraded while the coins last
            if (!onTab(UpgradeWeaponPanelType::Firearms))
                return press(kFirearmsTab);
            shopStep = 6;
            shopPresses = firearms->CountFirearms();
            return Shop(startPanel);
        case 6: {
            const Assets::FirearmAsset* selected = firearms->NowSelectFirearmAsset();
            if (selected != nullptr && selected->Key() == wantedFirearm) {
                shopStep = 7;
                return Shop(startPanel);
            }
            if (shopPresses-- > 0)
                return press(kFirearmNext);
            Platform::Log::Warning("bot: the upgrade screen never shows the hero's firearm '{}'",
                                   wantedFirearm);
            shopStep = 8;
            return Shop(startPanel);
        }
        case 7:
            if (upgradesBought < kUpgradesPerVisit &&
                TapNamed(shown, kUpgradeButton, "upgrade") == Tap::Reached) {
                ++upgradesBought;
                return true;
            }
            shopStep = 8;
            return Shop(startPanel);
        case 8:  // grenades of the kind in use while the coins last and the stock is short
            if (!onTab(UpgradeWeaponPanelType::Grenade))
                return press(kGrenadesTab);
            shopStep = 9;
            shopPresses = grenades->CountGrenades();
            return Shop(startPanel);
        case 9: {
            const Assets::GrenadeAsset* selected = grenades->NowSelectGranadeAsset();
            if (selected != nullptr && selected->Key() == stock.Key) {
                shopStep = 10;
                return Shop(startPanel);
            }
            if (shopPresses-- > 0)
                return press(kGrenadeNext);
            Platform::Log::Warning("bot: the upgrade screen never shows the grenades in use '{}'", stock.Key);
            shopStep = 11;
            return Shop(startPanel);
        }
        case 10:
            if (stock.Count < kGrenadesWanted &&
                TapNamed(shown, kBuyGrenadeButton, "upgrade") == Tap::Reached)
                return true;
            shopStep = 11;
            return Shop(startPanel);
        default:  // close the screen and play
            if (open) {
                if (TapNamed(shown, kUpgradeClose, "upgrade") == Tap::NoButton) {
                    Platform::Log::Warning("bot: the upgrade screen shows no '{}'; it stays open",
                                           kUpgradeClose);
                    shopped = true;
                    return false;
                }
                return true;
            }
            shopped = true;
            return false;
    }
}

Bot::Tap Bot::ChooseTalent(Boosters::Talents::UI::SelectTalentPanel& panel) {
    // What the cards on screen say: the talent of each one that takes a tap, in row order.
    Boosters::Talents::UI::TalentCardViewerUI* best = nullptr;
    std::size_t bestRank = 0;
    for (const auto& ref : panel.allTalentViewerUI) {
        Boosters::Talents::UI::TalentCardViewerUI* card = ref.Get();
        if (card == nullptr || !card->gameObject().ActiveInHierarchy())
            continue;
        const Platform::Button* button = card->Button();
        const Boosters::Talents::Talent* talent = card->GetTalent();
        if (button == nullptr || !button->IsInteractable() || talent == nullptr)
            continue;
        const std::size_t rank = TalentRank(*talent);
        if (best == nullptr || rank < bestRank) {
            best = card;
            bestRank = rank;
        }
    }
    if (best == nullptr)
        return Tap::NoButton;
    if (bestRank >= kTalentWorthKeeping && !talentRedealt) {
        // Nothing for the hero's health on offer: one free look at another row first.
        Platform::Button* change = panel.changeButton.Get();
        if (change != nullptr && change->IsInteractable() && change->gameObject().ActiveInHierarchy()) {
            const Tap tapped = TapOn(*change, "talent");
            if (tapped == Tap::Reached)
                talentRedealt = true;
            return tapped;
        }
    }
    return TapOn(*best->Button(), "talent");
}

Bot::Tap Bot::TapOn(Platform::Button& chosen, const std::string& kind) {
    // Through the pointer, as a finger would: the UI decides what is under it.
    Platform::RectTransform* rect = chosen.gameObject().GetComponent<Platform::RectTransform>();
    auto& ui = engine.GetSystem<Platform::UiSystem>();
    ui.UpdateLayout();
    bool clicked = false;
    if (rect != nullptr) {
        const auto corners = rect->WorldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const Platform::SubscriptionId id = chosen.OnClick.Subscribe([&clicked] { clicked = true; });
        ui.Tap(centre);
        chosen.OnClick.Unsubscribe(id);
    }
    if (clicked) {
        ++taps;
        Platform::Log::Debug("bot: tapped '{}' on the {} panel", chosen.gameObject().Name(), kind);
        return Tap::Reached;
    }
    // Not reachable by a finger (covered, off screen, or not on a screen canvas): a layout fault.
    Platform::Log::Warning("bot: a tap on '{}' of the {} panel did not reach it; trying again later",
                           chosen.gameObject().Name(), kind);
    return Tap::Missed;
}

// ---- play ---------------------------------------------------------------------------------------

void Bot::WatchDoor() {
    ExitDoor* seen = engine.FindObjectOfType<ExitDoor>();
    if (seen == door.Get()) {
        // A door that turned into a pass-through volume is open, whoever opened it.
        if (seen != nullptr && !doorOpen)
            if (auto* collider = seen->gameObject().GetComponent<Platform::Collider>())
                doorOpen = collider->IsTrigger();
        return;
    }
    if (ExitDoor* old = door.Get())
        old->OnOpenDoor.Unsubscribe(doorSubscription);
    door = seen;
    doorOpen = false;
    atDoorSince = -1;
    doorStuckSaid = false;
    if (seen != nullptr) {
        doorSubscription = seen->OnOpenDoor.Subscribe([this] { doorOpen = true; });
        OnLevelInView();
    }
}

void Bot::Play(Player& hero) {
    const glm::vec3 here = hero.transform().Position();
    const double now = engine.time().time;
    if (glm::length(Flat(here - lastPosition)) > kStuckDistance || hands != Hands::Walking) {
        lastPosition = here;
        lastMovedAt = now;
    }
    if (hands == Hands::Dodging && now < dodgeUntil)
        return;
    enemies.clear();
    for (Characters::Enemies::Enemy_Base* enemy : engine.FindObjectsOfType<Characters::Enemies::Enemy_Base>())
        if (!enemy->IsDead())
            enemies.push_back(enemy);
    if (Dodge(here))
        return;
    if (LeaveBlast(here))
        return;
    if (ThrowGrenade(hero))
        return;
    if (CollectPowerUp(here))
        return;

    Characters::Enemies::Enemy_Base* closest = nullptr;
    float closestDistance = 0;
    Characters::Enemies::Enemy_Base* closestMelee = nullptr;
    float closestMeleeDistance = 0;
    for (Characters::Enemies::Enemy_Base* enemy : enemies) {
        const float distance = glm::length(Flat(enemy->transform().Position() - here));
        if (closest == nullptr || distance < closestDistance) {
            closest = enemy;
            closestDistance = distance;
        }
        if (enemy->FightType() == Characters::Enemies::EnemyFightType::Melee &&
            (closestMelee == nullptr || distance < closestMeleeDistance)) {
            closestMelee = enemy;
            closestMeleeDistance = distance;
        }
    }
    if (closest != nullptr) {
        atDoorSince = -1;
        const glm::vec3 enemy = closest->transform().Position();
        if (now < stepUntil) {
            // A step already begun is finished before anything else is decided.
            WalkTowards(here, here + stepDirection, doing.c_str());
            return;
        }
        if (closestDistance > skill.shootingRange) {
            WalkTowards(here, enemy, "walking up to the enemies");
            lastProgressAt = now;
            return;
        }
        const bool tooClose = skill.keepAwayDistance > 0 && closestMelee != nullptr &&
                              closestMeleeDistance < skill.keepAwayDistance;
        if (!tooClose) {
            kitingSince = -1;
        } else if (now >= standGroundUntil) {
            if (kitingSince < 0)
                kitingSince = now;
            if (now - kitingSince <= kMaxKitingSeconds) {
                // Round the enemy rather than straight back from it, which ends against a wall.
                StepFor(KiteWay(here, closestMelee->transform().Position(), closestMeleeDistance),
                        kKiteStepSeconds, "circling a melee enemy");
                WalkTowards(here, here + stepDirection, doing.c_str());
                return;
            }
            kitingSince = -1;
            standGroundUntil = now + kStandGroundSeconds;
        }
        // Shots that land show on the enemies' health bars; when none have for a while, something
        // stands in the way, and a person moves for a clear shot.
        const int health = EnemyHealth();
        if (health != lastEnemyHealth || doing != "shooting") {
            lastEnemyHealth = health;
            lastProgressAt = now;
        } else if (now - lastProgressAt > kNoProgressSeconds) {
            lastProgressAt = now;
            sidestepSign = -sidestepSign;
            const glm::vec3 towards = glm::normalize(Flat(enemy - here));
            StepFor(towards + sidestepSign * glm::vec3(-towards.z, 0, towards.x), 3 * kStepSeconds,
                    "moving for a clear shot");
            WalkTowards(here, here + stepDirection, doing.c_str());
            return;
        }
        Release("shooting");
        return;
    }
    ExitDoor* exit = door.Get();
    if (exit == nullptr || !doorOpen) {
        Release("waiting for the exit to open");
        return;
    }
    // A reward level's treasure boxes are opened before leaving; what they release is taken above.
    if (OpenTreasureBox(here))
        return;
    const glm::vec3 target = exit->transform().Position();
    WalkTowards(here, target, "walking to the exit");
    if (glm::length(Flat(target - here)) < 1.0f) {
        if (atDoorSince < 0)
            atDoorSince = now;
        if (now - atDoorSince > 3.0 && !doorStuckSaid) {
            doorStuckSaid = true;
            Platform::Log::Warning(
                "bot: the hero has stood in the open exit '{}' for 3 s and nothing happens (does the exit "
                "door have a trigger collider the hero's mover touches?)",
                exit->gameObject().Name());
        }
    }
}

bool Bot::LeaveBlast(const glm::vec3& here) {
    // A live grenade on the ground shows its blast ring: out of it, straight away from the grenade.
    const Weapons::Grenade* nearest = nullptr;
    float nearestDistance = 0;
    for (const Weapons::Grenade* grenade : engine.FindObjectsOfType<Weapons::Grenade>()) {
        if (!grenade->IsArmed())
            continue;
        const float distance = glm::length(Flat(here - grenade->transform().Position()));
        if (distance > grenade->GetRadiusExsplosion() + kBlastMargin)
            continue;
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = grenade;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr)
        return false;
    glm::vec3 away = Flat(here - nearest->transform().Position());
    if (glm::dot(away, away) < 1e-4f) {
        // Standing on it: any way out will do, the same one for the same seed.
        const float angle = Random01() * 6.2831853f;
        away = glm::vec3(std::cos(angle), 0, std::sin(angle));
    }
    away = glm::normalize(away);
    // Straight out, and the same way on until a wall or a corner holds the hero since the last look:
    // then a quarter turn from straight out, along the wall one way, then the other, then back past
    // the grenade if nothing else is open.
    if (doing != kLeavingBlast) {
        blastTurns = 0;
        blastWay = away;
    } else if (glm::length(Flat(here - blastLastAt)) < kStuckDistance * 0.5f) {
        static constexpr std::array<float, 4> kTurns = {{0.0f, 1.5707963f, -1.5707963f, 3.1415926f}};
        const float turn = kTurns[static_cast<std::size_t>(++blastTurns) % kTurns.size()];
        blastWay = glm::vec3(away.x * std::cos(turn) - away.z * std::sin(turn), 0,
                             away.x * std::sin(turn) + away.z * std::cos(turn));
    }
    blastLastAt = here;
    // Straight there: the usual walking round obstacles would undo the turn.
    hands = Hands::Walking;
    axes = glm::vec2(blastWay.x, blastWay.z);
    doing = kLeavingBlast;
    return true;
}

bool Bot::ThrowGrenade(Player& hero) {
    const double now = engine.time().time;
    if (grenadeTriedAt >= 0 && now - grenadeTriedAt < kGrenadeRetrySeconds)
        return false;
    UI::GrenadeButton* button = engine.FindObjectOfType<UI::GrenadeButton>();
    if (button == nullptr || !button->IsReadyToClick() || !button->gameObject().ActiveInHierarchy())
        return false;
    const Platform::Button* press = button->gameObject().GetComponent<Platform::Button>();
    if (press == nullptr || !press->IsInteractable())
        return false;
    // Where the grenade would lie and how far it would reach: the hero's grenade spot and the blast
    // of the kind in use at its level.
    Weapons::GrenadeData& stock = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    const Weapons::Grenade* kind = stock.GetGrenade();
    if (kind == nullptr || stock.Count <= 0)
        return false;
    const float radius = kind->RadiusForLevel(stock.UpgradeLevel);
    const glm::vec3 spot = hero.GrenadeSpot();
    bool enemyInBlast = false;
    for (const Characters::Enemies::Enemy_Base* enemy :
         engine.FindObjectsOfType<Characters::Enemies::Enemy_Base>())
        if (!enemy->IsDead() && glm::length(Flat(enemy->transform().Position() - spot)) < radius) {
            enemyInBlast = true;
            break;
        }
    if (!enemyInBlast)
        return false;
    grenadeTriedAt = now;
    Release("throwing a grenade");
    TapOn(*const_cast<Platform::Button*>(press), "HUD");
    return true;
}

bool Bot::ShotInTheWay(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 lane = Flat(to - from);
    const float length2 = glm::dot(lane, lane);
    for (const auto& [id, seenAt] : shotsSeen) {
        const glm::vec3 offset = Flat(seenAt - from);
        const float along = length2 > 1e-6f ? std::clamp(glm::dot(offset, lane) / length2, 0.0f, 1.0f) : 0.0f;
        if (glm::length(offset - lane * along) < kShotLaneWidth)
            return true;
    }
    return false;
}

bool Bot::CollectPowerUp(const glm::vec3& here) {
    // A power-up on the floor is worth the walk when the hero gets there before it goes and no enemy
    // shot the bot can see crosses the way.
    const double now = engine.time().time;
    const Player* hero = Player::Instance();
    const float heroSpeed = std::max(0.5f, (hero != nullptr ? hero->Speed() : 5.0f) * kHeroSpeedShare);
    const PowerUp* best = nullptr;
    float bestDistance = 0;
    for (const PowerUp* powerUp : engine.FindObjectsOfType<PowerUp>()) {
        if (powerUp->Taken() || !powerUp->gameObject().ActiveInHierarchy())
            continue;
        const glm::vec3 at = powerUp->transform().Position();
        const float distance = glm::length(Flat(at - here));
        if (powerUp->ExpiresAt() >= 0) {
            const double left = powerUp->ExpiresAt() - now;
            if (distance / heroSpeed + kPowerUpSpareSeconds > left)
                continue;
        }
        if (ShotInTheWay(here, at))
            continue;
        if (best == nullptr || distance < bestDistance) {
            best = powerUp;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        return false;
    WalkTowards(here, best->transform().Position(), "walking to a power-up");
    return true;
}

bool Bot::OpenTreasureBox(const glm::vec3& here) {
    const TreasureBox* nearest = nullptr;
    float nearestDistance = 0;
    for (const TreasureBox* box : engine.FindObjectsOfType<TreasureBox>()) {
        if (box->Opened() || !box->gameObject().ActiveInHierarchy())
            continue;
        const float distance = glm::length(Flat(box->transform().Position() - here));
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = box;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr)
        return false;
    WalkTowards(here, nearest->transform().Position(), "opening a treasure box");
    return true;
}

bool Bot::Dodge(const glm::vec3& here) {
    const double now = engine.time().time;
    const float sinceLastLook = static_cast<float>(now - shotsSeenAt);
    std::map<std::uint64_t, glm::vec3> seen;
    bool dodged = false;
    for (Weapons::Bullet* bullet : engine.FindObjectsOfType<Weapons::Bullet>()) {
        if (bullet->GetShooter() != Weapons::Bullet::Shooter::ENEMY || bullet->IsEnded())
            continue;
        const glm::vec3 position = bullet->transform().Position();
        const glm::vec3 offset = Flat(position - here);
        if (glm::length(offset) > skill.sightRadius)
            continue;
        const std::uint64_t id = bullet->gameObject().InstanceId();
        seen[id] = position;
        if (dodged)
            continue;
        // Where it goes: a shot in flight shows its way at a glance (its motion on screen); one that
        // moves without a body of its own is judged from where it was at the last look. The eye
        // misjudges the way a little, the more so the sloppier the player.
        glm::vec3 velocity(0.0f);
        if (const auto* body = bullet->gameObject().GetComponent<Platform::Rigidbody>())
            velocity = Flat(body->Velocity());
        if (glm::dot(velocity, velocity) < 1e-4f) {
            const auto before = shotsSeen.find(id);
            if (before == shotsSeen.end() || sinceLastLook <= 0)
                continue;
            velocity = Flat(position - before->second) / sinceLastLook;
        }
        const float speed2 = glm::dot(velocity, velocity);
        if (speed2 < 1e-4f)
            continue;
        velocity = Sloppy(velocity);
        const float toClosest = -glm::dot(offset, velocity) / speed2;  // seconds
        if (toClosest < 0 || toClosest > kShotHorizon)
            continue;
        const glm::vec3 miss = offset + velocity * toClosest;  // from the hero to the shot's nearest point
        if (glm::length(miss) > kHitRadius)
            continue;
        if (Random01() >= skill.dodgeChance)
            continue;
        // Step across the shot's line, to the side it passes the least.
        glm::vec3 across = glm::normalize(glm::vec3(-velocity.z, 0, velocity.x));
        if (glm::dot(across, miss) > 0)
            across = -across;
        across = DodgeWay(here, across);
        hands = Hands::Dodging;
        axes = glm::vec2(across.x, across.z);
        dodgeUntil = now + skill.dodgeSeconds;
        doing = "dodging";
        dodged = true;
    }
    shotsSeen = std::move(seen);
    shotsSeenAt = now;
    return dodged;
}

glm::vec3 Bot::DodgeWay(const glm::vec3& here, glm::vec3 across) {
    // A step into a wall is no dodge: the other side when it has the room, else the roomier side.
    const float room = OpenLane(here, across, kDodgeLane);
    if (room >= kDodgeLane)
        return across;
    return OpenLane(here, -across, kDodgeLane) > room ? -across : across;
}

glm::vec3 Bot::KiteWay(const glm::vec3& here, const glm::vec3& threat, float threatDistance) {
    glm::vec3 away = Flat(here - threat);
    if (glm::dot(away, away) < 1e-6f) {
        const float angle = Random01() * 6.2831853f;
        away = glm::vec3(std::cos(angle), 0, std::sin(angle));
    }
    away = glm::normalize(away);
    // Round the enemy, the way already taken, and the more away from it the closer it is.
    const glm::vec3 round = kiteSign * glm::vec3(-away.z, 0, away.x);
    const float closeness =
        std::clamp(1.0f - threatDistance / std::max(skill.keepAwayDistance, 0.1f), 0.0f, 1.0f);
    const glm::vec3 wanted = glm::normalize(round + away * (0.5f + 2.0f * closeness));
    // Of the ways round the compass with open floor ahead, the one nearest that, ending in the open
    // (walls close by make a corner) and away from the other enemies.
    bool found = false;
    float bestScore = 0;
    glm::vec3 best = away;
    for (int k = 0; k < kKiteWays; ++k) {
        const float angle = static_cast<float>(k) * 6.2831853f / static_cast<float>(kKiteWays);
        const glm::vec3 way(std::cos(angle), 0, std::sin(angle));
        const float lane = OpenLane(here, way, kLaneLength);
        if (lane < kShortestLane)
            continue;
        const glm::vec3 end = here + way * std::min(lane, 0.6f * kLaneLength);
        float score = 2.0f * glm::dot(way, wanted) + lane / kLaneLength + 1.5f * OpenFloorAround(end);
        for (const Characters::Enemies::Enemy_Base* enemy : enemies) {
            const float distance = glm::length(Flat(enemy->transform().Position() - end));
            if (distance < kCrowdDistance)
                score -= (kCrowdDistance - distance) *
                         (enemy->FightType() == Characters::Enemies::EnemyFightType::Melee ? 1.5f : 0.5f);
        }
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            best = way;
        }
    }
    // Turned round by a wall: round the other way from now on.
    if (found && glm::dot(best, round) < -0.2f)
        kiteSign = -kiteSign;
    return Sloppy(best);
}

float Bot::OpenLane(const glm::vec3& from, const glm::vec3& direction, float length) {
    auto* navigation = engine.FindSystem<Platform::NavigationSystem>();
    const Platform::GridGraph* grid = navigation != nullptr ? navigation->Graph() : nullptr;
    int x = 0;
    int z = 0;
    if (grid == nullptr || !grid->CellOf(from, x, z))
        return length;  // nothing to tell walls by: every way looks open
    // The hero may stand in the margin the grid keeps round walls: lanes start at the floor next to him.
    glm::vec3 start = from;
    if (!grid->Walkable(x, z)) {
        const Platform::GridNode nearest = grid->NearestNode(from, true);
        if (!nearest.IsValid())
            return length;
        start = nearest.position;
    }
    const glm::vec3 way = Flat(direction);
    if (glm::dot(way, way) < 1e-6f)
        return 0;
    const glm::vec3 unit = glm::normalize(way);
    for (float part : {1.0f, 0.5f, 0.25f}) {
        const glm::vec3 end = from + unit * (length * part);
        if (grid->CellOf(end, x, z) && grid->Walkable(x, z) && grid->IsClearLine(start, end))
            return length * part;
    }
    return 0;
}

float Bot::OpenFloorAround(const glm::vec3& at) {
    auto* navigation = engine.FindSystem<Platform::NavigationSystem>();
    const Platform::GridGraph* grid = navigation != nullptr ? navigation->Graph() : nullptr;
    if (grid == nullptr)
        return 1;
    int open = 0;
    int looked = 0;
    for (float radius : {0.5f * kOpenFloorRadius, kOpenFloorRadius})
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * 0.78539816f;
            int x = 0;
            int z = 0;
            ++looked;
            if (grid->CellOf(at + radius * glm::vec3(std::cos(angle), 0, std::sin(angle)), x, z) &&
                grid->Walkable(x, z))
                ++open;
        }
    return static_cast<float>(open) / static_cast<float>(looked);
}

glm::vec3 Bot::Sloppy(const glm::vec3& direction) {
    const float error = RandomError() * skill.aimErrorDegrees * kDegrees;
    const float c = std::cos(error);
    const float s = std::sin(error);
    return glm::vec3(direction.x * c - direction.z * s, 0, direction.x * s + direction.z * c);
}

void Bot::StepFor(const glm::vec3& direction, float seconds, const char* what) {
    stepDirection =
        glm::dot(direction, direction) > 1e-6f ? glm::normalize(Flat(direction)) : glm::vec3(0, 0, 1);
    stepUntil = engine.time().time + seconds;
    doing = what;
}

int Bot::EnemyHealth() {
    int total = 0;
    for (Characters::Enemies::Enemy_Base* enemy : engine.FindObjectsOfType<Characters::Enemies::Enemy_Base>())
        if (!enemy->IsDead())
            if (const Mechanics::Health::HealthSystem* health = enemy->Health())
                total += health->CurrentHealth();
    return total;
}

void Bot::WalkTowards(const glm::vec3& here, const glm::vec3& target, std::string what) {
    glm::vec3 direction = Flat(target - here);
    if (glm::dot(direction, direction) < 1e-6f) {
        Release(what.c_str());
        return;
    }
    direction = glm::normalize(direction);
    const double now = engine.time().time;
    if (hands == Hands::Walking && now - lastMovedAt > 1.0 && now >= sidestepUntil) {
        // Held against something: go round it, the other way each time.
        sidestepUntil = now + 0.7;
        sidestepSign = -sidestepSign;
        lastMovedAt = now;
    }
    if (now < sidestepUntil)
        direction = glm::normalize(direction + sidestepSign * 1.5f * glm::vec3(-direction.z, 0, direction.x));
    hands = Hands::Walking;
    axes = glm::vec2(direction.x, direction.z);
    doing = std::move(what);
}

}  // namespace App::Bot
