// `gunarena sim`: the whole game headless, as fast as the machine allows.
//
//   sim --frames N      runs N frames of the game left to itself and prints one summary line.
//   sim --levels N      lets the bot play from the saved level until N levels are won (a defeat
//                       replays the level, as the game does): one JSON line per level attempt, then a
//                       summary line. An attempt's line comes when the next scene starts to load (a
//                       win's once its panel has been answered, and the way to the exit walked), the
//                       last win's when its panel closes; a win counts once its panel has closed. Exit 0 when
//                       N levels were won, 3 when --max-seconds of simulated time ran out first, 4 when saves
//                       failed (either run; the summary's "save_failures" counts them), 2 when the save file
//                       is not this game's store. The clock is the engine's deterministic one, so the same
//                       seed prints the same lines, apart from the fields named "wall…".
//   --trace FILE        (either mode) writes what a person would see, hear and feel to FILE as JSON
//                       lines (platform/trace/TraceRecorder.h); the same seed writes the same file.
//                       A file that cannot be opened stops the run with exit 2, one whose writes fail
//                       ends it with exit 1 unless a code above applies.
//   --record FILE       (either mode) writes the run's input and a checkpoint every 60 frames to FILE
//                       (app/RunRecorder.h); a file that cannot be written stops the run with exit 1.
//   --replay FILE       plays a recording again, without the bot, as fast as it can: the same lines as
//                       the recorded run, then {"result": "replay matched"} or "replay went apart" with
//                       the first frame whose checkpoint differs (exit 5). Exit 2 for a file that is not
//                       a recording of this format version.
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Arguments.h"
#include "app/Commands.h"
#include "app/GameHost.h"
#include "app/Output.h"
#include "app/SimReport.h"
#include "app/SimTape.h"
#include "app/bot/Bot.h"
#include "app/bot/BotSkill.h"
#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentsManager.h"
#include "characters/enemies/Enemy_Base.h"
#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadSceneData.h"
#include "flow/SceneAsset_Base.h"
#include "flow/SceneLoadState.h"
#include "flow/ScenesController.h"
#include "flow/TypeScene.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "game_data/SaveKeys.h"
#include "generators/CoinBoxGenerator.h"
#include "mechanics/HealthSystem.h"
#include "pickups/DailyBonusPanel.h"
#include "pickups/PowerUp.h"
#include "pickups/RewardMidLevelSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/net/HttpService.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"
#include "ui/MidLevelRewardPanel.h"
#include "ui/WinPanel.h"
#include "ui/screens/upgrade/FirearmsUpgradePanel.h"
#include "ui/screens/upgrade/GrenadeUpgradePanel.h"
#include "weapons/Grenade.h"

