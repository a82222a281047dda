// The talents manager: the offer, a pick as a timeline of saves and events, the boosted values the
// gameplay code asks for, and what happens to a stored list that cannot be read.
#include "boosters/talents/TalentsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "boosters/talents/TalentsScene.h"
#include "platform/content/ContentLibrary.h"

namespace TalentsTest {
namespace {

using Boosters::Talents::TalentData;

class TalentsManagerTest : public TalentsScene {
protected:
    // One talent for each of the five buff kinds, with single-letter keys that make a set of
    // offered keys easy to compare.
    void MakeFive() {
        MakeTalent("A", BuffType::AddToMaxHealth, NumberType::Parcent, 10);
        MakeTalent("B", BuffType::AddToBlockDamage, NumberType::Ordinary, 2);
        MakeTalent("C", BuffType::AddToHealVallue, NumberType::Parcent, 50);
        MakeTalent("D", BuffType::AddToGetMoney, NumberType::Parcent, 25);
        MakeTalent("E", BuffType::AddToReloadSpeedFirearm, NumberType::Parcent, 30);
    }
    // Offers are compared by key, so a failure prints readable names instead of pointers.
    static std::vector<std::string> Keys(const std::vector<Talent*>& offer) {
        std::vector<std::string> keys;
        for (const Talent* talent : offer)
            keys.push_back(talent->Key());
        return keys;
    }
};

TEST_F(TalentsManagerTest, AnOfferHasNoRepeatsUntilTheCatalogueRunsOutThenDrawsFromARefilledPool) {
    MakeFive();
    TalentsManager& talents = Manager();
    // Each seed deals a different order, so the rules are checked over twenty shuffles and not one
    // lucky one. The trace names the seed that failed.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine->random().Seed(seed);
        const std::vector<std::string> three = Keys(talents.GetRandomTalents(3));
        // Fatal on a wrong size here and for the seven below, because the checks index into the
        // result and take its first five elements.
        ASSERT_EQ(three.size(), 3u);
        EXPECT_EQ(std::set<std::string>(three.begin(), three.end()).size(), 3u);

        // Seven from a catalogue of five: the first five use up the pool, which is then refilled
        // for the last two. Those two differ from each other but may repeat any of the first five.
        const std::vector<std::string> seven = Keys(talents.GetRandomTalents(7));
        ASSERT_EQ(seven.size(), 7u);
        EXPECT_EQ(std::set<std::string>(seven.begin(), seven.begin() + 5),
                  (std::set<std::string>{"A", "B", "C", "D", "E"}))
            << "all five once first";
        EXPECT_NE(seven[5], seven[6]) << "the last two come from one refilled pool";
    }
    engine->random().Seed(5);
    const auto first = Keys(talents.GetRandomTalents(3));
    // Reseeding puts the generator back to the same state, so the second offer must match the
    // first in order as well as in content.
    engine->random().Seed(5);
    EXPECT_EQ(Keys(talents.GetRandomTalents(3)), first) << "the offer depends only on the seed";
}

TEST_F(TalentsManagerTest, AnEmptyCatalogueOffersNothingWithAWarning) {
    TalentsManager& talents = Manager();
    // The list now has a size of 1 but still no usable talent, so a check for an empty list alone
    // would not be enough to stop the offer.
    talents.allTalents.emplace_back(nullptr);  // an entry that names no talent
    StorageTest::LogCapture log;
    EXPECT_TRUE(talents.GetRandomTalents(3).empty());
    EXPECT_TRUE(log.Has(Platform::Log::Level::Warning, {"no talent in allTalents"}));
}

TEST_F(TalentsManagerTest, PickingTheSameTalentTwiceRaisesItsLevelAndRaisesBothEventsEachTime) {
    Talent& heart = MakeTalent("Heart", BuffType::AddToMaxHealth, NumberType::Ordinary, 25);
    TalentsManager& talents = Manager();
    std::vector<std::string> timeline;
    // The handler reads the save at the moment of the event, so "stored 1" shows that the list was
    // written before the update was announced. A listener can therefore rely on both the save and
    // the manager being current.
    talents.OnUsedTalentsUpdate.Subscribe([&] {
        const auto record = talents.GetTalentData("Heart");
        const auto stored = StoredText();
        timeline.push_back("update, stored " +
                           std::to_string(stored && stored->find("\"Level\":") != std::string::npos) +
                           " level " + std::to_string(record ? record->Level : 0));
    });
    talents.OnAddedTalent.Subscribe([&](Talent& t) { timeline.push_back("added " + t.Key()); });

    talents.AddTalentToPlayer(heart);
    talents.AddTalentToPlayer(heart);
    // The order within one pick is save, update, added. The second pick repeats both events with
    // level 2 instead of being silent.
    EXPECT_EQ(timeline, (std::vector<std::string>{"update, stored 1 level 1", "added Heart",
                                                  "update, stored 1 level 2", "added Heart"}));
    const auto list = talents.GetNowUsedTalents();
    ASSERT_TRUE(list.has_value());
    // The second pick raised the existing record and did not append another.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].Level, 2);
    // 25 at level 2 contributes 50 on top of the base of 100.
    EXPECT_FLOAT_EQ(talents.GetBoostedTalentValue(100, BuffType::AddToMaxHealth), 150);
}

TEST_F(TalentsManagerTest, ABoostedValueAddsEachRecordsPositiveContributionToTheUnchangedBase) {
    struct Case {
        const char* what;
        const char* stored;  // nullptr: nothing stored
        float base;
        BuffType buffType;
        float expected;
    };
    // Each record's contribution is worked out from the base and added only if positive. For 145:
    // 10 % of 100 at level 2 is 20, plus 25. For 20: two records of 50 % add 5 each to 10, where
    // compounding would give 22.5. For 13: -4 and 0 are left out and 3 is added. For 1.6: 30 % of
    // 1 at level 2 is 0.6.
    const Case cases[] = {
        {"nothing stored", nullptr, 50, BuffType::AddToGetMoney, 50},
        {"an empty list", "[]", 50, BuffType::AddToGetMoney, 50},
        {"JSON null", "null", 50, BuffType::AddToGetMoney, 50},
        {"10 % at level 2 and 25 at level 1 of 100",
         R"([{"Key":"A","BuffValues":[{"BuffType":0,"NumberType":1,"Value":10.0}],"Level":2},)"
         R"({"Key":"B","BuffValues":[{"BuffType":0,"NumberType":0,"Value":25.0}],"Level":1}])",
         100, BuffType::AddToMaxHealth, 145},
        {"each record sees the base, not the running total",
         R"([{"Key":"A","BuffValues":[{"BuffType":3,"NumberType":1,"Value":50.0}],"Level":1},)"
         R"({"Key":"B","BuffValues":[{"BuffType":3,"NumberType":1,"Value":50.0}],"Level":1}])",
         10, BuffType::AddToGetMoney, 20},
        {"negative and zero contributions leave the value alone",
         R"([{"Key":"A","BuffValues":[{"BuffType":1,"NumberType":0,"Value":-4.0}],"Level":3},)"
         R"({"Key":"B","BuffValues":[{"BuffType":1,"NumberType":0,"Value":0.0}],"Level":1},)"
         R"({"Key":"C","BuffValues":[{"BuffType":1,"NumberType":0,"Value":3.0}],"Level":1}])",
         10, BuffType::AddToBlockDamage, 13},
        {"a record of a talent the catalogue no longer has still counts",
         R"([{"Key":"Retired","BuffValues":[{"BuffType":4,"NumberType":1,"Value":30.0}],"Level":2}])", 1,
         BuffType::AddToReloadSpeedFirearm, 1.6f},
        {"records of other kinds count for nothing",
         R"([{"Key":"A","BuffValues":[{"BuffType":0,"NumberType":0,"Value":25.0}],"Level":4}])", 7,
         BuffType::AddToGetMoney, 7},
    };
    // Only "A" is in the catalogue. The other keys in the cases have no talent behind them, since
    // boosts are computed from the stored records alone.
    MakeTalent("A", BuffType::AddToMaxHealth, NumberType::Parcent, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No key at all and a stored "null" are separate cases, so the first one deletes the key
        // left by the case before it.
        if (c.stored != nullptr)
            Store(c.stored);
        else
            save->DeleteKey("UsedTalents");
        DropManager();  // the manager is the only writer of the key while it lives
        // A fresh manager for each case has to read what was just stored and cannot answer from a
        // list held since the last case.
        TalentsManager& talents = Manager();
        EXPECT_FLOAT_EQ(talents.GetBoostedTalentValue(c.base, c.buffType), c.expected);
    }
}

TEST_F(TalentsManagerTest, NothingStoredMeansNoListNoTalentAndNoRecord) {
    TalentsManager& talents = Manager();
    // No list is an empty optional, which differs from a list with no records. Callers have to
    // check it before reading the size.
    EXPECT_FALSE(talents.GetNowUsedTalents().has_value());
    EXPECT_FALSE(talents.IsHasTalent(BuffType::AddToMaxHealth));
    EXPECT_FALSE(talents.GetTalentData("Heart").has_value());
    EXPECT_EQ(talents.GetTalent("Heart"), nullptr);
}

TEST_F(TalentsManagerTest, OwnershipOfABuffKindIsAnyEntryOfThatKindInAnyRecord) {
    // Kind 1 appears only as the second entry of the second record, so a search that stopped at
    // the first entry or the first record would miss it.
    Store(R"([{"Key":"A","BuffValues":[{"BuffType":3,"Value":1.0}],"Level":1},)"
          R"({"Key":"B","BuffValues":[{"BuffType":4,"Value":-1.0},{"BuffType":1,"Value":2.0}],"Level":1}])");
    TalentsManager& talents = Manager();
    const std::pair<BuffType, bool> cases[] = {
        {BuffType::AddToMaxHealth, false},         {BuffType::AddToBlockDamage, true},
        {BuffType::AddToHealVallue, false},        {BuffType::AddToGetMoney, true},
        {BuffType::AddToReloadSpeedFirearm, true},  // even with a negative value
    };
    for (const auto& [kind, owned] : cases)
        EXPECT_EQ(talents.IsHasTalent(kind), owned) << static_cast<int>(kind);
}

TEST_F(TalentsManagerTest, AListThatCannotBeReadCountsAsNoneAndIsKeptAsideBeforeAPickWritesTheKey) {
    struct Case {
        const char* what;
        const char* stored;
    };
    const Case cases[] = {
        {"not JSON", R"([{"Key":"Heart","Level":)"},
        {"a member of the wrong kind", R"([{"Key":"Heart","Level":"two"}])"},
        {"not a list", R"({"Key":"Heart"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the copy set aside by the case before, which could otherwise satisfy the
        // check for this one.
        save->DeleteAll();
        GameDataManager::ResetRunData();
        Store(c.stored);
        DropManager();
        // Empties the fixture's catalogue, so that "Armor" is not added again beside the one from
        // the previous case.
        talents.clear();
        Talent& armor = MakeTalent("Armor", BuffType::AddToBlockDamage, NumberType::Ordinary, 2);
        TalentsManager& fresh = Manager();
        StorageTest::LogCapture log;
        EXPECT_FALSE(fresh.GetNowUsedTalents().has_value());
        // An unreadable list counts as no talents, so the base value comes back unchanged instead
        // of the call failing.
        EXPECT_FLOAT_EQ(fresh.GetBoostedTalentValue(10, BuffType::AddToBlockDamage), 10);
        // The pick writes a new list over the key, which would destroy the unreadable text. It
        // must first be copied unchanged to "UsedTalents.unreadable".
        fresh.AddTalentToPlayer(armor);
        EXPECT_EQ(StoredText("UsedTalents.unreadable"), std::string(c.stored));
        const auto list = fresh.GetNowUsedTalents();
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0].Key, "Armor");
        // The base of 10 plus the 2 from the new pick. Nothing from the unreadable text is
        // counted.
        EXPECT_FLOAT_EQ(fresh.GetBoostedTalentValue(10, BuffType::AddToBlockDamage), 12);
        // Counts errors as well as warnings. The list is asked for several times in this block, so
        // a warning on each read would push the count above one.
        const auto warnings = std::count_if(log.lines.begin(), log.lines.end(), [](const auto& line) {
            return line.first >= Platform::Log::Level::Warning &&
                   line.second.find("UsedTalents") != std::string::npos;
        });
        EXPECT_EQ(warnings, 1) << "one warning, naming the key";
    }
}

