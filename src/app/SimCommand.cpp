// `gunarena sim`: the whole game headless, as fast as the machine allows.
//
//   sim --frames N      runs N frames of the game left to itself and prints one summary line.
//   sim --levels N      lets the bot play from the saved level until N levels are won (a defeat
//                       replays the level, as the game does): one JSON line per level attempt, then a
//                       summary line. Exit 0 when N levels were won, 3 when --max-seconds of simulated
//                       time ran out first, 4 when saves failed (either run; the summary's
//                       "save_failures" counts them), 2 when the save file is not this game's store. The
//                       clock is the engine's deterministic one, so the same seed prints the same lines,
//                       apart from the fields named "wall…".
//   --trace FILE        (either mode) writes what a person would see, hear and feel to FILE as JSON
//                       lines (platform/trace/TraceRecorder.h); the same seed writes the same file.
//                       A file that cannot be opened stops the run with exit 2, one whose writes fail
//                       ends it with exit 1 unless a code above applies.
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Arguments.h"
#include "app/Commands.h"
#include "app/GameHost.h"
#include "app/Output.h"
#include "app/bot/Bot.h"
#include "app/bot/BotSkill.h"
#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentsManager.h"
#include "characters/enemies/Enemy_Base.h"
#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadSceneData.h"
#include "flow/SceneAsset_Base.h"
#include "flow/ScenesController.h"
#include "flow/TypeScene.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "game_data/SaveKeys.h"
#include "mechanics/HealthSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/net/HttpService.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"

namespace App {

namespace {

struct SimArguments {
    int frames = 600;
    int levels = 0;
    std::string botSkill = "good";
    double maxSeconds = 0;  // 0: a generous budget per level asked for
};

// Simulated seconds a level may take on average before a run counts as stuck, when --max-seconds is
// not given.
constexpr double kDefaultSecondsPerLevel = 600;
// A run that has not started or ended an attempt for this long says what the bot is doing.
constexpr double kQuietSeconds = 120;
// A won level is written down when its win panel shows (1.5 s after the win), or this many seconds
// after the win at the latest: by then the coins of the last kill have landed in the statistics and
// the balance, and the next level has not reset them yet.
constexpr double kWinLineSeconds = 2;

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
    Output::Print("{}\n", line.dump());
    Output::Flush();
}

// The sim lets no frame pass while a server reply is on its way (each is bounded by the client's
// deadline), so the reply lands at the same frame in every run and the same seed plays the same game.
void Step(Platform::Engine& engine) {
    if (auto* http = engine.FindSystem<Platform::HttpService>())
        http->WaitForReplies();
    engine.Step();
}

int RunFrames(const CommonOptions& common, int frames) {
    const auto start = std::chrono::steady_clock::now();
    GameHost host(common);
    if (!host.Boot())
        return host.BootExitCode();
    for (int frame = 0; frame < frames; ++frame)
        Step(host.engine());
    nlohmann::ordered_json out;
    out["frames"] = frames;
    out["simulated_seconds"] = host.engine().time().time;
    out["wall_ms"] = Milliseconds(start);
    out["save_failures"] = SaveFailures(host.engine());
    PrintLine(out);
    if (out["save_failures"] > 0)
        return kSavesFailedExit;
    return host.TraceFailed() ? 1 : 0;
}

// One level attempt, from its scene having loaded to its win or defeat.
struct Attempt {
    int level = 0;
    bool boss = false;
    double startedAt = 0;
    // The level's figures as last seen while it was the level being played: the statistics are
    // reset as soon as the next scene begins to load, which can come before a line is written.
    int kills = 0;
    int coins = 0;
    // The key of the talent taken while the level was up (the offer comes before the fight).
    std::optional<std::string> talent = std::nullopt;
};

class LevelsRun {
public:
    LevelsRun(const CommonOptions& common, const SimArguments& args, Bot::BotSkill skill)
        : common(common), args(args), skill(skill) {}

    int Run() {
        const auto start = std::chrono::steady_clock::now();
        GameHost host(common);
        if (!host.Boot())
            return host.BootExitCode();
        Platform::Engine& engine = host.engine();
        if (!Listen())
            return 1;
        Bot::Bot bot(engine, skill, common.seed);
        const double budget = args.maxSeconds > 0 ? args.maxSeconds : kDefaultSecondsPerLevel * args.levels;
        Platform::Log::Info("sim: playing until {} levels are won (bot {}, seed {}, at most {} simulated s)",
                            args.levels, args.botSkill, common.seed, budget);

        int exitCode = 0;
        double lastNews = 0;
        while (true) {
            const double now = engine.time().time;
            if (pendingWin && (IsWinPanelShown(engine) || now - pendingWin->endedAt >= kWinLineSeconds)) {
                PrintAttempt(pendingWin->played, true, pendingWin->endedAt, false);
                pendingWin.reset();
            }
            if (levelsWon >= args.levels && !pendingWin)
                break;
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
                    budget, levelsWon, args.levels, bot.Doing(), engine.ActiveScene().Name());
                if (pendingWin) {
                    PrintAttempt(pendingWin->played, true, pendingWin->endedAt, false);
                    pendingWin.reset();
                }
                if (attempt) {
                    PrintAttempt(*attempt, false, now, true);
                    attempt.reset();
                }
                exitCode = 3;
                break;
            }
            if (news) {
                news = false;
                lastNews = now;
            } else if (now - lastNews >= kQuietSeconds) {
                lastNews = now;
                Platform::Log::Warning(
                    "sim: nothing has happened for {} simulated s: level {}, scene '{}', bot {}; {}",
                    kQuietSeconds, CurrentLevel(), engine.ActiveScene().Name(), bot.Doing(),
                    DescribeFight(engine));
            }
            TakeFigures();
            bot.Think();
            Step(engine);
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
        summary["taps"] = bot.Taps();
        const int saveFailures = SaveFailures(engine);
        summary["save_failures"] = saveFailures;
        PrintLine(summary);
        if (saveFailures > 0)
            return kSavesFailedExit;
        return exitCode == 0 && host.TraceFailed() ? 1 : exitCode;
    }

private:
    bool Listen() {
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
        return true;
    }

