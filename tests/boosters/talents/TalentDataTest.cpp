// The talent model: a record's buff arithmetic, the record made from an asset, the stored form of the
// owned list, and the levels an asset reports.
#include "boosters/talents/TalentData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boosters/talents/TalentBuffValue.h"
#include "boosters/talents/TalentBuffValueData.h"
#include "boosters/talents/TalentsScene.h"
#include "boosters/talents/TypeGetResultValue.h"
#include "platform/core/Random.h"

namespace TalentsTest {
namespace {

using Boosters::Talents::TalentBuffValue;
using Boosters::Talents::TalentBuffValueData;
using Boosters::Talents::TalentData;
using Boosters::Talents::TypeGetResultValue;

// Records hold their kinds as plain numbers, so the enumerators are cast once here. An entry lists
// buff kind, number kind, value and result type, in that order.
constexpr int MaxHealth = static_cast<int>(BuffType::AddToMaxHealth);
constexpr int Block = static_cast<int>(BuffType::AddToBlockDamage);
constexpr int Ordinary = static_cast<int>(NumberType::Ordinary);
constexpr int Parcent = static_cast<int>(NumberType::Parcent);

TEST(TalentDataTest, ABuffValueMultipliesTheRunningResultByTheLevelAfterEachMatchingEntry) {
    struct Case {
        const char* what;
        std::vector<TalentBuffValueData> entries;
        int level;
        float base;
        float expected;
    };
    // Each matching entry is added to the running result, which is then multiplied by the level if
    // it is positive. Two entries of 10 and 5 on level 2 give 10 * 2 = 20, then (20 + 5) * 2 = 50.
    // With -10 and 15 the first total stays -10, then (-10 + 15) * 2 = 10. A Parcent entry takes
    // its share of the base, not of the running result: 50 % of 10 adds 5 to 20, and 25 * 2 = 50.
    const Case cases[] = {
        {"an Ordinary 20 on level 3", {{MaxHealth, Ordinary, 20, 0}}, 3, 100, 60},
        {"a Parcent 10 of 150 on level 2", {{MaxHealth, Parcent, 10, 0}}, 2, 150, 30},
        {"no entry of the asked kind", {{Block, Ordinary, 20, 0}}, 3, 100, 0},
        {"no entries at all", {}, 3, 100, 0},
        {"a negative value is returned unmultiplied", {{MaxHealth, Ordinary, -5, 0}}, 3, 100, -5},
        {"a RandomRange entry counts its value", {{MaxHealth, Ordinary, 5, 1}}, 2, 100, 10},
        {"two entries: the first part is multiplied twice",
         {{MaxHealth, Ordinary, 10, 0}, {MaxHealth, Ordinary, 5, 0}},
         2,
         100,
         50},
        {"a negative first entry is not multiplied, the total after the second is",
         {{MaxHealth, Ordinary, -10, 0}, {MaxHealth, Ordinary, 15, 0}},
         2,
         100,
         10},
        {"entries of other kinds in between are skipped",
         {{MaxHealth, Ordinary, 10, 0}, {Block, Ordinary, 99, 0}, {MaxHealth, Parcent, 50, 0}},
         2,
         10,
         50},
        {"an unknown number kind adds nothing", {{MaxHealth, 7, 10, 0}}, 2, 100, 0},
        {"level 0 makes nothing of a positive entry", {{MaxHealth, Ordinary, 10, 0}}, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TalentData record("Key", "Name", c.entries, "", "", c.level);
        EXPECT_FLOAT_EQ(record.GetBuffValue(c.base, BuffType::AddToMaxHealth), c.expected);
    }
}

TEST(TalentDataTest, AParcentEntryIsComputedIn32BitFloat) {
    const TalentData record("Key", "Name", {{MaxHealth, Parcent, 10, 0}}, "", "", 3);
    // Compared exactly, so the order of operations matters: the percentage is divided by 100
    // first, then applied to the base, then multiplied by the level. Working in double or in
    // another order could change the last bit.
    const float expected = (0.7f * (10.0f / 100.0f)) * 3.0f;
    EXPECT_EQ(record.GetBuffValue(0.7f, BuffType::AddToMaxHealth), expected);
}

TEST(TalentDataTest, ARecordFromAnAssetCopiesItsTextsAndEntriesAtLevelOne) {
    Talent asset;
    asset.key = "Heart";
    asset.nameTalant = "Big Heart";
    asset.icon = "heart";
    asset.shortDescription = "More health";
    asset.fullDescription = "Raises maximum health\nfor good";
    TalentBuffValue ranged;
    ranged.buffType = BuffType::AddToHealVallue;
    ranged.numberType = NumberType::Parcent;
    ranged.typeGetResultValue = TypeGetResultValue::RandomRange;
    ranged.value = 5;
    // The range lies wholly above the value of 5, so a record that took a drawn number instead of
    // the value would be noticed.
    ranged.randomRangeValue = {10, 20};
    Platform::Random random(3);
    ranged.UpdateFinalValue(random);
    asset.buffValues = {ranged};

    TalentData record(asset);
    asset.buffValues[0].value = 99;  // a later edit of the asset does not reach the record
    EXPECT_EQ(record.Key, "Heart");
    EXPECT_EQ(record.NameTalant, "Big Heart");
    EXPECT_EQ(record.ShortDescription, "More health");
    EXPECT_EQ(record.FullDescription, "Raises maximum health\nfor good");
    EXPECT_EQ(record.Level, 1);
    ASSERT_EQ(record.BuffValues.size(), 1u);
    // The enumerators arrive as their numbers: 2 for AddToHealVallue, 1 for Parcent and 1 for
    // RandomRange. The stored form uses the same numbers, so renumbering an enumeration would
    // change what old saves mean.
    EXPECT_EQ(record.BuffValues[0].BuffType, 2);
    EXPECT_EQ(record.BuffValues[0].NumberType, 1);
    EXPECT_EQ(record.BuffValues[0].TypeGetResultValue, 1);
    EXPECT_EQ(record.BuffValues[0].Value, 5.0f) << "the value, never the drawn final value";
    record.Level = 2;
    // 5 % of 100 is 5, times level 2 is 10. The RandomRange kind does not change the arithmetic.
    EXPECT_FLOAT_EQ(record.GetBuffValue(100, BuffType::AddToHealVallue), 10) << "5 % per level of 100";
}

TEST(TalentDataTest, AFinalValueIsTheValueOrADrawFromTheRangeAndIsNeverCopied) {
    TalentBuffValue entry;
    entry.value = 5;
    entry.randomRangeValue = {10, 20};
    Platform::Random random(7);
    // The result type is left at its default here, which takes the plain value and ignores the
    // range.
    entry.UpdateFinalValue(random);
    EXPECT_EQ(entry.FinalValue, 5.0f);

    entry.typeGetResultValue = TypeGetResultValue::RandomRange;
    // A single draw could land in the range by luck, so it is repeated. Both ends are accepted as
    // results.
    for (int i = 0; i < 50; ++i) {
        entry.UpdateFinalValue(random);
        ASSERT_TRUE(entry.FinalValue.has_value());
        EXPECT_GE(*entry.FinalValue, 10.0f);
        EXPECT_LE(*entry.FinalValue, 20.0f);
    }
    // A copy keeps the settings but starts without a final value, so UpdateFinalValue has to be
    // called on the copy before its final value can be read.
    const TalentBuffValue copy = entry;
    EXPECT_FALSE(copy.FinalValue.has_value());
    EXPECT_EQ(copy.typeGetResultValue, TypeGetResultValue::RandomRange);
    EXPECT_EQ(copy.randomRangeValue, entry.randomRangeValue);
}

TEST(TalentDataTest, LevelsSaturateAtTheTopOfTheIntRange) {
    TalentData record;
    // One below the largest int: the first step reaches the limit and the second must stay there,
    // since signed overflow is undefined behaviour.
    record.Level = 2147483646;
    record.UpLevel(1);
    EXPECT_EQ(record.Level, 2147483647);
    record.UpLevel(1);
    EXPECT_EQ(record.Level, 2147483647);
}

class StoredTalentsTest : public TalentsScene {};

// Written as the store's writer writes it: compact, members in order, enumerations as numbers, every
// Value with a decimal point, and texts with escapes and other scripts.
constexpr const char* StoredList =
    R"([{"Key":"Heart","NameTalant":"Big \"Heart\"","BuffValues":[{"BuffType":0,"NumberType":1,"Value":12.5,)"
    R"("TypeGetResultValue":0},{"BuffType":2,"NumberType":0,"Value":0.1,"TypeGetResultValue":1}],)"
    R"("ShortDescription":"More health\nfor you","FullDescription":"Здоровье ❤","Level":2},)"
    R"({"Key":"Gone","NameTalant":"Old","BuffValues":[{"BuffType":3,"NumberType":0,"Value":-3.0,)"
    R"("TypeGetResultValue":0}],"ShortDescription":"","FullDescription":"","Level":1}])";

TEST_F(StoredTalentsTest, AStoredListReadsBackAndIsWrittenAgainByteForByte) {
    // Stored before the manager is created, so the manager finds this list in the save.
    Store(StoredList);
    // In the catalogue but not in the stored list. Removing it changes no record yet still
    // triggers a save, which is how the test gets the list rewritten.
    Talent& absent = MakeTalent("NotOwned", BuffType::AddToGetMoney, NumberType::Ordinary, 1);
    TalentsManager& talents = Manager();
    const auto list = talents.GetNowUsedTalents();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].FullDescription, "Здоровье ❤");
    EXPECT_EQ((*list)[0].BuffValues[1].TypeGetResultValue, 1);
    // The -3.0 also checks the writer: it must come out again with its decimal point, not as -3.
    EXPECT_EQ((*list)[1].BuffValues[0].Value, -3.0f);

    talents.RemoveTalentToPlayer(absent);  // saves the list it read, unchanged
    EXPECT_EQ(StoredText(), std::string(StoredList));
}

TEST_F(StoredTalentsTest, APickIsStoredWithExactlyTheRecordsMembersInOrder) {
    Talent& armor = MakeTalent("Armor", BuffType::AddToBlockDamage, NumberType::Ordinary, 2);
    Talent& greed = MakeTalent("Greed", BuffType::AddToGetMoney, NumberType::Parcent, 25);
    // Repeated calls return the same manager, so the three picks add up. The second Greed raises
    // the existing record to level 2 in its place, which keeps Greed ahead of Armor.
    Manager().AddTalentToPlayer(greed);
    Manager().AddTalentToPlayer(armor);
    Manager().AddTalentToPlayer(greed);
    EXPECT_EQ(StoredText(),
              R"([{"Key":"Greed","NameTalant":"Greed name","BuffValues":[{"BuffType":3,"NumberType":1,)"
              R"("Value":25.0,"TypeGetResultValue":0}],"ShortDescription":"Greed short",)"
              R"("FullDescription":"Greed full","Level":2},)"
              R"({"Key":"Armor","NameTalant":"Armor name","BuffValues":[{"BuffType":1,"NumberType":0,)"
              R"("Value":2.0,"TypeGetResultValue":0}],"ShortDescription":"Armor short",)"
              R"("FullDescription":"Armor full","Level":1}])")
        << "in the order first taken";
}

TEST_F(StoredTalentsTest, AnAssetReportsItsOwnedLevelAndTheLevelAPickWouldGive) {
    Talent& heart = MakeTalent("Heart", BuffType::AddToMaxHealth, NumberType::Ordinary, 10);
    // Asked before a manager exists. The asset must fall back to level 1 without one, so it can be
    // shown at any time.
    EXPECT_EQ(heart.GetLevel(), 1) << "no manager";
    EXPECT_EQ(heart.GetNextLevel(), 1);
    TalentsManager& talents = Manager();
    // GetLevel gives 1 for a talent that is not owned, the same as for one owned at level 1, so it
    // cannot be used to test ownership. GetNextLevel does tell them apart: 1 when not owned, one
    // above the owned level otherwise.
    EXPECT_EQ(heart.GetLevel(), 1) << "not owned";
    EXPECT_EQ(heart.GetNextLevel(), 1);
    talents.AddTalentToPlayer(heart);
    talents.AddTalentToPlayer(heart);
    EXPECT_EQ(heart.GetLevel(), 2);
    EXPECT_EQ(heart.GetNextLevel(), 3);
}

}  // namespace
}  // namespace TalentsTest