TEST_F(TalentsManagerTest, RemovingAndClearingSaveTheListAndAnnounceIt) {
    Talent& armor = MakeTalent("Armor", BuffType::AddToBlockDamage, NumberType::Ordinary, 2);
    Talent& greed = MakeTalent("Greed", BuffType::AddToGetMoney, NumberType::Parcent, 25);
    TalentsManager& talents = Manager();
    int updates = 0;
    int added = 0;
    talents.OnUsedTalentsUpdate.Subscribe([&] { ++updates; });
    talents.OnAddedTalent.Subscribe([&](Talent&) { ++added; });

    // Clearing without a list still saves and announces, and it writes "null", not "[]". Only
    // clearing a list that exists leaves an empty one behind.
    talents.ClearTalentsToPlayer();
    EXPECT_EQ(StoredText(), "null") << "no list stays no list";
    EXPECT_FALSE(talents.GetNowUsedTalents().has_value());

    talents.AddTalentToPlayer(armor);
    talents.AddTalentToPlayer(greed);
    talents.RemoveTalentToPlayer(armor);
    ASSERT_TRUE(talents.GetNowUsedTalents().has_value());
    EXPECT_EQ(talents.GetNowUsedTalents()->size(), 1u);
    EXPECT_FALSE(talents.IsHasTalent(BuffType::AddToBlockDamage));
    // 25 % of 4 is 1, so the remaining talent gives 5. After the clear below the value is back to
    // 4.
    EXPECT_FLOAT_EQ(talents.GetBoostedTalentValue(4, BuffType::AddToGetMoney), 5);

    talents.ClearTalentsToPlayer();
    EXPECT_EQ(StoredText(), "[]");
    EXPECT_FLOAT_EQ(talents.GetBoostedTalentValue(4, BuffType::AddToGetMoney), 4);
    // Two clears, two picks and one removal. Only the two picks raise the added event.
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(added, 2);
}

