// `gunarena sim --levels` through the panels that close a level, read back from the trace as a
// player would have seen them: the win panel's coin count and the double-coins ad, the pause the
// bot takes in every third level, the revive offer's countdown, the defeat panel's figures, and the
// way back to the main menu after three defeats in a row.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

// One showing of a panel, with what its children showed while it was up.
struct Showing {
    int openedFrame = -1;
    double openedAt = 0;
    int closedFrame = -1;
    double closedAt = 0;
    // Every text a child showed while the panel was up, in order, the one it had on opening first.
    std::map<std::string, std::vector<std::string>> texts;
    // When a child's text changed (frames), for the texts above.
    std::map<std::string, std::vector<int>> textFrames;
    std::map<std::string, std::vector<int>> clicks;  // child -> frames of its clicks
    std::map<std::string, bool> everInteractable;    // child -> took a press at some moment
};

// Replays the trace's UI lines (each says only what changed) and cuts out every showing of the
// panels asked for.
class PanelReplay {
public:
    explicit PanelReplay(const std::vector<nlohmann::json>& lines) {
        for (const nlohmann::json& line : lines) {
            if (!line.contains("ui"))
                continue;
            const std::string path = line["ui"];
            const int frame = line["frame"];
            const double t = line["t"];
            nlohmann::json& state = states[path];
            for (auto it = line.begin(); it != line.end(); ++it)
                state[it.key()] = it.value();
            const std::string panel = PanelOf(path);
            if (path == "Canvas/" + panel && line.contains("active")) {
                std::vector<Showing>& list = showings[panel];
                if (line["active"].get<bool>()) {
                    Showing showing;
                    showing.openedFrame = frame;
                    showing.openedAt = t;
                    // What every child shows on opening.
                    for (const auto& [child, childState] : states)
                        if (child.rfind(path + "/", 0) == 0 && childState.contains("text")) {
                            showing.texts[Child(child)].push_back(childState["text"]);
                            showing.textFrames[Child(child)].push_back(frame);
                        }
                    for (const auto& [child, childState] : states)
                        if (child.rfind(path + "/", 0) == 0 && childState.value("interactable", false) &&
                            childState.value("active", false))
                            showing.everInteractable[Child(child)] = true;
                    list.push_back(showing);
                } else if (!list.empty() && list.back().closedFrame < 0) {
                    list.back().closedFrame = frame;
                    list.back().closedAt = t;
                }
                continue;
            }
            if (panel.empty() || showings[panel].empty() || showings[panel].back().closedFrame >= 0)
                continue;
            Showing& open = showings[panel].back();
            const std::string child = Child(path);
            if (line.contains("text")) {
                std::vector<std::string>& texts = open.texts[child];
                std::vector<int>& frames = open.textFrames[child];
                if (!frames.empty() && frames.back() == frame) {
                    // Set again on the frame the panel opened: what it had before was never shown.
                    texts.back() = line["text"];
                } else if (texts.empty() || texts.back() != line["text"]) {
                    texts.push_back(line["text"]);
                    frames.push_back(frame);
                }
            }
            if (line.value("click", false))
                open.clicks[child].push_back(frame);
            if (line.value("interactable", false))
                open.everInteractable[child] = true;
        }
    }

