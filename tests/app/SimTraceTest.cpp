// `gunarena sim --levels 3 --trace FILE`: what a person would have seen while the bot played three
// levels from a fresh save, read back from the trace: the HUD's level label, its kill-progress
// slider, coin text and grenade count, the hero's health text, and an arrow for every enemy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandRunner.h"

namespace {

using AppTest::AttemptLines;
using AppTest::BalanceBeforePlay;
using AppTest::CommandRunner;
using AppTest::JsonLines;
using AppTest::Outcome;

const std::string kRuntimePanel = "Canvas/RuntimePanel";
const std::string kLoadingPanel = "Canvas/LoadingPanel";
const std::string kWinPanel = "Canvas/WinPanel";
const std::string kLevelLabel = "Canvas/RuntimePanel/progressSlider/currLvlTxt";
const std::string kProgressSlider = "Canvas/RuntimePanel/progressSlider";
const std::string kCoinsText = "Canvas/RuntimePanel/coinsText";
const std::string kGrenadeCount = "Canvas/RuntimePanel/GrenadeButton/countText";
const std::string kHeroHealthText = "Canvas/HealthBar/TextPlate/healthText";

// The trace replayed line by line: what each UI object shows after every line, and the moments the
// checks below are about.
struct Replay {
    struct LevelStart {
        int frame = 0;
        std::string label, coins;
    };
    struct Win {
        int frame = 0;
        std::optional<double> progressBefore;  // the slider's value at the end of the frame before
    };
    std::map<std::string, nlohmann::json> shown;
    std::vector<LevelStart> levelStarts;  // the loading panel going away on a level (not the menu)
    std::vector<Win> wins;                // the win panel coming up
    std::vector<std::string> labels;      // the level label's texts, in order
    std::vector<int> progressResets;      // frames at which the slider went to 0
    std::vector<std::string> healthTexts;
    std::optional<std::string> grenadesAtFirstHud;
    std::vector<int> arrowsCreated, enemyBarsCreated;  // at which frames
    int loadsEnded = 0;
};

bool Activated(const nlohmann::json& line, const std::string& path) {
    return line.value("ui", "") == path && line.contains("active") && line["active"].get<bool>();
}

Replay ReplayTrace(const std::vector<nlohmann::json>& lines) {
    Replay replay;
    std::optional<double> progressAtFrameStart;
    int frame = -1;
    // What a moment of the frame shows is read once the frame's lines are all in.
    bool hudShown = false, levelStarted = false;
    auto endFrame = [&] {
        if (hudShown && !replay.grenadesAtFirstHud)
            replay.grenadesAtFirstHud = replay.shown[kGrenadeCount].value("text", "");
        if (levelStarted)
            replay.levelStarts.push_back({frame, replay.shown[kLevelLabel].value("text", ""),
                                          replay.shown[kCoinsText].value("text", "")});
        levelStarted = false;
        if (replay.shown.count(kProgressSlider) != 0 && replay.shown[kProgressSlider].contains("value"))
            progressAtFrameStart = replay.shown[kProgressSlider]["value"].get<double>();
    };
    for (const nlohmann::json& line : lines) {
        EXPECT_TRUE(line.contains("frame") && line.contains("t")) << line.dump();
        if (!line.contains("ui"))
            continue;
        if (line["frame"].get<int>() != frame) {
            endFrame();
            frame = line["frame"].get<int>();
        }
        if (line.contains("click"))
            continue;
        const std::string path = line["ui"];
        nlohmann::json& state = replay.shown[path];
        for (const auto& [key, value] : line.items())
            state[key] = value;

        if (line.contains("components")) {
            const auto& components = line["components"];
            // Power-ups have arrows of their own name; these are the enemies'.
            if (components == nlohmann::json::array({"Pointer"}) &&
                path.find("/PowerUpPointer") == std::string::npos)
                replay.arrowsCreated.push_back(frame);
            // The enemies' bars are canvases of their own; the hero's lives on the HUD canvas.
            if (components == nlohmann::json::array({"HealthBar"}) && path.find('/') == std::string::npos)
                replay.enemyBarsCreated.push_back(frame);
        }
        if (line.contains("text")) {
            if (path == kLevelLabel)
                replay.labels.push_back(line["text"]);
            if (path == kHeroHealthText)
                replay.healthTexts.push_back(line["text"]);
        }
        if (path == kProgressSlider && line.contains("value") && line["value"].get<double>() == 0.0)
            replay.progressResets.push_back(frame);
        hudShown = hudShown || Activated(line, kRuntimePanel);
        if (Activated(line, kWinPanel))
            replay.wins.push_back({frame, progressAtFrameStart});
        if (path == kLoadingPanel && line.contains("active") && !line["active"].get<bool>()) {
            // The first load that ends is the main scene's; every later one starts a level attempt.
            levelStarted = replay.loadsEnded++ > 0;
        }
    }
    endFrame();
    return replay;
}

// Past the last frame of any run here.
constexpr int kNoFrame = 1 << 30;

int CountBetween(const std::vector<int>& frames, int from, int to) {
    int count = 0;
    for (int frame : frames)
        count += frame >= from && frame < to ? 1 : 0;
    return count;
}

// The grenades of the hero's current kind as saved.
int SavedGrenades(const CommandRunner& runner) {
    const auto dump = nlohmann::json::parse(runner.Run("save dump").out, nullptr, false);
    if (dump.is_discarded() || !dump.contains("GrenadeSaveKey") || !dump.contains("PlayerUsedGrenadeSaveKey"))
        return -1;
    const auto used = nlohmann::json::parse(dump["PlayerUsedGrenadeSaveKey"]["value"].get<std::string>());
    for (const auto& record : nlohmann::json::parse(dump["GrenadeSaveKey"]["value"].get<std::string>()))
        if (record["Key"] == used)
            return record["Count"].get<int>();
    return -1;
}

TEST(SimTraceTest, ThreeLevelsShowTheirLabelProgressCoinsGrenadesHealthAndArrows) {
    CommandRunner runner;
    const std::string trace = (runner.scratch.path / "trace.jsonl").string();
    const Outcome run = runner.Run("sim --levels 3 --seed 3 --max-seconds 1500 --trace '" + trace + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<nlohmann::json> attempts = AttemptLines(run.out);
    ASSERT_GE(attempts.size(), 3u);
    const Replay replay = ReplayTrace(JsonLines(StorageTest::ReadFile(trace)));

    // Every attempt starts with its level on the label and the balance on the coin text.
    ASSERT_EQ(replay.levelStarts.size(), attempts.size());
    int balance = BalanceBeforePlay(run.out);  // a fresh save, then the menu's bonus and purchases
    int wins = 0;
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        const nlohmann::json& attempt = attempts[i];
        const Replay::LevelStart& start = replay.levelStarts[i];
        SCOPED_TRACE(attempt.dump());
        EXPECT_EQ(start.label, "Lvl " + std::to_string(attempt["level"].get<int>()));
        EXPECT_EQ(start.coins, std::to_string(balance));
        balance = attempt["saved_coins"];

        // An arrow came up for every enemy of the level, at least one for each enemy killed.
        const int end = i + 1 < replay.levelStarts.size() ? replay.levelStarts[i + 1].frame : kNoFrame;
        const int arrows = CountBetween(replay.arrowsCreated, start.frame, end);
        EXPECT_EQ(arrows, CountBetween(replay.enemyBarsCreated, start.frame, end));
        EXPECT_GE(arrows, attempt["kills"].get<int>());
        EXPECT_GT(arrows, 0);

        if (!attempt["won"].get<bool>())
            continue;
        // The win panel comes up over a full slider, which is back at 0 before the next level plays.
        ASSERT_LT(static_cast<std::size_t>(wins), replay.wins.size());
        const Replay::Win& win = replay.wins[static_cast<std::size_t>(wins++)];
        EXPECT_GT(win.frame, start.frame);
        EXPECT_LT(win.frame, end);
        ASSERT_TRUE(win.progressBefore.has_value());
        EXPECT_EQ(*win.progressBefore, 1.0);
        EXPECT_GE(CountBetween(replay.progressResets, win.frame, end + 1), 1)
            << "the slider is not reset after the win at frame " << win.frame;
    }
    EXPECT_EQ(wins, 3);
    EXPECT_EQ(replay.wins.size(), 3u);

    // The label reads the levels in the order played, each once it changes.
    std::vector<std::string> labels;
    for (const std::string& label : replay.labels)
        if (labels.empty() || labels.back() != label)
            labels.push_back(label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Lvl 1", "Lvl 2", "Lvl 3"}));

    // A fresh save's three grenades and those bought in the menu, and at the end the count the save
    // holds.
    int bought = 0;
    for (const nlohmann::json& line : JsonLines(run.out))
        bought += line.value("menu", "") == "grenade" ? 1 : 0;
    EXPECT_EQ(replay.grenadesAtFirstHud, "x" + std::to_string(3 + bought));
    const int saved = SavedGrenades(runner);
    ASSERT_GE(saved, 0) << runner.Run("save dump").out;
    EXPECT_EQ(replay.shown.at(kGrenadeCount).value("text", ""), "x" + std::to_string(saved));

    // The hero's health in whole numbers, from his full health down as he is hit.
    ASSERT_FALSE(replay.healthTexts.empty());
    for (const std::string& text : replay.healthTexts)
        EXPECT_TRUE(!text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) << text;
}

TEST(SimTraceTest, TheSameSeedWritesTheSameTrace) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        CommandRunner runner;
        const std::string trace = (runner.scratch.path / "trace.jsonl").string();
        const Outcome sim = runner.Run("sim --levels 3 --seed 3 --max-seconds 1500 --trace '" + trace + "'");
        ASSERT_EQ(sim.exitCode, 0) << sim.err;
        const std::string text = StorageTest::ReadFile(trace);
        ASSERT_FALSE(text.empty());
        if (run == 0)
            first = text;
        else
            EXPECT_TRUE(text == first) << "the second run's trace differs from the first";
    }
}

}  // namespace