TEST_F(TalentsManagerTest, ASecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
    TalentsManager& first = Manager();
    Platform::GameObject& second = engine->CreateObject("TalentsManager2");
    second.AddComponent<TalentsManager>();
    // The second manager is gone only after a frame has passed, so the lookup by name has to wait
    // for it.
    engine->RunFrames(1);
    EXPECT_EQ(TalentsManager::Instance(), &first);
    EXPECT_EQ(engine->Find("TalentsManager2"), nullptr);
}

// What the first scene gives the manager: talents a player can tell apart, one buff entry each, every
// buff kind offered, and values that matter without breaking the game.
TEST_F(TalentsManagerTest, TheShippedCatalogueCoversEveryBuffKindWithDistinctTalents) {
    std::string error;
    // Reads the game's own scene and not a layout built here, so editing the catalogue there can
    // fail this test.
    const auto scene = engine->Content().ReadJson("scenes/Init.json", error);
    ASSERT_TRUE(scene) << error;
    const nlohmann::json* catalogue = nullptr;
    for (const auto& object : (*scene)["objects"])
        if (object.contains("components"))
            for (const auto& component : object["components"])
                if (component.value("type", "") == "TalentsManager")
                    catalogue = &component["fields"]["allTalents"];
    ASSERT_NE(catalogue, nullptr);
    std::set<std::string> keys, names, icons;
    std::set<BuffType> kinds;
    for (const auto& entry : *catalogue) {
        const std::string name = entry["asset"];
        SCOPED_TRACE(name);
        const Talent* talent = engine->Content().GetAsset<Talent>(name);
        ASSERT_NE(talent, nullptr);
        keys.insert(talent->Key());
        names.insert(talent->NameTalent());
        icons.insert(talent->Icon());
        EXPECT_FALSE(talent->ShortDescription().empty());
        // Exactly one entry per talent, checked fatally because the next line reads the first one.
        ASSERT_EQ(talent->BuffValues().size(), 1u);
        const auto& buff = talent->BuffValues()[0];
        kinds.insert(buff.BuffType());
        EXPECT_GT(buff.Value(), 0.0f);
        // The upper limit depends on the number kind: 50 for a percentage and 25 for a flat
        // amount. These are per level, so repeated picks can go beyond them.
        EXPECT_LE(buff.Value(), buff.NumberType() == NumberType::Parcent ? 50.0f : 25.0f);
    }
    EXPECT_GE(catalogue->size(), 6u);
    // A set drops duplicates, so equal sizes mean that no two talents share a key. The same goes
    // for names and icons below.
    EXPECT_EQ(keys.size(), catalogue->size());
    EXPECT_EQ(names.size(), catalogue->size());
    EXPECT_EQ(icons.size(), catalogue->size());
    // There are five buff kinds. With at least six talents of one entry each, at least one kind is
    // offered by more than one talent.
    EXPECT_EQ(kinds.size(), 5u);
}

}  // namespace
}  // namespace TalentsTest