    void Unlisten() {
        if (ScenesController* s = scenes.Get())
            s->OnSceneLoading.Unsubscribe(loadingId);
        if (GamePlayManager* g = game.Get()) {
            g->OnWin.Unsubscribe(winId);
            g->OnLose.Unsubscribe(loseId);
        }
        if (Boosters::Talents::TalentsManager* manager = talents.Get())
            manager->OnAddedTalent.Unsubscribe(talentId);
    }

    int CurrentLevel() const {
        if (const GamePlayManager* g = game.Get())
            return g->GetCurrLevel();
        return GameDataManager::GetInt(SaveKeys::LevelNo, 1);
    }

    static bool IsWinPanelShown(Platform::Engine& engine) {
        const Platform::GameObject* win = engine.Find("WinPanel");
        return win != nullptr && win->ActiveInHierarchy();
    }

    void OnSceneLoading(const LoadSceneData& data) {
        if (data.SceneLoadState != SceneLoadState::Complete || data.Scene == nullptr)
            return;
        const TypeScene type = data.Scene->GetSceneType();
        if (type != TypeScene::Game && type != TypeScene::Boss)
            return;
        news = true;
        Platform::Engine& engine = Platform::Engine::Current();
        if (attempt) {
            // Left without a win or a defeat (the pause panel's menu, a reload): it ends unfinished.
            Platform::Log::Warning("sim: level {} was left before it was won or lost", attempt->level);
            PrintAttempt(*attempt, false, engine.time().time, false);
        }
        if (pendingWin) {
            PrintAttempt(pendingWin->played, true, pendingWin->endedAt, false);
            pendingWin.reset();
        }
        attempt = Attempt{CurrentLevel(), type == TypeScene::Boss, engine.time().time};
        Platform::Log::Info("sim: level {} begins ({} scene '{}')", attempt->level,
                            attempt->boss ? "boss" : "game", data.Scene->GetSceneName());
    }

    // Copies the level's kills and coins into the attempt they belong to. Called between frames, never
    // while a new scene is loading, so the statistics read are still those of the attempt's level.
    void TakeFigures() {
        const GameData::LevelSessionData& stats = GameDataManager::GetGameSessionData().LevelSessionData();
        Attempt* current = pendingWin ? &pendingWin->played : (attempt ? &*attempt : nullptr);
        if (current == nullptr)
            return;
        current->kills = stats.CountMonsterDestroyed();
        current->coins = stats.CountGetCoins();
    }

    void EndAttempt(bool won) {
        news = true;
        TakeFigures();
        if (!attempt) {
            Platform::Log::Warning("sim: a {} without a level being played", won ? "win" : "defeat");
            return;
        }
        const double now = Platform::Engine::Current().time().time;
        if (won) {
            // Counted at once, written down once the level's coins are all in.
            pendingWin = WonAttempt{*attempt, now};
            attempt.reset();
            ++levelsWon;
        } else {
            PrintAttempt(*attempt, false, now, false);
            attempt.reset();
        }
    }

    void PrintAttempt(const Attempt& played, bool won, double endedAt, bool timedOut) {
        nlohmann::ordered_json line;
        line["level"] = played.level;
        line["boss"] = played.boss;
        line["won"] = won;
        line["seconds"] = Rounded(endedAt - played.startedAt);
        line["kills"] = played.kills;
        line["coins"] = played.coins;
        if (played.talent)
            line["talent"] = *played.talent;
        else
            line["talent"] = nullptr;
        // What the save store holds at this moment, so that a reader can follow the progress.
        line["saved_level_no"] = GameDataManager::GetInt(SaveKeys::LevelNo, 1);
        line["saved_coins"] = GameDataManager::GetInt(SaveKeys::CoinsAvailable, 0);
        if (timedOut)
            line["timed_out"] = true;
        PrintLine(line);
        Platform::Log::Info("sim: level {} {} after {:.1f} s ({} kills, {} coins)", played.level,
                            won ? "won" : (timedOut ? "not finished" : "lost"), endedAt - played.startedAt,
                            played.kills, played.coins);
        ++attempts;
    }

    const CommonOptions& common;
    const SimArguments& args;
    Bot::BotSkill skill;

    Platform::Ref<ScenesController> scenes;
    Platform::Ref<GamePlayManager> game;
    Platform::Ref<Boosters::Talents::TalentsManager> talents;
    Platform::SubscriptionId loadingId = 0, winId = 0, loseId = 0, talentId = 0;
    std::optional<Attempt> attempt;
    struct WonAttempt {
        Attempt played;
        double endedAt = 0;
    };
    std::optional<WonAttempt> pendingWin;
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
            if (args->levels <= 0)
                return RunFrames(common, args->frames);
            const auto skill = Bot::BotSkill::Parse(args->botSkill);
            if (!skill) {
                std::fprintf(stderr, "unknown bot skill '%s' (use weak|good|best)\n", args->botSkill.c_str());
                return 2;
            }
            return LevelsRun(common, *args, *skill).Run();
        };
    });
}

}  // namespace App
