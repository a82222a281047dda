// The save keys and records as they are stored: exact texts, upserts, defaults, fresh copies, and what
// happens to stored values that cannot be read.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "boosters/talents/TalentData.h"
#include "game_data/ArmamendData.h"
#include "game_data/GameDataManager.h"
#include "game_data/JsonValue.h"
#include "game_data/LevelsDataController.h"
#include "game_data/PlayerData.h"
#include "support/GameWorld.h"

namespace {

using GameTest::GameWorld;
using GameTest::WorldOptions;
using Platform::SaveStore;

// A fixed time point, 24 * 365 * 54 = 473,040 hours after the clock's epoch, so the value written
// and the value read can be compared for equality, which a time taken from the running clock would
// not give as a stable expectation.
const SaveStore::TimePoint bonusTime = SaveStore::TimePoint(std::chrono::hours(24 * 365 * 54));
// The exact text stored once the default grenade has been created. It is compared as a string, so
// member order and the absence of spaces count as much as the numbers.
constexpr const char* defaultGrenadeList = R"([{"Key":"Greanade1","Count":3,"UpgradeLevel":1}])";

// Nothing is seeded here: asking for the current grenade is what creates the default record and
// stores both keys. A getter that only returned the default would pass the first two checks and
// fail the last two.
TEST(GameDataManagerTest, AFreshInstallStoresTheDefaultGrenadeAsCurrentAndInTheList) {
    GameWorld world;
    Weapons::GrenadeData& grenade = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    EXPECT_EQ(grenade.Key, "Greanade1");
    EXPECT_EQ(grenade.Count, 3);
    // The quotes belong to the stored text: the key is kept as a JSON string, not as bare
    // characters.
    EXPECT_EQ(world.StoredText("PlayerUsedGrenadeSaveKey"), R"("Greanade1")");
    EXPECT_EQ(world.StoredText("GrenadeSaveKey"), defaultGrenadeList);
}

// The test holds on to the reference and never calls a save, so each change has to reach the store
// through the grenade itself. Smoke stands first in the list so that an update which wrote to the
// first entry, instead of the one with the matching key, would show.
TEST(GameDataManagerTest, EveryChangeOfTheCurrentGrenadeIsStoredAtOnce) {
    GameWorld world;
    world.Save().SetString("GrenadeSaveKey", R"([{"Key":"Smoke","Count":1,"UpgradeLevel":1},)"
                                             R"({"Key":"Greanade1","Count":5,"UpgradeLevel":2}])");
    // Both keys are seeded before the current grenade is first asked for; otherwise the lookup
    // would find no record and fall back to a default with a count of 3.
    world.Save().SetString("PlayerUsedGrenadeSaveKey", R"("Greanade1")");
    Weapons::GrenadeData& grenade = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    ASSERT_EQ(grenade.Count, 5);
    grenade.AddGrenade(2);
    EXPECT_EQ(world.StoredText("GrenadeSaveKey"), R"([{"Key":"Smoke","Count":1,"UpgradeLevel":1},)"
                                                  R"({"Key":"Greanade1","Count":7,"UpgradeLevel":2}])");
    // Taking 10 from 7 would give -3, but the stock stops at 0. A negative count must not be
    // stored, since the store refuses to read a list that holds one.
    grenade.RemoveGrenade(10);
    EXPECT_EQ(grenade.Count, 0);
    EXPECT_EQ(world.StoredText("GrenadeSaveKey"), R"([{"Key":"Smoke","Count":1,"UpgradeLevel":1},)"
                                                  R"({"Key":"Greanade1","Count":0,"UpgradeLevel":2}])");
}

// The grenade stands alone, without a world or a store, so only its two events are observed. From
// 3, adding -5 stops at 0 and raises just the update; adding 2 then raises the update with the new
// stock, followed by the added event with the amount. A negative amount is how removal is
// exercised here.
TEST(GameDataManagerTest, AddingGrenadesTellsHowManyWereAddedButRemovingDoesNot) {
    Weapons::GrenadeData grenade("Greanade1", 3, 1);
    std::vector<std::string> heard;
    grenade.OnUpdateGrenateData.Subscribe(
        [&](Weapons::GrenadeData& g) { heard.push_back("update " + std::to_string(g.Count)); });
    // Both handlers append to the same list, so the final comparison checks the order of the two
    // events as well as their values.
    grenade.OnAddedGrenades.Subscribe([&](int n) { heard.push_back("added " + std::to_string(n)); });
    grenade.AddGrenade(-5);
    grenade.AddGrenade(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"update 0", "update 2", "added 2"}));
}