namespace App {

namespace {

struct SimArguments {
    int frames = 600;
    int levels = 0;
    std::string botSkill = "good";
    double maxSeconds = 0;  // 0: a generous budget per level asked for
    std::string record;     // --record FILE
    std::string replay;     // --replay FILE
};

// Simulated seconds a level may take on average before a run counts as stuck, when --max-seconds is
// not given.
constexpr double kDefaultSecondsPerLevel = 600;
// A run that has not started or ended an attempt for this long says what the bot is doing.
constexpr double kQuietSeconds = 120;

// Where the hero and the enemies still alive stand, and their health: what a stuck run is looked into by.
std::string DescribeFight(Platform::Engine& engine) {
    std::string text;
    const auto at = [](const glm::vec3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); };
    if (const Player* hero = engine.FindObjectOfType<Player>())
        text = fmt::format("hero at {}", at(hero->transform().Position()));
    for (const Characters::Enemies::Enemy_Base* enemy :
         engine.FindObjectsOfType<Characters::Enemies::Enemy_Base>()) {
        if (enemy->IsDead())
            continue;
        const Mechanics::Health::HealthSystem* health = enemy->Health();
        text +=
            fmt::format("; '{}' at {} with health {}", enemy->gameObject().Name(),
                        at(enemy->transform().Position()), health != nullptr ? health->CurrentHealth() : -1);
    }
    return text;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Three decimals are plenty for a simulated second and keep the lines short.
double Rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

// A run whose progress did not reach the disk must not pass for a good one, whatever else it did.
constexpr int kSavesFailedExit = 4;

int SaveFailures(Platform::Engine& engine) {
    const Platform::SaveStore* store = engine.GetSaveStore();
    return store != nullptr ? store->FailedWrites() : 0;
}

// Each line is flushed as it is printed: whoever follows a long run reads it as it happens.
void PrintLine(const nlohmann::ordered_json& line) {
    SimReport::Print(line);
}

// The sim lets no frame pass while a server reply is on its way (each is bounded by the client's
// deadline), so the reply lands at the same frame in every run and the same seed plays the same game.
void Step(Platform::Engine& engine) {
    if (auto* http = engine.FindSystem<Platform::HttpService>())
        http->WaitForReplies();
    engine.Step();
}

// Lets the tape go of the engine when the run's scope ends, whichever way it returns.
struct TapeDetach {
    SimTape& tape;
    ~TapeDetach() { tape.Detach(); }
};

int RunFrames(const CommonOptions& common, int frames, SimTape& tape) {
    const auto start = std::chrono::steady_clock::now();
    GameHost host(common);
    tape.Attach(host);
    const TapeDetach detach{tape};  // destroyed before the host: the tape lets go of its engine first
    if (!host.Boot())
        return host.BootExitCode();
    for (int frame = 0; frame < frames; ++frame) {
        tape.Before(host.engine());
        Step(host.engine());
        tape.After(host.engine());
    }
    nlohmann::ordered_json out;
    out["frames"] = frames;
    out["simulated_seconds"] = host.engine().time().time;
    out["wall_ms"] = Milliseconds(start);
    out["save_failures"] = SaveFailures(host.engine());
    PrintLine(out);
    if (out["save_failures"] > 0)
        return tape.Finish(kSavesFailedExit);
    return tape.Finish(host.TraceFailed() ? 1 : 0);
}

// One level attempt, from its scene having loaded to the next scene load starting: a win's attempt
// also holds what follows the win (the win panel and its reward, the way to the exit).
struct Attempt {
    enum class End { Playing, Won, Lost };

    int level = 0;
    bool boss = false;
    double startedAt = 0;
    End end = End::Playing;
    double endedAt = 0;  // when it was won or lost
    // The level's figures as last seen while it was the level being played: the statistics are
    // reset as soon as the next scene begins to load.
    int kills = 0;
    int coins = 0;
    // The key of the talent taken while the level was up (the offer comes before the fight).
    std::optional<std::string> talent = std::nullopt;
    int revives = 0;
    int doubleCoins = 0;                               // paid by the double-coins ad after the win
    std::uint64_t grenadesBefore = 0;                  // grenades armed in the run before this attempt began
    int health = 0;                                    // the hero's health as the level began
    int powerUps = 0;                                  // power-ups taken (weapon boxes' firearms too)
    int hearts = 0;                                    // health power-ups among them
    int boxes = 0;                                     // treasure boxes opened
    int boxCoins = 0;                                  // the coins they credited
    std::optional<bool> midRewardKept = std::nullopt;  // the mid-level reward panel's answer, if it showed
    // A win counts once its panel has been answered and closed.
    bool winPanelSeen = false;
    bool winCounted = false;
};

class LevelsRun {
public:
    LevelsRun(const CommonOptions& common, const SimArguments& args, Bot::BotSkill skill, SimTape& tape)
        : common(common), args(args), skill(skill), tape(tape) {}

