// `gunarena sim --levels 4`: the talent offer on the even levels, as the bot plays it from a fresh
// save. Each attempt line names the talent taken in it, the save holds exactly those talents in their
// stored form and both levels' records as rewarded, and the trace shows game time standing still while
// the panel is open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandRunner.h"

namespace {

using AppTest::AttemptLines;
using AppTest::CommandRunner;
using AppTest::JsonLines;
using AppTest::Outcome;

const std::string kTalentPanel = "Canvas/SelectTalentPanel";
const std::string kTalentLevelText = "Canvas/SelectTalentPanel/nowLevelText";
const std::string kChangeButton = "Canvas/SelectTalentPanel/changeButton";

// One stretch of the panel being open, from the trace.
struct Opening {
    double openedAt = 0, closedAt = -1;  // game time ("t")
    int openedFrame = 0, closedFrame = -1;
    std::string levelText;
    int redeals = 0;  // taps that reached the re-deal button
};

std::vector<Opening> PanelOpenings(const std::vector<nlohmann::json>& trace) {
    std::vector<Opening> openings;
    std::string levelText;
    for (const nlohmann::json& line : trace) {
        if (!line.contains("ui"))
            continue;
        const std::string path = line["ui"];
        if (line.contains("click")) {
            if (path == kChangeButton && !openings.empty())
                ++openings.back().redeals;
            continue;
        }
        if (path == kTalentLevelText && line.contains("text"))
            levelText = line["text"];
        if (path != kTalentPanel || !line.contains("active"))
            continue;
        if (line["active"].get<bool>()) {
            openings.push_back({line["t"].get<double>(), -1, line["frame"].get<int>(), -1, "", 0});
        } else if (!openings.empty() && openings.back().closedFrame < 0) {
            openings.back().closedAt = line["t"].get<double>();
            openings.back().closedFrame = line["frame"].get<int>();
            openings.back().levelText = levelText;
        }
    }
    return openings;
}

// Seeds whose runs show the cases that matter: two different talents, the same one twice (one record
// at level 2), and an offer the bot deals again before it picks.
struct Case {
    int seed;
    const char* shows;
    bool sameTalent;  // both picks are the same talent
    int redeals;
};
const Case kCases[] = {
    {2, "two different talents", false, 0},
    {5, "the same talent twice", true, 0},
    {9, "a re-deal before a pick", false, 1},
};

class SimTalentsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SimTalentsTest, FourLevelsTakeATalentAtLevelsTwoAndFourAndSaveThem) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.shows);
    CommandRunner runner;
    const std::string trace = (runner.scratch.path / "trace.jsonl").string();
    const Outcome run = runner.Run("sim --levels 4 --seed " + std::to_string(c.seed) +
                                   " --max-seconds 2000 --trace '" + trace + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<nlohmann::json> attempts = AttemptLines(run.out);
    ASSERT_GE(attempts.size(), 4u);

    // The talent comes with the first attempt at an even level; a replay of it owes none.
    std::vector<std::string> taken;
    std::map<int, int> tries;
    for (const nlohmann::json& attempt : attempts) {
        SCOPED_TRACE(attempt.dump());
        ASSERT_TRUE(attempt.contains("talent"));
        const int level = attempt["level"];
        const bool owed = level % 2 == 0 && tries[level]++ == 0;
        if (owed) {
            ASSERT_TRUE(attempt["talent"].is_string());
            taken.push_back(attempt["talent"]);
        } else {
            EXPECT_TRUE(attempt["talent"].is_null());
        }
    }
    ASSERT_EQ(taken.size(), 2u);

    const auto dump = nlohmann::json::parse(runner.Run("save dump").out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());

    // Exactly those talents, in the order first taken, one level a pick, in the stored form.
    ASSERT_TRUE(dump.contains("UsedTalents"));
    const auto used = nlohmann::ordered_json::parse(dump["UsedTalents"]["value"].get<std::string>());
    std::vector<std::pair<std::string, int>> expected;
    for (const std::string& key : taken) {
        const auto owned = std::find_if(expected.begin(), expected.end(),
                                        [&](const auto& record) { return record.first == key; });
        if (owned != expected.end())
            ++owned->second;
        else
            expected.emplace_back(key, 1);
    }
    ASSERT_EQ(used.size(), expected.size()) << used.dump();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& record = used[i];
        std::vector<std::string> members;
        for (const auto& [name, value] : record.items())
            members.push_back(name);
        EXPECT_EQ(members, (std::vector<std::string>{"Key", "NameTalant", "BuffValues", "ShortDescription",
                                                     "FullDescription", "Level"}));
        EXPECT_EQ(record["Key"], expected[i].first);
        EXPECT_EQ(record["Level"], expected[i].second);
        ASSERT_FALSE(record["BuffValues"].empty());
        for (const auto& entry : record["BuffValues"]) {
            std::vector<std::string> entryMembers;
            for (const auto& [name, value] : entry.items())
                entryMembers.push_back(name);
            EXPECT_EQ(entryMembers,
                      (std::vector<std::string>{"BuffType", "NumberType", "Value", "TypeGetResultValue"}));
        }
    }

    // Both even levels' records are marked as rewarded.
    ASSERT_TRUE(dump.contains("LevelsData"));
    const auto levels = nlohmann::json::parse(dump["LevelsData"]["value"].get<std::string>());
    std::map<std::string, bool> rewarded;
    for (const auto& record : levels)
        rewarded[record["LevelName"]] = record["IsTakedTalent"];
    EXPECT_EQ(rewarded["Level 2"], true) << levels.dump();
    EXPECT_EQ(rewarded["Level 4"], true) << levels.dump();

    // The panel opened twice, titled with its level, and game time stood still until it closed while
    // frames went on (the choice animation runs on unscaled time).
    const std::vector<Opening> openings = PanelOpenings(JsonLines(StorageTest::ReadFile(trace)));
    ASSERT_EQ(openings.size(), 2u);
    const std::vector<std::string> titles = {"Level 2", "Level 4"};
    int redeals = 0;
    for (std::size_t i = 0; i < openings.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(openings[i].levelText, titles[i]);
        ASSERT_GE(openings[i].closedFrame, 0) << "the panel never closed";
        EXPECT_GT(openings[i].closedFrame, openings[i].openedFrame);
        EXPECT_EQ(openings[i].closedAt, openings[i].openedAt);
        EXPECT_LE(openings[i].redeals, 1) << "the offer is dealt again once at most";
        redeals += openings[i].redeals;
    }
    EXPECT_EQ(redeals, c.redeals);
    EXPECT_EQ(taken[0] == taken[1], c.sameTalent) << taken[0] << ", " << taken[1];
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimTalentsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