// Each of the three lists gets the same treatment: a name written again replaces its entry where
// it stands, and a new name goes to the end. For levels, the second write of Level 4 changes false
// to true and leaves it ahead of Level 5.
TEST(GameDataManagerTest, UpsertsKeepOneEntryPerNameInInsertionOrder) {
    GameWorld world;
    LevelsDataController& levels = GameDataManager::GetLevelsDataController();
    levels.UpdateLevelsData({"Level 4", false});
    levels.UpdateLevelsData({"Level 5", true});
    levels.UpdateLevelsData({"Level 4", true});
    EXPECT_EQ(
        world.StoredText("LevelsData"),
        R"([{"LevelName":"Level 4","IsTakedTalent":true},{"LevelName":"Level 5","IsTakedTalent":true}])");

    // The initializers give key, level and upgrade level in that order. The last write turns
    // Pistol from 1 and 0 into 3 and 2 without moving it behind Rifle.
    GameDataManager::SaveFirearm({"Pistol", 1, 0});
    GameDataManager::SaveFirearm({"Rifle", 2, 1});
    GameDataManager::SaveFirearm({"Pistol", 3, 2});
    EXPECT_EQ(world.StoredText("FirearmsData"),
              R"([{"Key":"Pistol","Level":3,"UpgradeLevel":2},{"Key":"Rifle","Level":2,"UpgradeLevel":1}])");

    // The current grenade is never asked for in this test, so the default kind is not added and
    // the stored list holds Smoke alone.
    ArmamendData::UpdateGrenadesData({"Smoke", 2, 1});
    ArmamendData::UpdateGrenadesData({"Smoke", 4, 1});
    EXPECT_EQ(world.StoredText("GrenadeSaveKey"), R"([{"Key":"Smoke","Count":4,"UpgradeLevel":1}])");
}

TEST(GameDataManagerTest, ReadsMatchMemberNamesIgnoringCaseAndHandOutFreshCopies) {
    GameWorld world;
    // The first record spells its member names in other cases, and the second leaves out the
    // talent flag, so one seed covers both the matching of names and the default.
    world.Save().SetString("LevelsData",
                           R"([{"levelname":"Level 2","ISTAKEDTALENT":true},{"LevelName":"Level 3"}])");
    LevelsDataController& levels = GameDataManager::GetLevelsDataController();
    auto level = levels.GetLevelData("Level 2");
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(level->IsTakedTalent);
    // The result is a copy. To change a level for good, the caller has to pass the changed record
    // to UpdateLevelsData; the next read shows that this assignment went nowhere.
    level->IsTakedTalent = false;
    EXPECT_TRUE(levels.GetLevelData("Level 2")->IsTakedTalent) << "changing a copy changes nothing stored";
    EXPECT_FALSE(levels.GetLevelData("level 2").has_value()) << "names are compared exactly";
    EXPECT_FALSE(levels.GetLevelData("Level 3")->IsTakedTalent) << "a missing member keeps its default";
}

TEST(GameDataManagerTest, ScalarSettingsHaveTheirDefaultsAndStoredForms) {
    WorldOptions options;
    options.withGamePlayManager = false;
    GameWorld world(options);
    world.Boot();

    // An absent key reads as false. Once set, the flag is stored as the JSON text true, unlike the
    // vibration setting below, which is a native bool.
    EXPECT_FALSE(GameDataManager::GetIsPlayerRatedIt());
    GameDataManager::SetPlayerRatedIt(true);
    EXPECT_EQ(world.StoredText("PlayerRateItData"), "true");
    EXPECT_TRUE(GameDataManager::GetIsPlayerRatedIt());

    EXPECT_TRUE(GameDataManager::GetNowStatePhoneVibration());
    // Reading the default must not write it: the key stays absent until the player changes the
    // setting.
    EXPECT_FALSE(world.Save().HasKey("PhoneVibrationStateData"));
    // Dropping what has been recorded so far leaves only what the switch itself causes, so the
    // whole timeline can be compared.
    world.timeline.clear();
    GameDataManager::SwitchPhoneVibrationState();
    // The default is true, so the first switch stores false, and the analytics entry carries the
    // new state, not the one before.
    EXPECT_EQ(world.Save().Get("PhoneVibrationStateData"), SaveStore::Value(false));
    EXPECT_EQ(world.timeline, (std::vector<std::string>{"analytics change_vibro_settings false"}));
}