    int Run() {
        const auto start = std::chrono::steady_clock::now();
        GameHost host(common);
        tape.Attach(host);
        const TapeDetach detach{tape};
        if (!host.Boot())
            return host.BootExitCode();
        Platform::Engine& engine = host.engine();
        if (!Listen(engine))
            return 1;
        // A replay gives the recorded input in the bot's place.
        std::optional<Bot::Bot> bot;
        if (!tape.Replaying())
            bot.emplace(engine, skill, common.seed);
        const auto doing = [&bot] { return bot ? bot->Doing() : std::string("replaying"); };
        const double budget = args.maxSeconds > 0 ? args.maxSeconds : kDefaultSecondsPerLevel * args.levels;
        Platform::Log::Info("sim: playing until {} levels are won (bot {}, seed {}, at most {} simulated s)",
                            args.levels, args.botSkill, common.seed, budget);

        int exitCode = 0;
        double lastNews = 0;
        while (true) {
            const double now = engine.time().time;
            if (WatchWinPanel(engine) && levelsWon >= args.levels) {
                // The last win of the run: its line now, once its panel has closed.
                PrintAttempt(*attempt, false);
                attempt.reset();
                break;
            }
            if (Output::Failed()) {
                // Nobody gets the lines of the levels still to play; the exit code says so.
                Platform::Log::Error("sim: stopped after {} levels won: the output cannot be written",
                                     levelsWon);
                break;
            }
            if (now >= budget) {
                Platform::Log::Warning(
                    "sim: {} simulated seconds ran out with {} of {} levels won; the bot was {} in scene "
                    "'{}'",
                    budget, levelsWon, args.levels, doing(), engine.ActiveScene().Name());
                if (attempt) {
                    PrintAttempt(*attempt, attempt->end == Attempt::End::Playing);
                    attempt.reset();
                }
                exitCode = 3;
                break;
            }
            if (tape.Ended()) {
                Platform::Log::Info("sim: the recording ends at frame {}", engine.time().frameCount);
                break;
            }
            if (news) {
                news = false;
                lastNews = now;
            } else if (now - lastNews >= kQuietSeconds) {
                lastNews = now;
                Platform::Log::Warning(
                    "sim: nothing has happened for {} simulated s: level {}, scene '{}', bot {}; {}",
                    kQuietSeconds, CurrentLevel(), engine.ActiveScene().Name(), doing(),
                    DescribeFight(engine));
            }
            TakeFigures();
            if (bot)
                bot->Think();
            tape.Before(engine);
            Step(engine);
            tape.After(engine);
        }
        Unlisten();

        nlohmann::ordered_json summary;
        summary["levels_won"] = levelsWon;
        summary["attempts"] = attempts;
        summary["simulated_seconds"] = Rounded(engine.time().time);
        summary["wall_ms"] = Milliseconds(start);
        const Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
        summary["coins"] =
            currency != nullptr ? currency->GetCoins() : GameDataManager::GetInt(SaveKeys::CoinsAvailable, 0);
        summary["level_no"] = CurrentLevel();
        summary["bot_skill"] = args.botSkill;
        summary["seed"] = common.seed;
        summary["taps"] = bot ? bot->Taps() : tape.Taps();
        const int saveFailures = SaveFailures(engine);
        summary["save_failures"] = saveFailures;
        PrintLine(summary);
        if (saveFailures > 0)
            return tape.Finish(kSavesFailedExit);
        return tape.Finish(exitCode == 0 && host.TraceFailed() ? 1 : exitCode);
    }

private:
    bool Listen(Platform::Engine& engine) {
        scenes = ScenesController::Instance();
        game = GamePlayManager::Instance();
        if (scenes.Get() == nullptr || game.Get() == nullptr) {
            Platform::Log::Error("sim: the first scene has no {}; there is no level loop to play",
                                 scenes.Get() == nullptr ? "ScenesController" : "GamePlayManager");
            return false;
        }
        loadingId =
            scenes->OnSceneLoading.Subscribe([this](const LoadSceneData& data) { OnSceneLoading(data); });
        winId = game->OnWin.Subscribe([this] { EndAttempt(true); });
        loseId = game->OnLose.Subscribe([this] { EndAttempt(false); });
        reviveId = game->OnRevived.Subscribe([this] {
            news = true;
            if (attempt)
                ++attempt->revives;
        });
        talents = Boosters::Talents::TalentsManager::Instance();
        if (Boosters::Talents::TalentsManager* manager = talents.Get())
            talentId = manager->OnAddedTalent.Subscribe([this](Boosters::Talents::Talent& taken) {
                news = true;
                if (attempt)
                    attempt->talent = taken.Key();
                else
                    Platform::Log::Warning("sim: talent '{}' taken without a level being played",
                                           taken.Key());
            });
        winPanel = engine.FindObjectOfType<WinPanel>(true);
        if (WinPanel* panel = winPanel.Get())
            doubleCoinsId = panel->OnDoubleCoinsPaid.Subscribe([this](int paid) {
                news = true;
                if (attempt)
                    attempt->doubleCoins += paid;
                else
                    Platform::Log::Warning("sim: {} double coins paid without a level being played", paid);
            });
        else
            Platform::Log::Warning("sim: the game has no win panel; no win can be answered and counted");
        hero = Player::Instance();
        if (Player* h = hero.Get())
            powerUpId = h->OnPowerUpTaken.Subscribe([this](PowerUp& taken) {
                news = true;
                if (!attempt)
                    return;
                ++attempt->powerUps;
                if (taken.IsHealthPowerUp())
                    ++attempt->hearts;
            });
        boxGenerator = engine.FindObjectOfType<CoinBoxGenerator>(true);
        if (CoinBoxGenerator* boxes = boxGenerator.Get())
            boxId = boxes->OnCoinBoxOpened.Subscribe([this](int coins) {
                news = true;
                if (!attempt)
                    return;
                ++attempt->boxes;
                attempt->boxCoins += coins;
            });
        // Purchases in the menu: a line each, with what they left.
        firearmShop = engine.FindObjectOfType<UI::Screens::FirearmsUpgradePanel>(true);
        if (UI::Screens::FirearmsUpgradePanel* shop = firearmShop.Get())
            upgradeId =
                shop->OnUpgradePurchased.Subscribe([this](const UI::Screens::FirearmUpgradePurchase& bought) {
                    news = true;
                    nlohmann::ordered_json line;
                    line["menu"] = "upgrade";
                    line["key"] = bought.key;
                    line["price"] = bought.price;
                    line["firearm_level"] = bought.firearmLevel;
                    line["upgrade_level"] = bought.upgradeLevel;
                    line["balance"] = bought.balance;
                    PrintLine(line);
                });
        grenadeShop = engine.FindObjectOfType<UI::Screens::GrenadeUpgradePanel>(true);
        if (UI::Screens::GrenadeUpgradePanel* shop = grenadeShop.Get())
            grenadeBuyId =
                shop->OnGrenadePurchased.Subscribe([this](const UI::Screens::GrenadePurchase& bought) {
                    news = true;
                    nlohmann::ordered_json line;
                    line["menu"] = "grenade";
                    line["key"] = bought.key;
                    line["price"] = bought.price;
                    line["count"] = bought.count;
                    line["balance"] = bought.balance;
                    PrintLine(line);
                });
        dailyBonus = engine.FindObjectOfType<DailyBonusPanel>(true);
        if (DailyBonusPanel* bonus = dailyBonus.Get())
            bonusId = bonus->OnCoinsClaimed.Subscribe([this](int amount) {
                news = true;
                nlohmann::ordered_json line;
                line["menu"] = "daily_bonus";
                line["amount"] = amount;
                const Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
                line["balance"] = currency != nullptr ? currency->GetCoins()
                                                      : GameDataManager::GetInt(SaveKeys::CoinsAvailable, 0);
                PrintLine(line);
            });
        if (RewardMidLevelSystem* rewards = RewardMidLevelSystem::Instance())
            midPanel = rewards->RewardPanel();
        if (UI::MidLevelRewardPanel* panel = midPanel.Get())
            midRewardId = panel->OnRewardDecided.Subscribe([this](bool kept) {
                news = true;
                if (attempt)
                    attempt->midRewardKept = kept;
            });
        return true;
    }

