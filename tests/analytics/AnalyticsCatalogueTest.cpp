// The product events as the two analytics services receive them, read back from the analytics log:
// names (misspellings and all, reports are built on them), parameter names, kinds and order.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "platform/content/ContentLibrary.h"
#include "platform/services/FirebaseAnalytics.h"
#include "platform/storage/StorageTestSupport.h"
#include "support/GameWorld.h"
#include "weapons/FirearmAsset.h"

namespace {

using Analytics::AnalyticsManager;
using GameTest::GameWorld;
using GameTest::WorldOptions;
using nlohmann::ordered_json;

// Reads the log one line at a time and parses without exceptions (third argument false), so a
// malformed line becomes a discarded value: it fails the test with its text, is left out of the
// result, and reading goes on. The newline that ends the last record adds no extra entry, while a
// blank line between records fails as not JSON. ordered_json keeps members as written, which the
// order check on the Firebase line depends on.
std::vector<ordered_json> LogLines(const std::filesystem::path& path) {
    std::vector<ordered_json> lines;
    std::istringstream in(StorageTest::ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        auto json = ordered_json::parse(line, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << "not JSON: " << line;
        if (!json.is_discarded())
            lines.push_back(std::move(json));
    }
    return lines;
}

// A game world whose analytics log lies in a scratch directory, with a count of the lines already
// handed out. Member order matters: path is built from scratch, and world is declared after both,
// so it is destroyed before the directory that holds its log.
struct Logged {
    // Takes the options by value, so a caller's flags such as appMetrica are kept while the log
    // path is replaced. The world is made in the body because path has its value by then.
    explicit Logged(WorldOptions options = {}) {
        options.analyticsLogPath = path.string();
        world = std::make_unique<GameWorld>(options);
    }
    // Lines written since the last call.
    std::vector<ordered_json> Take() {
        // The whole file is read again on each call and cut at seen. With 6 lines already taken
        // and 8 now present, the last two come back and seen becomes 8. This needs a log that only
        // grows: a shorter one would put the start of the range past its end.
        auto lines = LogLines(path);
        std::vector<ordered_json> fresh(lines.begin() + static_cast<long>(seen), lines.end());
        seen = lines.size();
        return fresh;
    }
    StorageTest::ScratchDirectory scratch;
    std::filesystem::path path = scratch.path / "analytics.jsonl";
    std::unique_ptr<GameWorld> world;
    std::size_t seen = 0;
};

// Builds an expected record with provider, event and params in that order, so its dump() can be
// compared as text. A null params turns into {}, which lets a row write nullptr for an event
// without parameters.
ordered_json Line(const char* provider, const char* event, ordered_json params) {
    return {{"provider", provider},
            {"event", event},
            {"params", params.is_null() ? ordered_json::object() : params}};
}

// Both services hear each operation once: AppMetrica first (its parameters are a map, so their order
// is not part of it), then Firebase (an ordered list).
TEST(AnalyticsCatalogueTest, EveryOperationReachesAppMetricaThenFirebaseWithTheCataloguesNamesAndKinds) {
    Logged log;
    GameWorld& world = *log.world;
    // The level-result rows pass no level of their own and expect 4, the number saved here before
    // the boot.
    world.Save().SetInt("levelNo", 4);
    world.BootToMainScene();
    // The file is added under assets/ with its extension but asked for as Firearms/TestGun. It
    // gives just a key and a display name, so the upgrade row expects the figures of a gun nobody
    // has upgraded: level 1, upgrade level 0.
    world.Engine().Content().AddFile(
        "assets/Firearms/TestGun.json",
        nlohmann::json(
            {{"type", "FirearmAsset"}, {"fields", {{"key", "TestGun"}, {"nameFirearm", "Test Gun"}}}})
            .dump());
    const auto* gun = world.Engine().Content().GetAsset<Assets::FirearmAsset>("Firearms/TestGun");
    ASSERT_NE(gun, nullptr);
    // A reference into the live session data, reset after the boot so that the counters hold just
    // what is added next: two monsters, 35 coins, one revive and three hearts.
    GameData::LevelSessionData& statistics = GameDataManager::GetGameSessionData().LevelSessionData();
    statistics.Reset();
    statistics.AddDestroyedMonster();
    statistics.AddDestroyedMonster();
    statistics.AddGetCoins(35);
    statistics.AddUsedRevive(1);
    statistics.AddPickedHeart(3);
    AnalyticsManager& facade = *AnalyticsManager::Instance();
    // Drops what the boot logged, so the first row sees its own lines alone.
    log.Take();

    // One facade call with the event name shared by both services and the parameters expected from
    // each. The two sets are separate because names and kinds differ: RateItEvent(5) gives
    // AppMetrica the number 5 as "starts" and Firebase the text "5" as "Start".
    struct Row {
        const char* operation;
        std::function<void()> call;
        const char* event;
        ordered_json appMetrica;
        ordered_json firebase;
    };
    const ordered_json levelResultAm = {
        {"get_coins", 35}, {"level", 4}, {"monster_destroyed", 2}, {"picked_heart", 3}, {"used_revive", 1}};
    // Level is a number here, whereas the StartLevelEvent row expects the text "3" from Firebase.
    // The sequence level, monsters, coins, revives, hearts is part of the check.
    const ordered_json levelResultFb = {
        {"Level", 4}, {"Monster_destroyed", 2}, {"Get_coins", 35}, {"Used_revive", 1}, {"Picked_heart", 3}};
    // The rows run in this order against one world. CompleteLevelEvent and FaildLevelEvent expect
    // the same figures from the same statistics object, so reporting a win must leave the counts
    // untouched.
    const std::vector<Row> rows = {
        {"ClickingPlayButtonEvent", [&] { facade.ClickingPlayButtonEvent(); }, "play_button_tapped", nullptr,
         nullptr},
        {"ChangeMusicSettingsEvent",
         [&] { facade.ChangeMusicSettingsEvent(false); },
         "change_music_settings",
         {{"name", false}},
         {{"State", "False"}}},
        {"ChangeSoundSettingsEvent",
         [&] { facade.ChangeSoundSettingsEvent(true); },
         "change_sound_settings",
         {{"name", true}},
         {{"State", "True"}}},
        {"ChangeVibroSettingsEvent",
         [&] { facade.ChangeVibroSettingsEvent(true); },
         "change_vibro_settings",
         {{"name", true}},
         {{"State", "True"}}},
        {"RateItEvent",
         [&] { facade.RateItEvent(5); },
         "star_rating_selected",
         {{"starts", 5}},
         {{"Start", "5"}}},
        {"UpgradeWeaponEvent",
         [&] { facade.UpgradeWeaponEvent(*gun); },
         "upgrade_weapon",
         {{"Upgrade_level", 0}, {"level", 1}, {"name", "Test Gun"}},
         {{"Name", "Test Gun"}, {"Level", 1}, {"Upgrade_level", 0}}},
        {"BuyGrenadeEvent",
         [&] { facade.BuyGrenadeEvent("Frag"); },
         "buy_grenade",
         {{"name", "Frag"}},
         {{"Name", "Frag"}}},
        {"SelectTalentEvent",
         [&] { facade.SelectTalentEvent(4, "Vampire"); },
         "talent_chosen",
         {{"level", 4}, {"name", "Vampire"}},
         {{"Level", "4"}, {"Talent_name", "Vampire"}}},
        {"ChangeTalaentsListForAdEvent",
         [&] { facade.ChangeTalaentsListForAdEvent(6); },
         "change_talents_list_for_ad",
         {{"level", 6}},
         {{"Level", "6"}}},
        {"StartLevelEvent",
         [&] { facade.StartLevelEvent(3); },
         "lvl_start",
         {{"level", 3}},
         {{"Level", "3"}}},
        {"CompleteLevelEvent", [&] { facade.CompleteLevelEvent(statistics); }, "lvl_complite", levelResultAm,
         levelResultFb},
        {"FaildLevelEvent", [&] { facade.FaildLevelEvent(statistics); }, "lvl_faild", levelResultAm,
         levelResultFb},
        {"ClickGetDoubleCoinsRewardEvent",
         [&] { facade.ClickGetDoubleCoinsRewardEvent(8); },
         "lvl_double_coins_reward",
         {{"level", 8}},
         {{"Level", "8"}}},
        {"KeptMidLevelReward",
         [&] { facade.KeptMidLevelReward(9); },
         "lvl_mid_reward_kept",
         {{"level", 9}},
         {{"Level", "9"}}},
        {"HandGrenadeBought",
         [&] { facade.HandGrenadeBought(10, "grenade_frag"); },
         "hand_grenade_bought",
         {{"level", 10}, {"name", "grenade_frag"}},
         {{"Level", "10"}, {"Grenade_name", "grenade_frag"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        row.call();
        const auto lines = log.Take();
        // Must stop the test rather than just record a failure, as the comparisons below index
        // lines[0] and lines[1].
        ASSERT_EQ(lines.size(), 2u);
        // AppMetrica's map: same members and kinds, any order.
        EXPECT_EQ(nlohmann::json::parse(lines[0].dump()),
                  nlohmann::json::parse(Line("appmetrica", row.event, row.appMetrica).dump()));
        // Firebase's list: order too.
        EXPECT_EQ(lines[1].dump(), Line("firebase", row.event, row.firebase).dump());
    }
}

// With appMetrica off, a facade call yields one line instead of two, and events sent directly to
// Firebase carry an empty params object.
TEST(AnalyticsCatalogueTest, UiEventsGoStraightToFirebaseAndNoAppMetricaInstanceDropsOnlyItsLines) {
    WorldOptions options;
    options.appMetrica = false;
    Logged log(options);
    log.world->Boot();
    // Lets start-up run for two frames before the log is drained, so that nothing from it mixes
    // with the three lines expected below.
    log.world->RunFrames(2);
    log.Take();
    auto& firebase = Platform::FirebaseAnalytics::Of(log.world->Engine());
    firebase.LogEvent("double_mid_level");
    firebase.LogEvent("share_button");
    AnalyticsManager::Instance()->StartLevelEvent(2);
    // Whole records as text, so member order is checked too, and Level must be the string "2", not
    // the number.
    const std::vector<std::string> expected = {
        R"({"provider":"firebase","event":"double_mid_level","params":{}})",
        R"({"provider":"firebase","event":"share_button","params":{}})",
        R"({"provider":"firebase","event":"lvl_start","params":{"Level":"2"}})",
    };
    std::vector<std::string> lines;
    for (const auto& line : log.Take())
        lines.push_back(line.dump());
    EXPECT_EQ(lines, expected);
    // back() demands that this event is the newest timeline entry, so nothing may be appended
    // after the StartLevelEvent call.
    EXPECT_EQ(log.world->timeline.back(), "analytics lvl_start 2") << "the other providers still hear it";
}

TEST(AnalyticsCatalogueTest, ATalentNameWithQuotesAndOtherScriptsStaysOneValidJsonLine) {
    Logged log;
    log.world->Boot();
    log.Take();
    // Mixes Cyrillic, quotes, a backslash, a Chinese character and a newline. Written raw, the
    // newline would split the record in two and the quotes would end the string early. LogLines
    // would then report text that is not JSON.
    const std::string name = "Лис \"Ice\\Fire\" 火\n";
    AnalyticsManager::Instance()->SelectTalentEvent(4, name);
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["name"], name);
    EXPECT_EQ(lines[1]["params"]["Talent_name"], name);
}

TEST(AnalyticsCatalogueTest, AnUnwritableLogLeavesTheGameRunning) {
    StorageTest::ScratchDirectory scratch;
    // Two paths that cannot be opened as a log file: one inside a directory that does not exist,
    // and one that is itself a directory.
    for (const std::filesystem::path& path : {scratch.path / "missing" / "analytics.jsonl", scratch.path}) {
        SCOPED_TRACE(path.string());
        WorldOptions options;
        options.analyticsLogPath = path.string();
        GameWorld world(options);
        world.Save().SetInt("levelNo", 3);
        world.BootToMainScene();
        world.Game().ContinueGame();
        world.RunUntilLoaded();
        world.Game().GameWon();
        // The level moves on some time after GameWon() returns, so the world is run until it does,
        // with 200 as the limit. If the limit is reached first, the check on the saved number
        // fails.
        world.RunUntil([&] { return world.Game().GetCurrLevel() == 4; }, 200);
        EXPECT_EQ(world.Save().GetInt("levelNo", -1), 4);
        // The win still shows up on the timeline, which does not depend on the log file. The
        // counts are zero because the level was won without being played.
        EXPECT_NE(std::find(world.timeline.begin(), world.timeline.end(),
                            "analytics lvl_complite 3 kills 0 coins 0 revives 0 hearts 0"),
                  world.timeline.end());
    }
}

// The win is reported before the level number moves on, so the event carries the level just won.
TEST(AnalyticsCatalogueTest, WinningLevelSevenReportsSevenBeforeTheSavedNumberBecomesEight) {
    Logged log;
    GameWorld& world = *log.world;
    world.Save().SetInt("levelNo", 7);
    world.BootToMainScene();
    world.Game().ContinueGame();
    world.RunUntilLoaded();
    // Clears what booting and loading the level logged, so that the next Take() holds the win
    // alone.
    log.Take();
    world.Game().GameWon();
    const auto lines = log.Take();
    // Read before any further frame runs: GameWon() has reported the win, but the save still says
    // 7.
    EXPECT_EQ(world.Save().GetInt("levelNo", -1), 7) << "not advanced yet";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "lvl_complite");
    EXPECT_EQ(lines[0]["params"]["level"], 7);
    // Compared with a number, so the text "7" would fail here.
    EXPECT_EQ(lines[1]["params"]["Level"], 7);
    world.RunUntil([&] { return world.Game().GetCurrLevel() == 8; }, 200);
    EXPECT_EQ(world.Save().GetInt("levelNo", -1), 8);
}

}  // namespace
