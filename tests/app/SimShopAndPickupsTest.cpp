// `gunarena sim --levels` around what a run spends and picks up: the bot's one visit to the upgrade
// screen before the first level (a line per purchase, the balance after each), its grenades thrown
// through the HUD's button, and a reward level's treasure boxes and mid-level reward.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/CommandRunner.h"

namespace {

using AppTest::AttemptLines;
using AppTest::BalanceBeforePlay;
using AppTest::CommandRunner;
using AppTest::JsonLines;
using AppTest::Outcome;

int Clicks(const std::vector<nlohmann::json>& trace, const std::string& suffix) {
    int clicks = 0;
    for (const nlohmann::json& line : trace) {
        const std::string ui = line.value("ui", "");
        if (line.value("click", false) && ui.size() >= suffix.size() &&
            ui.compare(ui.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++clicks;
    }
    return clicks;
}

struct ShopCase {
    int coins;     // the saved balance the run starts with
    int upgrades;  // firearm upgrades bought
    int grenades;  // grenades bought (a fresh save holds 3)
};

TEST(SimShopAndPickupsTest, TheBotShopsOnceBeforeTheFirstLevelWhileItCanPayAndPrintsEveryPurchase) {
    // A fresh save's daily bonus (100) comes on top: with nothing else it buys the first upgrade.
    for (const ShopCase& c : {ShopCase{5000, 5, 3}, ShopCase{0, 1, 0}}) {
        SCOPED_TRACE(c.coins);
        CommandRunner runner;
        ASSERT_EQ(runner.Run("save set coinsAvailable int " + std::to_string(c.coins)).exitCode, 0);
        const std::string trace = (runner.scratch.path / "trace.jsonl").string();
        const Outcome run = runner.Run("sim --levels 1 --seed 1 --max-seconds 900 --trace '" + trace + "'");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::vector<nlohmann::json> lines = JsonLines(run.out);

        int balance = c.coins, upgrades = 0, bought = 0, lastPrice = 0, upgradeLevel = 0;
        int count = 3;
        bool played = false;
        for (const nlohmann::json& line : lines) {
            SCOPED_TRACE(line.dump());
            if (!line.contains("menu")) {
                if (line.contains("level") && !played) {
                    played = true;
                    // The first level's line comes after every purchase, and its saved balance
                    // starts from what they left.
                    EXPECT_EQ(line["saved_coins"],
                              balance + line["coins"].get<int>() + line["double_coins"].get<int>());
                }
                continue;
            }
            EXPECT_FALSE(played) << "purchases come before the first level only";
            if (line["menu"] == "daily_bonus") {
                // A fresh save's first start pays the bonus before anything is bought.
                EXPECT_EQ(upgrades + bought, 0);
                balance += line["amount"].get<int>();
                EXPECT_EQ(line["balance"], balance);
                continue;
            }
            balance -= line["price"].get<int>();
            EXPECT_EQ(line["balance"], balance);
            EXPECT_GE(line["balance"].get<int>(), 0);
            if (line["menu"] == "upgrade") {
                // The hero's own firearm, each step dearer than the one before.
                EXPECT_EQ(line["key"], "Pistol");
                EXPECT_GT(line["price"].get<int>(), lastPrice);
                lastPrice = line["price"];
                EXPECT_TRUE(line["upgrade_level"].get<int>() == upgradeLevel + 1 ||
                            line["upgrade_level"].get<int>() == 0);
                upgradeLevel = line["upgrade_level"];
                EXPECT_EQ(bought, 0) << "firearm upgrades are bought before grenades";
                ++upgrades;
            } else {
                EXPECT_EQ(line["menu"], "grenade");
                EXPECT_EQ(line["key"], "Greanade1");
                EXPECT_EQ(line["count"], ++count);
                ++bought;
            }
        }
        EXPECT_TRUE(played);
        EXPECT_EQ(upgrades, c.upgrades);
        EXPECT_EQ(bought, c.grenades);
        EXPECT_LE(count, 6);

        // Every firearm and every grenade kind was looked at once with the next arrows, paid or not.
        const std::vector<nlohmann::json> seen = JsonLines(StorageTest::ReadFile(trace));
        EXPECT_GE(Clicks(seen, "/FirearmNextButton"), 4);
        EXPECT_GE(Clicks(seen, "/GrenadeNextButton"), 2);
        EXPECT_EQ(Clicks(seen, "/UpgradeMenuButton"), 1);
        EXPECT_EQ(Clicks(seen, "/UpgradeCloseButton"), 1);
    }
}

TEST(SimShopAndPickupsTest, TheDailyBonusIsClaimedOnceOnAFreshSaveAndNotAgainTheSameDay) {
    CommandRunner runner;
    std::vector<int> claims;
    for (int run = 0; run < 2; ++run) {
        const Outcome sim = runner.Run("sim --levels 1 --seed 1 --max-seconds 900");
        ASSERT_EQ(sim.exitCode, 0) << sim.out << sim.err;
        int claimed = 0;
        for (const nlohmann::json& line : JsonLines(sim.out))
            if (line.value("menu", "") == "daily_bonus") {
                ++claimed;
                EXPECT_GT(line["amount"].get<int>(), 0);
                // Claimed before anything is bought: the fresh save's balance is the bonus.
                EXPECT_EQ(line["balance"], line["amount"]);
            }
        claims.push_back(claimed);
    }
    EXPECT_EQ(claims, (std::vector<int>{1, 0}));
    const auto dump = nlohmann::json::parse(runner.Run("save dump").out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_TRUE(dump.contains("LastRewardedTime"));
}

TEST(SimShopAndPickupsTest, GrenadesPowerUpsAndTheRewardLevelShowInTheAttemptLines) {
    for (const char* ads : {"fill", "nofill"}) {
        SCOPED_TRACE(ads);
        const bool fills = std::string(ads) == "fill";
        CommandRunner runner;
        const std::string trace = (runner.scratch.path / "trace.jsonl").string();
        const Outcome run = runner.Run(std::string("sim --levels 4 --seed 1 --max-seconds 1500 --ads ") +
                                       ads + " --trace '" + trace + "'");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::vector<nlohmann::json> attempts = AttemptLines(run.out);

        int thrown = 0;
        int balance = BalanceBeforePlay(run.out);
        bool rewardLevel = false;
        int panels = 0;
        for (const nlohmann::json& attempt : attempts) {
            SCOPED_TRACE(attempt.dump());
            EXPECT_LE(attempt["hearts"].get<int>(), attempt["powerups"].get<int>());
            thrown += attempt["grenades"].get<int>();
            const int boxCoins = attempt["box_coins"];
            EXPECT_LE(boxCoins, attempt["coins"].get<int>()) << "box coins count in the level's coins";
            const int kept = attempt["mid_reward"] == "kept" ? boxCoins : 0;
            if (attempt["boxes"].get<int>() > 0) {
                // Level 3 is a reward level: its boxes are opened before the exit (the run goes on
                // to level 4, so level 3's line covers its way to the exit); a coin box pays 500, a
                // weapon box a firearm.
                rewardLevel = true;
                EXPECT_EQ(attempt["level"], 3);
                EXPECT_EQ(boxCoins % 500, 0);
                EXPECT_LE(boxCoins, 500 * attempt["boxes"].get<int>());
            }
            // The panel comes only on a reward level with a gain: kept through the ad, else skipped.
            if (!attempt["mid_reward"].is_null()) {
                panels += 1;
                EXPECT_GT(attempt["boxes"].get<int>(), 0);
                EXPECT_EQ(attempt["mid_reward"], fills ? "kept" : "skipped");
            }
            // The box coins are saved only when the reward is kept, once the next level starts.
            balance += attempt["coins"].get<int>() - boxCoins + attempt["double_coins"].get<int>();
            EXPECT_EQ(attempt["saved_coins"], balance);
            balance += kept;
        }
        EXPECT_TRUE(rewardLevel);
        EXPECT_EQ(panels, 1);
        // Every grenade counted was a press of the HUD's grenade button.
        const std::vector<nlohmann::json> seen = JsonLines(StorageTest::ReadFile(trace));
        EXPECT_EQ(Clicks(seen, "/GrenadeButton"), thrown);
    }
}

}  // namespace