    void Unlisten() {
        if (ScenesController* s = scenes.Get())
            s->OnSceneLoading.Unsubscribe(loadingId);
        if (GamePlayManager* g = game.Get()) {
            g->OnWin.Unsubscribe(winId);
            g->OnLose.Unsubscribe(loseId);
            g->OnRevived.Unsubscribe(reviveId);
        }
        if (Boosters::Talents::TalentsManager* manager = talents.Get())
            manager->OnAddedTalent.Unsubscribe(talentId);
        if (WinPanel* panel = winPanel.Get())
            panel->OnDoubleCoinsPaid.Unsubscribe(doubleCoinsId);
        if (Player* h = hero.Get())
            h->OnPowerUpTaken.Unsubscribe(powerUpId);
        if (CoinBoxGenerator* boxes = boxGenerator.Get())
            boxes->OnCoinBoxOpened.Unsubscribe(boxId);
        if (UI::MidLevelRewardPanel* panel = midPanel.Get())
            panel->OnRewardDecided.Unsubscribe(midRewardId);
        if (UI::Screens::FirearmsUpgradePanel* shop = firearmShop.Get())
            shop->OnUpgradePurchased.Unsubscribe(upgradeId);
        if (DailyBonusPanel* bonus = dailyBonus.Get())
            bonus->OnCoinsClaimed.Unsubscribe(bonusId);
        if (UI::Screens::GrenadeUpgradePanel* shop = grenadeShop.Get())
            shop->OnGrenadePurchased.Unsubscribe(grenadeBuyId);
    }