// The stored text is checked letter by letter, then read back. The value 0.1f is the telling one:
// widened to a double it is about 0.10000000149, yet the text must say 0.1, so the number has to
// be written in the short form that suits a float.
TEST(GameDataManagerTest, OwnedTalentRecordsKeepEveryMemberInOrder) {
    GameWorld world;
    const std::vector<Boosters::Talents::TalentData> talents{{"Heart",
                                                              "Big Heart",
                                                              {{0, 1, 12.5f, 0}, {2, 0, 0.1f, 1}},
                                                              "More health",
                                                              "Raises maximum health",
                                                              2}};
    GameDataManager::SaveData("UsedTalents", talents);
    EXPECT_EQ(
        world.StoredText("UsedTalents"),
        R"([{"Key":"Heart","NameTalant":"Big Heart","BuffValues":[{"BuffType":0,"NumberType":1,"Value":12.5,)"
        R"("TypeGetResultValue":0},{"BuffType":2,"NumberType":0,"Value":0.1,"TypeGetResultValue":1}],)"
        R"("ShortDescription":"More health","FullDescription":"Raises maximum health","Level":2}])");
    const auto read = GameDataManager::LoadData<std::vector<Boosters::Talents::TalentData>>("UsedTalents");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1u);
    // Comparing the written JSON of both records covers every member that is stored, including the
    // nested buff values, without comparing them one at a time.
    EXPECT_EQ(Platform::Json::Write((*read)[0].ToJson()), Platform::Json::Write(talents[0].ToJson()));
}

