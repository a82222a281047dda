/*
 * Checks the JSON helpers at their edges: finding members by name, typed reads, parsing and
 * writing. Lookup and read tests share one constant record, and the reads go through a table
 * helper that also checks the output is left alone on refusal. Parse and Write are tested for not
 * throwing on bad input, and a last test sends a written record through Parse and Read again.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using Platform::Json::FindMember;
using Platform::Json::Parse;
using Platform::Json::Read;
using Platform::Json::Write;

// Holds two names that differ only in case, and numbers chosen around type limits: "big" is 2^32,
// too large for a 32-bit int, and "huge" is 2^64 - 1, too large for a signed 64-bit one.
const nlohmann::json record = nlohmann::json::parse(R"({
    "LevelName": "Level 3", "levelname": "exact lower case", "IsTakedTalent": true,
    "count": 3, "negative": -5, "health": 1.0, "big": 4294967296, "huge": 18446744073709551615,
    "nothing": null, "list": [1, 2]
})");

TEST(JsonFindMember, PrefersTheExactNameThenMatchesIgnoringCase) {
    ASSERT_NE(FindMember(record, "LevelName"), nullptr);
    EXPECT_EQ(*FindMember(record, "LevelName"), "Level 3");
    // The object keeps its keys sorted, with "LevelName" ahead of "levelname". Taking the first
    // match that ignores case would return "Level 3" here, so the exact name must be tried first.
    EXPECT_EQ(*FindMember(record, "levelname"), "exact lower case");
    EXPECT_EQ(*FindMember(record, "istakedtalent"), true);
    EXPECT_EQ(*FindMember(record, "COUNT"), 3);
    // One letter too many finds nothing; names must match in full.
    EXPECT_EQ(FindMember(record, "IsTakedTalents"), nullptr);
    EXPECT_EQ(FindMember(record, ""), nullptr);
    // Arrays and plain strings have no members, so the answer is nullptr and not an exception.
    EXPECT_EQ(FindMember(record["list"], "count"), nullptr);
    EXPECT_EQ(FindMember(nlohmann::json("count"), "count"), nullptr);
}

// Each read either yields `expected` or, when it is nullopt, returns false and leaves `out` alone.
template <typename T>
struct ReadCase {
    const char* member;
    std::optional<T> expected;
};

// `untouched` should differ from each expected value, or a Read that returned true without storing
// anything would pass.
template <typename T>
void CheckReads(const std::vector<ReadCase<T>>& cases, T untouched) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        T out = untouched;
        EXPECT_EQ(Read(record, c.member, out), c.expected.has_value());
        EXPECT_EQ(out, c.expected.value_or(untouched));
    }
}

TEST(JsonRead, TakesOnlyMembersOfTheRightKindThatFit) {
    // An int takes only integers that fit: 1.0 is refused although it is whole, and true is not
    // read as 1.
    CheckReads<int>({{"count", 3},
                     {"NEGATIVE", -5},
                     {"health", std::nullopt},
                     {"big", std::nullopt},
                     {"huge", std::nullopt},
                     {"LevelName", std::nullopt},
                     {"IsTakedTalent", std::nullopt},
                     {"nothing", std::nullopt},
                     {"missing", std::nullopt}},
                    42);
    // The same 4294967296 that an int refuses fits here.
    CheckReads<std::int64_t>(
        {{"big", 4294967296}, {"negative", -5}, {"huge", std::nullopt}, {"health", std::nullopt}}, 42);
    // The other direction is allowed: the integer 3 reads as 3.0f.
    CheckReads<float>(
        {{"health", 1.0f}, {"count", 3.0f}, {"LevelName", std::nullopt}, {"nothing", std::nullopt}}, 42.0f);
    CheckReads<double>({{"health", 1.0}, {"big", 4294967296.0}, {"list", std::nullopt}}, 42.0);
    CheckReads<bool>({{"istakedtalent", true}, {"count", std::nullopt}, {"nothing", std::nullopt}}, false);
    CheckReads<std::string>({{"LevelName", "Level 3"}, {"count", std::nullopt}, {"nothing", std::nullopt}},
                            "untouched");
}

TEST(JsonParse, ReportsMalformedTextInsteadOfThrowing) {
    // Covers empty and cut-off text, a missing value, extra text after a complete value, a
    // half-written literal and a byte that is not valid UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "{\"a\":1} trailing", "nul", "\"\xff\""}) {
        SCOPED_TRACE(text);
        std::string error;
        std::optional<nlohmann::json> parsed;
        EXPECT_NO_THROW(parsed = Parse(text, &error));
        EXPECT_FALSE(parsed.has_value());
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(Parse("{").has_value());  // no error text wanted
    const auto parsed = Parse(R"({"levelNo":3})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["levelNo"], 3);
}

TEST(JsonWrite, IsCompactInInsertionOrderWithFloatsAlwaysDecimal) {
    // The ordered type keeps members as they were added. Plain nlohmann::json would sort them and
    // put "BuffValues" first.
    nlohmann::ordered_json level;
    level["levelNo"] = 3;
    // Must be written as 1.0. As a bare 1 it would come back as an integer and the difference from
    // levelNo's 3 would be lost.
    level["health"] = 1.0;
    level["Key"] = "Pistol";
    level["IsTakedTalent"] = false;
    level["BuffValues"] =
        nlohmann::ordered_json::array({nlohmann::ordered_json{{"Value", 2.5}, {"BuffType", 0}}});
    EXPECT_EQ(
        Write(level),
        R"({"levelNo":3,"health":1.0,"Key":"Pistol","IsTakedTalent":false,"BuffValues":[{"Value":2.5,"BuffType":0}]})");
    EXPECT_EQ(Write(nlohmann::ordered_json::array()), "[]");
    EXPECT_EQ(Write("Greanade1"), R"("Greanade1")");
}

TEST(JsonWrite, PrintsFloatMembersInTheirShortestForm) {
    using Platform::Json::FromFloat;
    // Widening 0.1f to double directly would print 0.10000000149011612; FromFloat yields the short
    // decimal that still converts back to the same float.
    EXPECT_EQ(Write(FromFloat(0.1f)), "0.1");
    EXPECT_EQ(Write(FromFloat(1.0f)), "1.0");
    EXPECT_EQ(Write(FromFloat(-2.75f)), "-2.75");
    EXPECT_EQ(Write(FromFloat(1e20f)), "1e+20");
    EXPECT_EQ(static_cast<float>(FromFloat(0.3f)), 0.3f);
}

TEST(JsonWrite, ReplacesInvalidUtf8InsteadOfThrowing) {
    std::string written;
    EXPECT_NO_THROW(written = Write(nlohmann::ordered_json("bad \xff byte")));
    // The three bytes EF BF BD are U+FFFD, the replacement character, standing in for the single
    // bad byte.
    EXPECT_EQ(written, "\"bad \xEF\xBF\xBD byte\"");
}

TEST(JsonRoundTrip, AWrittenRecordReadsBackWithItsOwnMemberNames) {
    nlohmann::ordered_json written;
    written["Key"] = "Rifle";
    written["Level"] = 2;
    written["UpgradeLevel"] = 5;
    const auto parsed = Parse(Write(written));
    ASSERT_TRUE(parsed.has_value());
    std::string key;
    int level = 0, upgradeLevel = 0;
    EXPECT_TRUE(Read(*parsed, "key", key));
    // Asked for in lower case. "level" must find "Level" and not the tail of "UpgradeLevel", hence
    // the different values 2 and 5.
    EXPECT_TRUE(Read(*parsed, "level", level));
    EXPECT_TRUE(Read(*parsed, "upgradelevel", upgradeLevel));
    EXPECT_EQ(key, "Rifle");
    EXPECT_EQ(level, 2);
    EXPECT_EQ(upgradeLevel, 5);
}

}  // namespace