    int CurrentLevel() const {
        if (const GamePlayManager* g = game.Get())
            return g->GetCurrLevel();
        return GameDataManager::GetInt(SaveKeys::LevelNo, 1);
    }

    // Counts the attempt's win once its panel has shown and closed again; true on the frame it does.
    bool WatchWinPanel(Platform::Engine& engine) {
        if (!attempt || attempt->end != Attempt::End::Won || attempt->winCounted)
            return false;
        const Platform::GameObject* panel = engine.Find("WinPanel");
        const bool shown = panel != nullptr && panel->ActiveInHierarchy();
        if (shown) {
            attempt->winPanelSeen = true;
            return false;
        }
        if (!attempt->winPanelSeen)
            return false;
        attempt->winCounted = true;
        ++levelsWon;
        news = true;
        return true;
    }

    void OnSceneLoading(const LoadSceneData& data) {
        if (data.SceneLoadState == SceneLoadState::Start) {
            // Whatever the attempt in view was, it ends here: the next scene takes over the statistics.
            if (attempt) {
                news = true;
                PrintAttempt(*attempt, false);
                attempt.reset();
            }
            return;
        }
        if (data.SceneLoadState != SceneLoadState::Complete || data.Scene == nullptr)
            return;
        const TypeScene type = data.Scene->GetSceneType();
        if (type != TypeScene::Game && type != TypeScene::Boss)
            return;
        news = true;
        attempt = Attempt{CurrentLevel(), type == TypeScene::Boss, Platform::Engine::Current().time().time};
        attempt->grenadesBefore = Weapons::Grenade::ArmedCount();
        if (const Player* hero = Player::Instance())
            attempt->health = hero->GetCurrentHealth();
        Platform::Log::Info("sim: level {} begins ({} scene '{}')", attempt->level,
                            attempt->boss ? "boss" : "game", data.Scene->GetSceneName());
    }

    // Copies the level's kills and coins into the attempt they belong to. Called between frames, never
    // while a new scene is loading, so the statistics read are still those of the attempt's level.
    void TakeFigures() {
        if (!attempt)
            return;
        const GameData::LevelSessionData& stats = GameDataManager::GetGameSessionData().LevelSessionData();
        attempt->kills = stats.CountMonsterDestroyed();
        attempt->coins = stats.CountGetCoins();
    }