// The stored key reads well but names a grenade that is not in the list. The game then switches to
// the default kind and stores that key. With only Smoke in the list, a default entry with count 3
// is appended; with the default kind already there at 7, its entry is used as it is.
TEST(GameDataManagerTest, ACurrentGrenadeKeyWithoutARecordFallsBackToTheDefaultKind) {
    struct Case {
        const char* list;
        int count;
        const char* storedAfter;
    };
    const Case cases[] = {
        {R"([{"Key":"Smoke","Count":2,"UpgradeLevel":1}])", 3,
         R"([{"Key":"Smoke","Count":2,"UpgradeLevel":1},{"Key":"Greanade1","Count":3,"UpgradeLevel":1}])"},
        // The default kind's stock is still in the list: it is kept, not reset to 3.
        {R"([{"Key":"Greanade1","Count":7,"UpgradeLevel":2}])", 7,
         R"([{"Key":"Greanade1","Count":7,"UpgradeLevel":2}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        GameWorld world;
        // This is valid JSON text, so the case tests a missing record and not an unreadable key.
        world.Save().SetString("PlayerUsedGrenadeSaveKey", R"("Missing")");
        world.Save().SetString("GrenadeSaveKey", c.list);
        Weapons::GrenadeData& grenade = GameDataManager::GetPlayerData().NowUsedGrenadeData();
        EXPECT_EQ(grenade.Key, "Greanade1");
        EXPECT_EQ(grenade.Count, c.count);
        EXPECT_EQ(world.StoredText("PlayerUsedGrenadeSaveKey"), R"("Greanade1")");
        EXPECT_EQ(world.StoredText("GrenadeSaveKey"), c.storedAfter);
    }
}

// One run per kind of damage: JSON cut short, an object where a list belongs, text where a number
// belongs, text that is not JSON, and a native value of the wrong type. Each run seeds the key,
// reads twice, writes once, then checks the new value, the copy set aside and the number of
// warnings.
TEST(GameDataManagerTest, AnUnreadableStoredValueIsTreatedAsAbsentAndKeptAsideBeforeItIsReplaced) {
    struct Case {
        const char* key;
        // A store value and not a string, because some cases need a native bool in the key and the
        // copy must keep that type.
        SaveStore::Value stored;
        std::function<void()> read;   // expects the default an absent key gives
        std::function<void()> write;  // replaces the key
        std::function<void(GameWorld&)> check;
    };
    const Case cases[] = {
        {"LevelsData", std::string(R"([{"LevelName":"Level 2",)"),
         [] { EXPECT_FALSE(GameDataManager::GetLevelsDataController().GetLevelsData().has_value()); },
         [] {
             // The damaged list counts as absent, so the update starts a new list that holds Level
             // 1 alone; nothing of the broken Level 2 entry is carried over.
             GameDataManager::GetLevelsDataController().UpdateLevelsData({"Level 1", true});
         },
         [](GameWorld& w) {
             EXPECT_EQ(w.StoredText("LevelsData"), R"([{"LevelName":"Level 1","IsTakedTalent":true}])");
         }},
        {"GrenadeSaveKey", std::string(R"({"Key":"Greanade1","Count":9})"),
         [] { EXPECT_FALSE(ArmamendData::GetGrenadesData().has_value()); },
         [] { EXPECT_EQ(GameDataManager::GetPlayerData().NowUsedGrenadeData().Count, 3); },
         [](GameWorld& w) { EXPECT_EQ(w.StoredText("GrenadeSaveKey"), defaultGrenadeList); }},
        {"FirearmsData", std::string(R"([{"Key":"Pistol","Level":"two"}])"),
         [] { EXPECT_FALSE(GameDataManager::GetFirearmsData().has_value()); },
         [] {
             // The text "two" in the level makes the whole firearm list unreadable, so this save
             // also starts from an empty list.
             GameDataManager::SaveFirearm({"Pistol", 1, 0});
         },
         [](GameWorld& w) {
             EXPECT_EQ(w.StoredText("FirearmsData"), R"([{"Key":"Pistol","Level":1,"UpgradeLevel":0}])");
         }},
        {"PlayerRateItData", std::string("yes"), [] { EXPECT_FALSE(GameDataManager::GetIsPlayerRatedIt()); },
         [] { GameDataManager::SetPlayerRatedIt(true); },
         [](GameWorld& w) { EXPECT_EQ(w.StoredText("PlayerRateItData"), "true"); }},
        {"PlayerRateItData", true,  // a native value where JSON text belongs
         [] { EXPECT_FALSE(GameDataManager::GetIsPlayerRatedIt()); },
         [] { GameDataManager::SetPlayerRatedIt(false); },
         [](GameWorld& w) { EXPECT_EQ(w.StoredText("PlayerRateItData"), "false"); }},
        {"PhoneVibrationStateData", std::string("off"),
         [] { EXPECT_TRUE(GameDataManager::GetNowStatePhoneVibration()); },
         [] { GameDataManager::ChangePhoneVibrationState(false); },
         [](GameWorld& w) { EXPECT_EQ(w.Save().Get("PhoneVibrationStateData"), SaveStore::Value(false)); }},
        {"LastRewardedTime", std::string("yesterday"),
         [] { EXPECT_FALSE(GameDataManager::GetDateTime("LastRewardedTime").has_value()); },
         [] { GameDataManager::SetDateTime("LastRewardedTime", bonusTime); },
         [](GameWorld& w) { EXPECT_EQ(w.Save().Get("LastRewardedTime"), SaveStore::Value(bonusTime)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameWorld world;
        // The general setter is used because the damaged value may be native; SetString could not
        // place a bool.
        world.Save().Set(c.key, c.stored);
        StorageTest::LogCapture log;
        c.read();
        c.read();  // a second read must not warn again
        c.write();
        c.check(world);
        // Checked after the write, when the key already holds its new value: this copy is then the
        // one place where the old value survives, with its type unchanged.
        EXPECT_EQ(world.Save().Get(std::string(c.key) + ".unreadable"), c.stored);
        // Two reads and a write all meet the same damage, yet only one copy may result. A second
        // copy would mean that the value was set aside again.
        EXPECT_FALSE(world.Save().HasKey(std::string(c.key) + ".unreadable.2"));
        int warnings = 0;
        // Only lines with the key in quotes count, so other log output does not disturb the total.
        // It must be exactly one: none would hide the loss, and two would mean that the repeated
        // read warned again.
        for (const auto& [level, line] : log.lines)
            warnings += line.find(std::string("'") + c.key + "'") != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, 1);
    }
}

// The second damage must neither overwrite the first copy nor be dropped; it goes under the next
// free name, with ".2" added.
TEST(GameDataManagerTest, ASecondDamagedValueIsKeptBesideTheFirst) {
    GameWorld world;
    world.Save().SetString("LevelsData", "first damage");
    EXPECT_FALSE(GameDataManager::GetLevelsDataController().GetLevelsData().has_value());
    GameDataManager::GetLevelsDataController().UpdateLevelsData({"Level 1", true});
    world.Save().SetString("LevelsData", "second damage");
    // No separate read comes between the damage and this update, so the update alone has to set
    // the damaged text aside before it replaces the key.
    GameDataManager::GetLevelsDataController().UpdateLevelsData({"Level 2", false});
    EXPECT_EQ(world.StoredText("LevelsData.unreadable"), "first damage");
    EXPECT_EQ(world.StoredText("LevelsData.unreadable.2"), "second damage");
    EXPECT_EQ(world.StoredText("LevelsData"), R"([{"LevelName":"Level 2","IsTakedTalent":false}])");
}

}  // namespace

namespace {

// Counts the log lines that name `key` in quotes, as every save-key warning does.
int LinesNaming(const StorageTest::LogCapture& log, const std::string& key) {
    // The closing quote matters: a search for 'levelNo' does not match a line that names only
    // 'levelNo.unreadable'. A line counts once however often it names the key.
    int lines = 0;
    for (const auto& [level, line] : log.lines)
        lines += line.find("'" + key + "'") != std::string::npos ? 1 : 0;
    return lines;
}

// The cases sit on both sides of each limit: levelNo reads from 1 to 1,000,000, coinsAvailable
// from 0 to the largest int, and indexDirectionlights from 0 to 1,000. A value outside its range,
// or of another type, gives the caller's default.
TEST(GameDataManagerTest, AStoredWholeNumberOutsideWhatTheGameCanReachIsKeptAsideAndReadAsTheDefault) {
    struct Case {
        const char* key;
        SaveStore::Value stored;
        int defaultValue;
        int read;  // what the game reads
        bool keptAside;
    };
    // The smallest int is written as -2'147'483'647 - 1 because the literal 2'147'483'648 does not
    // fit an int, so its negation would have a wider type.
    const Case cases[] = {
        {"levelNo", 1, 1, 1, false},
        {"levelNo", 1'000'000, 1, 1'000'000, false},
        {"levelNo", 1'000'001, 1, 1, true},
        {"levelNo", 2'147'483'647, 1, 1, true},
        {"levelNo", 0, 1, 1, true},
        {"levelNo", -2'147'483'647 - 1, 1, 1, true},
        {"levelNo", std::string("12"), 1, 1, true},
        {"coinsAvailable", 0, 0, 0, false},
        {"coinsAvailable", 2'147'483'647, 0, 2'147'483'647, false},
        {"coinsAvailable", -1, 0, 0, true},
        {"coinsAvailable", true, 0, 0, true},
        {"indexDirectionlights", 1'000, 0, 1'000, false},
        {"indexDirectionlights", 1'001, 0, 0, true},
        {"indexDirectionlights", -1, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Several cases share a key, so the trace adds the type of the stored value and, for an
        // int, the number, to tell which one failed.
        SCOPED_TRACE(
            std::string(c.key) + " holding a " +
            std::string(SaveStore::TypeName(SaveStore::TypeOf(c.stored))) +
            (std::holds_alternative<int>(c.stored) ? " " + std::to_string(std::get<int>(c.stored)) : ""));
        GameWorld world;
        world.Save().Set(c.key, c.stored);
        StorageTest::LogCapture log;
        EXPECT_EQ(GameDataManager::GetInt(c.key, c.defaultValue), c.read);
        // The same read again: the answer must not change, and the warning count below would show
        // a second warning.
        EXPECT_EQ(GameDataManager::GetInt(c.key, c.defaultValue), c.read);
        // Replacing the key must work in every case and must not cost the copy that is checked
        // next.
        GameDataManager::SetInt(c.key, c.defaultValue);
        EXPECT_EQ(world.Save().Get(c.key), SaveStore::Value(c.defaultValue));
        const std::string aside = std::string(c.key) + ".unreadable";
        if (c.keptAside) {
            EXPECT_EQ(world.Save().Get(aside), c.stored);
        } else {
            // A value within its range is overwritten like any other; a copy is made only of
            // values that could not be read.
            EXPECT_FALSE(world.Save().HasKey(aside));
        }
        EXPECT_EQ(LinesNaming(log, c.key), c.keptAside ? 1 : 0);
    }
}

// One number out of range makes the whole list read as absent, even when other entries are sound:
// the Rifle entry goes with a Pistol at level 0. Accepted here are firearm levels from 1 to
// 1,000,000, grenade counts from 0 to 1,000,000, and upgrade levels up to 10,000.
TEST(GameDataManagerTest, AStoredRecordWithANumberOutsideWhatTheGameCanReachIsKeptAsideWhole) {
    struct Case {
        const char* key;
        const char* stored;
        bool keptAside;
    };
    const Case cases[] = {
        {"FirearmsData", R"([{"Key":"Pistol","Level":1,"UpgradeLevel":0}])", false},
        {"FirearmsData", R"([{"Key":"Pistol","Level":1000000,"UpgradeLevel":10000}])", false},
        {"FirearmsData", R"([{"Key":"Pistol","Level":2,"UpgradeLevel":10001}])", true},
        {"FirearmsData", R"([{"Key":"Pistol","Level":2,"UpgradeLevel":2147483647}])", true},
        {"FirearmsData", R"([{"Key":"Pistol","Level":2,"UpgradeLevel":2147483648}])", true},
        {"FirearmsData", R"([{"Key":"Pistol","Level":2,"UpgradeLevel":-1}])", true},
        {"FirearmsData",
         R"([{"Key":"Rifle","Level":1,"UpgradeLevel":1},{"Key":"Pistol","Level":0,"UpgradeLevel":1}])", true},
        {"FirearmsData", R"([{"Key":"Pistol","Level":1000001,"UpgradeLevel":0}])", true},
        {"FirearmsData", R"([{"Key":"Pistol","Level":2,"UpgradeLevel":"4"}])", true},
        {"GrenadeSaveKey", R"([{"Key":"Greanade1","Count":0,"UpgradeLevel":1}])", false},
        {"GrenadeSaveKey", R"([{"Key":"Greanade1","Count":1000000,"UpgradeLevel":10000}])", false},
        {"GrenadeSaveKey", R"([{"Key":"Greanade1","Count":1000001,"UpgradeLevel":1}])", true},
        {"GrenadeSaveKey", R"([{"Key":"Smoke","Count":2,"UpgradeLevel":1},{"Key":"Greanade1","Count":-1}])",
         true},
        {"GrenadeSaveKey", R"([{"Key":"Greanade1","Count":3,"UpgradeLevel":-1}])", true},
        {"GrenadeSaveKey", R"([{"Key":"Greanade1","Count":-2147483648,"UpgradeLevel":1}])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameWorld world;
        world.Save().SetString(c.key, c.stored);
        StorageTest::LogCapture log;
        // Picks the reader and the writer that belong to the key; the rest of the loop is shared
        // by firearms and grenades.
        const bool isFirearms = std::string(c.key) == "FirearmsData";
        // Turns the typed list back into JSON text, so that one comparison serves both record
        // types. An empty optional means that the list was not read.
        const auto readBack = [&]() -> std::optional<std::string> {
            if (isFirearms) {
                const auto firearms = GameDataManager::GetFirearmsData();
                return firearms ? std::optional(Platform::Json::Write(
                                      GameDataJson::JsonValue<std::vector<Weapons::FirearmData>>::Write(
                                          *firearms)))
                                : std::nullopt;
            }
            const auto grenades = ArmamendData::GetGrenadesData();
            return grenades
                       ? std::optional(Platform::Json::Write(
                             GameDataJson::JsonValue<std::vector<Weapons::GrenadeData>>::Write(*grenades)))
                       : std::nullopt;
        };
        // A list that is accepted has to come back as the very same text, which shows that its
        // limit values were neither clamped nor rounded. One that is refused has to give nothing,
        // not a partial list.
        EXPECT_EQ(readBack(), c.keptAside ? std::nullopt : std::optional<std::string>(c.stored));
        (void)readBack();
        if (isFirearms)
            GameDataManager::SaveFirearm({"Pistol", 1, 1});
        else
            ArmamendData::UpdateGrenadesData({"Greanade1", 3, 1});
        const std::string aside = std::string(c.key) + ".unreadable";
        if (c.keptAside) {
            // The copy is the complete original text, sound entries included, so nothing of the
            // list is lost when the save above replaces it.
            EXPECT_EQ(world.StoredText(aside), c.stored);
        } else {
            EXPECT_FALSE(world.Save().HasKey(aside));
        }
        EXPECT_EQ(LinesNaming(log, c.key), c.keptAside ? 1 : 0);
    }
}

TEST(GameDataManagerTest, AFirearmRecordThatLeavesOutItsLevelReadsAsLevelOneAndWritesBackReadably) {
    // A member left out keeps its default, and the game writes that default back: it must be a value
    // the store reads again (a firearm starts at level 1, the least the store reads).
    const char* stored[] = {R"([{"Key":"Pistol"}])", R"([{"Key":"Pistol","Level":null,"UpgradeLevel":0}])"};
    // The second text gives the level as null, which has to count the same as leaving it out.
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        GameWorld world;
        world.Save().SetString("FirearmsData", text);
        const auto firearms = GameDataManager::GetFirearmsData();
        ASSERT_TRUE(firearms.has_value());
        ASSERT_EQ(firearms->size(), 1u);
        EXPECT_EQ((*firearms)[0].Level, 1);
        // Writes the defaults out in full, so both inputs end as the same stored text. A default
        // level of 0 would be refused on the next read and cost the player the whole list.
        GameDataManager::SaveFirearm((*firearms)[0]);
        EXPECT_EQ(world.StoredText("FirearmsData"), R"([{"Key":"Pistol","Level":1,"UpgradeLevel":0}])");
        const auto again = GameDataManager::GetFirearmsData();
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ((*again)[0].Level, 1);
        // A missing or null member is not damage, so no copy may be set aside, neither at the
        // first read nor after the write.
        EXPECT_FALSE(world.Save().HasKey("FirearmsData.unreadable"));
    }
}

// 1e39 is a sound JSON number and fits a double, but the largest float is about 3.4028e38. The
// check therefore has to be made against the float range, not just on whether the text parses.
TEST(GameDataManagerTest, ATalentValuePastTheFloatRangeMakesTheListUnreadableRatherThanInfinite) {
    // Read as a float it would be infinity, which the game would write back as null: a value lost.
    const std::string stored =
        R"([{"Key":"Heart","NameTalant":"Big Heart","BuffValues":[{"BuffType":0,"NumberType":1,)"
        R"("Value":1e39,"TypeGetResultValue":0}],"ShortDescription":"","FullDescription":"","Level":1}])";
    GameWorld world;
    world.Save().SetString("UsedTalents", stored);
    EXPECT_FALSE(GameDataManager::LoadData<std::vector<Boosters::Talents::TalentData>>("UsedTalents"));
    EXPECT_EQ(world.StoredText("UsedTalents.unreadable"), stored);

    // 3.4e38 lies just under the limit, so refusal starts beyond the float range and not at large
    // values in general. The record also leaves out most members, which does not make it
    // unreadable.
    world.Save().SetString("UsedTalents", R"([{"Key":"Heart","BuffValues":[{"Value":3.4e38}]}])");
    EXPECT_TRUE(GameDataManager::LoadData<std::vector<Boosters::Talents::TalentData>>("UsedTalents"))
        << "the largest float still reads";
}

// The limit of 1,000,000 is the largest count that the store accepts in the range test above, so a
// full stock can always be read again. Here 999,999 + 2,147,483,647 is past the largest int, so a
// plain int addition would overflow before any clamp could act.
TEST(GameDataManagerTest, AGrenadeStockSaturatesAtTheLargestStockTheStoreReadsBack) {
    Weapons::GrenadeData grenade("Greanade1", 999'999, 1);
    grenade.AddGrenade(2'147'483'647);
    EXPECT_EQ(grenade.Count, 1'000'000);
    // The smallest int cannot be negated within an int, which makes it the hardest amount to
    // remove. From 1,000,000 the sum is -2,146,483,648, and the stock stops at 0.
    grenade.AddGrenade(-2'147'483'647 - 1);
    EXPECT_EQ(grenade.Count, 0);
}

}  // namespace