    const std::vector<Showing>& Of(const std::string& panel) const {
        static const std::vector<Showing> none;
        const auto it = showings.find(panel);
        return it != showings.end() ? it->second : none;
    }

private:
    // "Canvas/WinPanel/getDoubleCoinsButton/_2XCoinText" -> "WinPanel"
    static std::string PanelOf(const std::string& path) {
        if (path.rfind("Canvas/", 0) != 0)
            return "";
        const std::string rest = path.substr(7);
        return rest.substr(0, rest.find('/'));
    }
    // "Canvas/WinPanel/getDoubleCoinsButton/_2XCoinText" -> "_2XCoinText"
    static std::string Child(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    std::map<std::string, nlohmann::json> states;
    std::map<std::string, std::vector<Showing>> showings;
};

std::string Last(const Showing& showing, const std::string& child) {
    const auto it = showing.texts.find(child);
    return it == showing.texts.end() || it->second.empty() ? "" : it->second.back();
}

int FirstClick(const Showing& showing, const std::string& child) {
    const auto it = showing.clicks.find(child);
    return it == showing.clicks.end() || it->second.empty() ? -1 : it->second.front();
}

struct RunCase {
    const char* ads;
    int levels;
    bool doubled;  // the double-coins ad fills and pays
};

TEST(SimPanelsTest, EveryWinCountsItsCoinsUpAndTheAdDoublesThemOnlyWhenItFills) {
    for (const RunCase& c : {RunCase{"fill", 3, true}, RunCase{"nofill", 2, false}}) {
        SCOPED_TRACE(c.ads);
        CommandRunner runner;
        const std::string trace = (runner.scratch.path / "trace.jsonl").string();
        const Outcome run =
            runner.Run("sim --levels " + std::to_string(c.levels) + " --seed 3 --max-seconds 1500 --ads " +
                       c.ads + " --trace '" + trace + "'");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::vector<nlohmann::json> attempts = AttemptLines(run.out);
        const nlohmann::json summary = JsonLines(run.out).back();
        const PanelReplay replay(JsonLines(StorageTest::ReadFile(trace)));
        const std::vector<Showing>& wins = replay.Of("WinPanel");

        int balance = BalanceBeforePlay(run.out);  // a fresh save, then the menu's bonus and purchases
        std::size_t win = 0;
        for (const nlohmann::json& attempt : attempts) {
            SCOPED_TRACE(attempt.dump());
            const int coins = attempt["coins"];
            balance += coins + attempt["double_coins"].get<int>();
            EXPECT_EQ(attempt["saved_coins"], balance) << "kills and the reward are saved as they come";
            if (!attempt.value("won", false)) {
                EXPECT_EQ(attempt["double_coins"], 0);
                continue;
            }
            ASSERT_LT(win, wins.size());
            const Showing& panel = wins[win++];
            EXPECT_GT(panel.closedFrame, panel.openedFrame) << "every win's panel was answered and closed";
            // The count runs up to the level's coins, in both figures, and the doubled figure waits.
            const std::vector<std::string>& counted = panel.texts.at("collectedCoinCount");
            ASSERT_GE(counted.size(), 2u);
            for (std::size_t i = 1; i < counted.size(); ++i)
                EXPECT_LE(std::stoi(counted[i - 1]), std::stoi(counted[i]));
            EXPECT_EQ(counted.back(), std::to_string(coins));
            EXPECT_EQ(Last(panel, "totalCoinCount"), std::to_string(coins));
            EXPECT_EQ(Last(panel, "_2XCoinText"), std::to_string(2 * coins));
            EXPECT_EQ(Last(panel, "levelCompletedText"), std::to_string(attempt["level"].get<int>()));
            EXPECT_EQ(Last(panel, "multiplierText"), "x1");

            const int doubled = FirstClick(panel, "getDoubleCoinsButton");
            const int continued = FirstClick(panel, "ContinueButton");
            ASSERT_GE(continued, 0);
            EXPECT_EQ(panel.everInteractable.count("getDoubleCoinsButton") > 0, c.doubled);
            if (c.doubled) {
                // Read once the count is done, pressed, and the coins paid before going on.
                ASSERT_GE(doubled, 0);
                EXPECT_GT(doubled, panel.textFrames.at("collectedCoinCount").back());
                EXPECT_GT(continued, doubled);
                EXPECT_EQ(attempt["double_coins"], coins);
            } else {
                EXPECT_EQ(doubled, -1);
                EXPECT_EQ(attempt["double_coins"], 0);
            }
        }
        EXPECT_EQ(win, wins.size());
        EXPECT_EQ(summary["coins"], balance);

        // Level 3's first attempt is paused once for a real second: frames go on, game time stands.
        const std::vector<Showing>& pauses = replay.Of("PausePanel");
        if (c.levels < 3) {
            EXPECT_TRUE(pauses.empty());
            continue;
        }
        ASSERT_EQ(pauses.size(), 1u);
        ASSERT_EQ(wins.size(), 3u);
        EXPECT_GT(pauses[0].openedFrame, wins[1].closedFrame);
        EXPECT_LT(pauses[0].closedFrame, wins[2].openedFrame);
        EXPECT_GE(pauses[0].closedFrame - pauses[0].openedFrame, 55);
        EXPECT_LT(pauses[0].closedAt - pauses[0].openedAt, 0.05);
    }
}

struct DefeatCase {
    const char* ads;
    int seed;
    bool revives;  // the revive ad fills, so defeats are revived once each
    bool quits;    // the run holds three defeats in a row
};

TEST(SimPanelsTest, DefeatsAreRevivedOnceShownWithTheirFiguresAndThreeInARowSendTheBotToTheMenu) {
    // The last level of the third boss holds the weak bot for a while with these seeds.
    for (const DefeatCase& c : {DefeatCase{"nofill", 3, false, true}, DefeatCase{"fill", 4, true, false}}) {
        SCOPED_TRACE(c.ads);
        CommandRunner runner;
        ASSERT_EQ(runner.Run("save set levelNo int 30").exitCode, 0);
        const std::string trace = (runner.scratch.path / "trace.jsonl").string();
        const Outcome run =
            runner.Run("sim --levels 1 --seed " + std::to_string(c.seed) +
                       " --bot-skill weak --max-seconds 400 --ads " + c.ads + " --trace '" + trace + "'");
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.out << run.err;
        const std::vector<nlohmann::json> attempts = AttemptLines(run.out);
        const PanelReplay replay(JsonLines(StorageTest::ReadFile(trace)));
        const std::vector<Showing>& defeats = replay.Of("DefeatPanel");
        const std::vector<Showing>& revives = replay.Of("RevivePanel");
        const std::vector<Showing>& pauses = replay.Of("PausePanel");
        const std::vector<Showing>& menus = replay.Of("StartPanel");

        int inARow = 0;
        std::size_t defeat = 0, quits = 0;
        int revived = 0;
        for (const nlohmann::json& attempt : attempts) {
            SCOPED_TRACE(attempt.dump());
            EXPECT_EQ(attempt["level"], 30);
            EXPECT_LE(attempt["revives"].get<int>(), 1) << "one revive offer per defeat";
            revived += attempt["revives"].get<int>();
            if (attempt.value("quit", false)) {
                EXPECT_FALSE(attempt.contains("won"));
                EXPECT_EQ(inARow, 3) << "the bot gives up after exactly three defeats";
                inARow = 0;
                ++quits;
                continue;
            }
            EXPECT_LT(inARow, 3) << "three defeats in a row are followed by leaving for the menu";
            if (attempt.value("timed_out", false) || attempt["won"].get<bool>())
                continue;
            ++inARow;
            // The defeat panel shows the attempt's figures at the hero's death; a grenade he threw
            // may still kill after it, which the line (up to the next load) counts too.
            ASSERT_LT(defeat, defeats.size());
            const Showing& panel = defeats[defeat++];
            EXPECT_LE(std::stoi(Last(panel, "coinCountText")), attempt["coins"].get<int>());
            EXPECT_LE(std::stoi(Last(panel, "countMonsterDestroyedText")), attempt["kills"].get<int>());
            if (attempt["grenades"].get<int>() == 0) {
                EXPECT_EQ(Last(panel, "coinCountText"), std::to_string(attempt["coins"].get<int>()));
                EXPECT_EQ(Last(panel, "countMonsterDestroyedText"),
                          std::to_string(attempt["kills"].get<int>()));
            }
            EXPECT_GE(FirstClick(panel, "ReplayButton"), 0);
        }
        if (c.quits) {
            EXPECT_GE(quits, 1u) << "the run should hold three defeats in a row: " << run.out;
        }
        EXPECT_EQ(revived > 0, c.revives) << run.out;

        // The revive offer counts down from 5 in real seconds until the bot takes the ad.
        EXPECT_EQ(revives.size() > 0, c.revives);
        for (const Showing& offer : revives) {
            const std::vector<std::string>& shown = offer.texts.at("timerText");
            const std::vector<int>& frames = offer.textFrames.at("timerText");
            EXPECT_EQ(shown.front(), "5");
            for (std::size_t i = 1; i < shown.size(); ++i) {
                EXPECT_EQ(std::stoi(shown[i]), std::stoi(shown[i - 1]) - 1);
                EXPECT_NEAR(frames[i] - frames[i - 1], 60, 2) << "one real second a step";
            }
            EXPECT_GE(FirstClick(offer, "reviveButton"), 0);
        }

        // Each time, the pause panel's menu button leads to the main menu, where the game runs on
        // (time moves while the menu is up) until the bot plays again.
        std::size_t left = 0;
        for (const Showing& pause : pauses) {
            if (FirstClick(pause, "PauseMenuButton") < 0)
                continue;  // the early pause of a first attempt, resumed
            ++left;
            const Showing* menu = nullptr;
            for (const Showing& m : menus)
                if (m.openedFrame > pause.closedFrame) {
                    menu = &m;
                    break;
                }
            ASSERT_NE(menu, nullptr) << "no main menu after the pause panel's menu button";
            EXPECT_GT(menu->closedAt, menu->openedAt);
        }
        EXPECT_EQ(left, quits);
    }
}

}  // namespace