    void EndAttempt(bool won) {
        news = true;
        TakeFigures();
        if (!attempt || attempt->end != Attempt::End::Playing) {
            Platform::Log::Warning("sim: a {} without a level being played", won ? "win" : "defeat");
            return;
        }
        attempt->end = won ? Attempt::End::Won : Attempt::End::Lost;
        attempt->endedAt = Platform::Engine::Current().time().time;
    }

    void PrintAttempt(const Attempt& played, bool timedOut) {
        const double now = Platform::Engine::Current().time().time;
        const bool quit = played.end == Attempt::End::Playing && !timedOut;
        const double endedAt = played.end == Attempt::End::Playing ? now : played.endedAt;
        nlohmann::ordered_json line;
        line["level"] = played.level;
        line["boss"] = played.boss;
        if (quit)
            line["quit"] = true;  // left before it was won or lost (the pause panel's menu)
        else
            line["won"] = played.end == Attempt::End::Won;
        line["seconds"] = Rounded(endedAt - played.startedAt);
        line["kills"] = played.kills;
        line["coins"] = played.coins;
        if (played.talent)
            line["talent"] = *played.talent;
        else
            line["talent"] = nullptr;
        line["revives"] = played.revives;
        line["double_coins"] = played.doubleCoins;
        line["grenades"] = static_cast<int>(Weapons::Grenade::ArmedCount() - played.grenadesBefore);
        line["health"] = played.health;
        line["powerups"] = played.powerUps;
        line["hearts"] = played.hearts;
        line["boxes"] = played.boxes;
        line["box_coins"] = played.boxCoins;
        if (played.midRewardKept)
            line["mid_reward"] = *played.midRewardKept ? "kept" : "skipped";
        else
            line["mid_reward"] = nullptr;
        // What the save store holds at this moment, so that a reader can follow the progress.
        line["saved_level_no"] = GameDataManager::GetInt(SaveKeys::LevelNo, 1);
        line["saved_coins"] = GameDataManager::GetInt(SaveKeys::CoinsAvailable, 0);
        if (timedOut)
            line["timed_out"] = true;
        PrintLine(line);
        const char* result = played.end == Attempt::End::Won    ? "won"
                             : played.end == Attempt::End::Lost ? "lost"
                             : timedOut                         ? "not finished"
                                                                : "left for the menu";
        Platform::Log::Info(
            "sim: level {} {} after {:.1f} s ({} kills, {} coins, {} revives, {} double coins)", played.level,
            result, endedAt - played.startedAt, played.kills, played.coins, played.revives,
            played.doubleCoins);
        ++attempts;
    }

    const CommonOptions& common;
    const SimArguments& args;
    Bot::BotSkill skill;
    SimTape& tape;

