#include "app/bot/Bot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "boosters/talents/SelectTalentPanel.h"
#include "characters/enemies/Enemy_Base.h"
#include "flow/ExitDoor.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "mechanics/HealthSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "ui/MidLevelRewardPanel.h"
#include "weapons/Bullet.h"

namespace App::Bot {

namespace {

// Panels in the order a person deals with them when several are up: the one on top first.
struct PanelKind {
    const char* object;  // the panel's scene object
    const char* kind;    // the word for it in log lines and in the button choice below
};
constexpr std::array<PanelKind, 6> kPanels = {{
    {"RevivePanel", "revive"},
    {"DefeatPanel", "defeat"},
    {"SelectTalentPanel", "talent"},
    {"MidLevelRewardPanel", "reward"},
    {"WinPanel", "win"},
    {"StartPanel", "start"},
}};

// The default answer of each panel, by the words its buttons are named with. A button whose name has
// one of the `avoid` words asks for an advert or leaves the run, so it is never the default.
struct ButtonChoice {
    const char* kind;
    std::vector<const char*> prefer;
    std::vector<const char*> avoid;
};
const std::vector<ButtonChoice>& ButtonChoices() {
    static const std::vector<ButtonChoice> choices = {
        {"revive", {"no", "skip", "close", "decline", "later"}, {"revive", "ad", "watch"}},
        {"defeat", {"restart", "replay", "retry", "again", "continue"}, {"menu", "ad", "share"}},
        {"talent", {"skip", "close", "card"}, {"change", "upgrade", "ad"}},
        {"reward", {"skip", "no", "close", "continue"}, {"keep", "ad", "watch"}},
        {"win", {"continue", "next", "claim", "ok", "close"}, {"double", "2x", "ad", "share", "rate"}},
        {"start", {"start", "play", "tap"}, {"setting", "shop", "upgrade"}},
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

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

// Metres from the hero at which he is left to shoot: far enough for his shots to land in the arena.
constexpr float kShootingRange = 11.0f;
// A shot passing closer than this (metres) to the hero's centre would hit him.
constexpr float kHitRadius = 1.1f;
// Shots more than this many seconds away are left for the next look.
constexpr float kShotHorizon = 1.0f;
// Seconds a panel is read before its button is tapped (on top of the reaction time).
constexpr float kReadingSeconds = 0.4f;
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
// Seconds of backing away from melee enemies after which a person stops and fights instead (backed
// into a wall, or chased by one that is as fast), and how long he then stands his ground.
constexpr float kMaxBackingSeconds = 1.6f;
constexpr float kStandGroundSeconds = 1.5f;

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
    Player* hero = Player::Instance();
    if (hero == nullptr)
        return nullptr;
    // The stick the HUD shows and the hero's movement reads.
    if (Platform::FloatingJoystick* found = engine.FindObjectOfType<Platform::FloatingJoystick>(true)) {
        stick = found;
        return found;
    }
    // Content without a stick leaves the hero unable to move at all; the bot brings the stick a
    // finger would find on the HUD's touch area, and says so.
    Platform::GameObject* area = engine.Find("FloatingJoystick");
    Platform::FloatingJoystick& added =
        area != nullptr ? area->AddComponent<Platform::FloatingJoystick>()
                        : engine.CreateObject("FloatingJoystick").AddComponent<Platform::FloatingJoystick>();
    hero->SetFloatingJoyStick(&added);
    Platform::Log::Warning(
        "bot: the content gives the hero no floating joystick (Player.floatingJoystick); the bot adds one "
        "to '{}' and hands it to the hero",
        added.gameObject().Name());
    stick = &added;
    return &added;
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
    if (joystick == nullptr)
        return;
    auto& ui = engine.GetSystem<Platform::UiSystem>();
    if (hands == Hands::Released) {
        if (thumbDown) {
            ui.PointerUp(thumbAt, kThumbPointer);
            thumbDown = false;
        }
        if (joystick->IsHeld())
            joystick->Release();
        return;
    }
    // The thumb goes down where a left thumb rests and drags the handle, so the stick shows on the
    // screen as it does under a finger. Where the touch area does not take the thumb (a widget over
    // that spot), the stick is held directly instead.
    if (!thumbDown) {
        ui.UpdateLayout();
        const glm::vec2 screen = ui.ScreenSize();
        thumbAt = glm::vec2(0.22f * screen.x, 0.22f * screen.y);
        ui.PointerDown(thumbAt, kThumbPointer);
        thumbDown = true;
    }
    const Platform::RectTransform* base = joystick->Base();
    if (!joystick->IsHeldByPointer() || base == nullptr) {
        joystick->SetAxes(axes.x, axes.y);
        return;
    }
    // A direct hold left from a fallback frame does not matter here: the finger's input comes first.
    const auto corners = base->WorldCorners();
    const float screenRadius = 0.5f * std::abs(corners[2].x - corners[0].x);
    ui.PointerMove(thumbAt + axes * screenRadius, kThumbPointer);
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
    if (hero != nullptr && !hero->IsPlayerEnabled())
        WatchHud(*hero);
    else
        hudShownAt = -1;
    if (hero == nullptr || !hero->IsPlayerEnabled()) {
        Release("waiting for the hero");
        return;
    }
    Play(*hero);
}

void Bot::WatchHud(Player& hero) {
    // The HUD enables the hero whenever it is shown. A HUD that is still a bare stand-in leaves him
    // standing after a scene load; the bot then does what the HUD will, once it has had a moment.
    const Platform::GameObject* hud = engine.Find("RuntimePanel");
    if (hud == nullptr || !hud->ActiveInHierarchy() || hero.GetCurrentHealth() <= 0) {
        hudShownAt = -1;
        return;
    }
    const double now = engine.time().unscaledTime;
    if (hudShownAt < 0) {
        hudShownAt = now;
        return;
    }
    if (now - hudShownAt < kReadingSeconds)
        return;
    if (standInsSaid.insert("runtime").second)
        Platform::Log::Info(
            "bot: the runtime panel does not enable the hero yet; doing what it will when shown "
            "(Player.EnablePlayer)");
    hero.EnablePlayer(true);
    hudShownAt = -1;
}

// ---- panels -------------------------------------------------------------------------------------

bool Bot::HandlePanels() {
    for (const PanelKind& panel : kPanels) {
        Platform::GameObject* shown = engine.Find(panel.object);
        if (shown == nullptr || !shown->ActiveInHierarchy())
            continue;
        // Hands off the stick while a panel is up.
        Release(panel.kind);
        return ActOnPanel(*shown, panel.kind);
    }
    if (Platform::GameObject* loading = engine.Find("LoadingPanel");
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
        return true;
    }
    if (now - panelSeenAt < kReadingSeconds)
        return true;
    if (panelTries == kTapsBeforeGivingUp)
        Platform::Log::Warning("bot: the {} panel is still up after {} taps on its default button", kind,
                               panelTries);
    ++panelTries;
    panelSeenAt = now;  // the next try comes after another moment of reading
    if (!TapButton(panel, kind))
        StandInControl(panel, kind);
    return true;
}

bool Bot::TapButton(Platform::GameObject& panel, const std::string& kind) {
    std::vector<Platform::Button*> buttons;
    for (Platform::Button* button : panel.GetComponentsInChildren<Platform::Button>())
        if (button->IsInteractable())
            buttons.push_back(button);
    if (buttons.empty())
        return false;
    const auto choice = std::find_if(ButtonChoices().begin(), ButtonChoices().end(),
                                     [&](const ButtonChoice& c) { return kind == c.kind; });
    Platform::Button* chosen = nullptr;
    for (Platform::Button* button : buttons) {
        const std::string name = Lower(button->gameObject().Name());
        if (NameHas(name, choice->avoid))
            continue;
        if (NameHas(name, choice->prefer)) {
            chosen = button;
            break;
        }
        if (chosen == nullptr)
            chosen = button;
    }
    if (chosen == nullptr)
        return false;

    // Through the pointer, as a finger would: the UI decides what is under it.
    Platform::RectTransform* rect = chosen->gameObject().GetComponent<Platform::RectTransform>();
    auto& ui = engine.GetSystem<Platform::UiSystem>();
    ui.UpdateLayout();
    bool clicked = false;
    if (rect != nullptr) {
        const auto corners = rect->WorldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const Platform::SubscriptionId id = chosen->OnClick.Subscribe([&clicked] { clicked = true; });
        ui.Tap(centre);
        chosen->OnClick.Unsubscribe(id);
    }
    if (clicked) {
        ++taps;
        Platform::Log::Debug("bot: tapped '{}' on the {} panel", chosen->gameObject().Name(), kind);
        return true;
    }
    // Not reachable by a finger (covered, or not on a screen canvas): a layout fault worth a line.
    Platform::Log::Warning("bot: a tap on '{}' of the {} panel did not reach it; pressing it directly",
                           chosen->gameObject().Name(), kind);
    chosen->Press();
    return true;
}

void Bot::StandInControl(Platform::GameObject& panel, const std::string& kind) {
    // A panel without any button is a stand-in; its control will do what is done here.
    const bool first = standInsSaid.insert(kind).second;
    auto say = [&](const char* what) {
        if (first)
            Platform::Log::Info("bot: the {} panel has no button yet; doing what its control will: {}", kind,
                                what);
    };
    GamePlayManager* game = GamePlayManager::Instance();
    if (kind == "start") {
        say("start the game (GamePlayManager.StartGame) and close the panel");
        panel.SetActive(false);
        if (game != nullptr)
            game->StartGame();
    } else if (kind == "win") {
        say("close the panel and open the exit (GamePlayManager.OpenDoor)");
        panel.SetActive(false);
        if (game != nullptr)
            game->OpenDoor();
    } else if (kind == "defeat") {
        say("close the panel, bring the hero back (Player.ResetPlayer) and replay the level "
            "(GamePlayManager.ReloadCurrScene)");
        panel.SetActive(false);
        if (Player* hero = Player::Instance())
            hero->ResetPlayer();
        if (game != nullptr)
            game->ReloadCurrScene();
    } else if (kind == "reward") {
        say("skip the reward and go on (Player.LoadNextLevel)");
        if (auto* reward = panel.GetComponent<::UI::MidLevelRewardPanel>())
            reward->Close();
        else
            panel.SetActive(false);
        if (Player* hero = Player::Instance())
            hero->LoadNextLevel();
    } else if (kind == "talent") {
        say("skip the talent and close the panel");
        if (auto* talents = panel.GetComponent<Boosters::Talents::UI::SelectTalentPanel>())
            talents->Close();
        else
            panel.SetActive(false);
    }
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
    if (seen != nullptr)
        doorSubscription = seen->OnOpenDoor.Subscribe([this] { doorOpen = true; });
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
    if (Dodge(here))
        return;

    Characters::Enemies::Enemy_Base* closest = nullptr;
    float closestDistance = 0;
    for (Characters::Enemies::Enemy_Base* enemy :
         engine.FindObjectsOfType<Characters::Enemies::Enemy_Base>()) {
        if (enemy->IsDead())
            continue;
        const float distance = glm::length(Flat(enemy->transform().Position() - here));
        if (closest == nullptr || distance < closestDistance) {
            closest = enemy;
            closestDistance = distance;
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
        if (closestDistance > kShootingRange) {
            WalkTowards(here, enemy, "walking up to the enemies");
            lastProgressAt = now;
            return;
        }
        const bool tooClose = skill.keepAwayDistance > 0 && closestDistance < skill.keepAwayDistance &&
                              closest->FightType() == Characters::Enemies::EnemyFightType::Melee;
        if (!tooClose) {
            backingSince = -1;
        } else if (now >= standGroundUntil) {
            if (backingSince < 0)
                backingSince = now;
            if (now - backingSince <= kMaxBackingSeconds) {
                StepFor(Flat(here - enemy), kStepSeconds, "stepping back from a melee enemy");
                WalkTowards(here, here + stepDirection, doing.c_str());
                return;
            }
            backingSince = -1;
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

bool Bot::Dodge(const glm::vec3& here) {
    const double now = engine.time().time;
    const float sinceLastLook = static_cast<float>(now - shotsSeenAt);
    std::map<std::uint64_t, glm::vec3> seen;
    bool dodged = false;
    for (Weapons::Bullet* bullet : engine.FindObjectsOfType<Weapons::Bullet>()) {
        if (bullet->GetShooter() != Weapons::Bullet::Shooter::ENEMY)
            continue;
        const glm::vec3 position = bullet->transform().Position();
        const glm::vec3 offset = Flat(position - here);
        if (glm::length(offset) > skill.sightRadius)
            continue;
        const std::uint64_t id = bullet->gameObject().InstanceId();
        seen[id] = position;
        const auto before = shotsSeen.find(id);
        if (dodged || before == shotsSeen.end() || sinceLastLook <= 0)
            continue;
        // Where it goes, from where it was at the last look.
        const glm::vec3 velocity = Flat(position - before->second) / sinceLastLook;
        const float speed2 = glm::dot(velocity, velocity);
        if (speed2 < 1e-4f)
            continue;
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