    Platform::Ref<ScenesController> scenes;
    Platform::Ref<GamePlayManager> game;
    Platform::Ref<Boosters::Talents::TalentsManager> talents;
    Platform::Ref<WinPanel> winPanel;
    Platform::Ref<Player> hero;
    Platform::Ref<CoinBoxGenerator> boxGenerator;
    Platform::Ref<UI::MidLevelRewardPanel> midPanel;
    Platform::Ref<UI::Screens::FirearmsUpgradePanel> firearmShop;
    Platform::Ref<UI::Screens::GrenadeUpgradePanel> grenadeShop;
    Platform::Ref<DailyBonusPanel> dailyBonus;
    Platform::SubscriptionId bonusId = 0;
    Platform::SubscriptionId powerUpId = 0, boxId = 0, midRewardId = 0, upgradeId = 0, grenadeBuyId = 0;
    Platform::SubscriptionId loadingId = 0, winId = 0, loseId = 0, reviveId = 0, talentId = 0,
                             doubleCoinsId = 0;
    std::optional<Attempt> attempt;
    int levelsWon = 0;
    int attempts = 0;
    bool news = false;
};

}  // namespace

void AddSimCommand(CLI::App& app, CommonOptions& common, CommandRun& run) {
    auto* sim = app.add_subcommand("sim", "run the game headless and print JSON lines");
    auto args = std::make_shared<SimArguments>();
    CLI::Option* frames =
        sim->add_option("--frames", args->frames, "frames to run (1/60 s each) when no --levels is given")
            ->capture_default_str()
            ->check(Arguments::WholeNumberFrom(0, "NONNEGATIVE"));
    CLI::Option* levels =
        sim->add_option("--levels", args->levels,
                        "let the bot play from the saved level until this many levels are won; one JSON line "
                        "per level attempt and a summary")
            ->check(Arguments::WholeNumberFrom(1, "POSITIVE"));
    sim->add_option("--bot-skill", args->botSkill, "weak|good|best: the bot's reaction time and dodging")
        ->capture_default_str()
        ->check(CLI::IsMember({"weak", "good", "best"}));
    sim->add_option("--max-seconds", args->maxSeconds,
                    "simulated seconds before a --levels run gives up (exit 3); default 600 per level")
        ->check(Arguments::AboveZero());
    sim->add_flag_callback(
        "--json", [] { SimReport::ForceJson(true); },
        "print JSON lines on a terminal too (they are the format whenever stdout is a file or a pipe)");
    CLI::Option* record = sim->add_option("--record", args->record,
                                          "write the run's input and checkpoints to this file, to replay it")
                              ->type_name("FILE");
    sim->add_option("--replay", args->replay,
                    "play a recording again without the bot and say whether it went as recorded")
        ->type_name("FILE")
        ->excludes(record)
        ->excludes(frames)
        ->excludes(levels);
    AddServiceOptions(*sim, common);
    sim->callback([&run, &common, args, frames, levels] {
        // Counted here, while the options still hold what this command line gave them.
        const bool framesAndLevels = frames->count() > 0 && levels->count() > 0;
        run = [&common, args, framesAndLevels]() -> int {
            if (framesAndLevels) {
                std::fprintf(stderr,
                             "gunarena sim: --frames and --levels do not go together; a --levels run "
                             "plays until the levels are won\n");
                return 2;
            }
            if (!std::isfinite(args->maxSeconds)) {
                std::fprintf(stderr,
                             "gunarena sim: --max-seconds %f: give a finite number of seconds above 0\n",
                             args->maxSeconds);
                return 2;
            }
            SimTape tape;
            if (!args->replay.empty()) {
                std::string error;
                tape = SimTape::Replay(common, args->replay, error);
                if (!tape.Valid()) {
                    std::fprintf(stderr, "gunarena sim: --replay %s\n", error.c_str());
                    return 2;
                }
                // The recording says how its run went; the replay starts it the same way.
                const nlohmann::json command = tape.Command();
                args->frames = command.value("frames", 0);
                args->levels = command.value("levels", 0);
                args->botSkill = command.value("bot_skill", args->botSkill);
                args->maxSeconds = command.value("max_seconds", 0.0);
                if (args->levels <= 0 && args->frames <= 0)  // a window's session: all of it
                    args->frames = static_cast<int>(tape.RecordedFrames());
            } else if (!args->record.empty()) {
                nlohmann::json command = {{"command", "sim"}};
                if (args->levels > 0) {
                    command["levels"] = args->levels;
                    command["bot_skill"] = args->botSkill;
                    command["max_seconds"] = args->maxSeconds;
                } else {
                    command["frames"] = args->frames;
                }
                tape = SimTape::Recording(common, args->record, std::move(command));
            }
            if (args->levels <= 0)
                return RunFrames(common, args->frames, tape);
            const auto skill = Bot::BotSkill::Parse(args->botSkill);
            if (!skill) {
                std::fprintf(stderr, "unknown bot skill '%s' (use weak|good|best)\n", args->botSkill.c_str());
                return 2;
            }
            return LevelsRun(common, *args, *skill, tape).Run();
        };
    });
}

}  // namespace App
