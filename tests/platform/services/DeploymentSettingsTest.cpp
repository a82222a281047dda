// The deployment settings file: every member optional and matched without regard to case, unknown
// members warned about by name, and every fault reported by line and column or by member, never by
// quoting the file, whose authorization value is a secret.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../storage/StorageTestSupport.h"
#include "platform/services/DeploymentSettings.h"

namespace {

using Platform::DeploymentSettings;

constexpr const char* kSecret = "Basic c2VjcmV0OnBhc3N3b3Jk";

TEST(DeploymentSettingsTest, MembersAreReadWithoutRegardToCaseAndUnknownOnesAreNamed) {
    const auto read = DeploymentSettings::FromText(R"({
        "LEVELTABLEURL": "https://tables.example.org/v2/levels?sheet=1",
        "authorization": "Basic c2VjcmV0OnBhc3N3b3Jk",
        "adUnits": {"midLevel": "unit-1", "DoubleCoins": "unit-2", "revive": "unit-3", "interstitial": "unit-4",
                    "banner": "unit-5"},
        "storeLinks": {"web": "https://example.org", "app": "market://details?id=x", "privacypolicy": "https://example.org/p"},
        "theme": "dark"
    })",
                                                   "deploy.json");
    ASSERT_TRUE(read.settings) << read.error;
    const DeploymentSettings& s = *read.settings;
    EXPECT_EQ(s.levelTableUrl, "https://tables.example.org/v2/levels?sheet=1");
    EXPECT_EQ(s.authorization, kSecret);
    EXPECT_EQ(s.adUnits.midLevel, "unit-1");
    EXPECT_EQ(s.adUnits.doubleCoins, "unit-2");
    EXPECT_EQ(s.adUnits.revive, "unit-3");
    EXPECT_EQ(s.adUnits.interstitial, "unit-4");
    EXPECT_EQ(s.storeLinks.web, "https://example.org");
    EXPECT_EQ(s.storeLinks.app, "market://details?id=x");
    EXPECT_EQ(s.storeLinks.privacyPolicy, "https://example.org/p");
    ASSERT_EQ(read.warnings.size(), 2u);
    EXPECT_NE(read.warnings[0].find("\"adUnits.banner\""), std::string::npos) << read.warnings[0];
    EXPECT_NE(read.warnings[1].find("\"theme\""), std::string::npos) << read.warnings[1];
    const std::string summary = s.Summary();
    EXPECT_NE(summary.find("authorization set"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("c2VjcmV0"), std::string::npos) << "the summary says whether, never what";
    EXPECT_EQ(summary.find("sheet=1"), std::string::npos) << "a query may carry keys: " << summary;

    const auto empty = DeploymentSettings::FromText("{}", "empty.json");
    ASSERT_TRUE(empty.settings);
    EXPECT_TRUE(empty.settings->levelTableUrl.empty());
    EXPECT_TRUE(empty.warnings.empty());
}

TEST(DeploymentSettingsTest, FaultsNameTheLineOrTheMemberAndNeverQuoteTheFile) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // in the message
    };
    const std::vector<Case> cases = {
        {"a line break inside the authorization value",
         "{\n  \"levelTableUrl\": \"http://127.0.0.1:8765/\",\n  \"authorization\": \"Basic "
         "c2VjcmV0\nOnBhc3N3b3Jk\"\n}",
         "line 3, column"},
        {"an unclosed authorization value", "{\"authorization\": \"Basic c2VjcmV0OnBhc3N3b3Jk",
         "line 1, column"},
        {"a stray comma after the secret", "{\"authorization\": \"Basic c2VjcmV0OnBhc3N3b3Jk\",}",
         "line 1, column"},
        {"not an object", "[\"Basic c2VjcmV0OnBhc3N3b3Jk\"]", "must hold a JSON object"},
        {"an authorization that is not a string", "{\"authorization\": [\"Basic c2VjcmV0OnBhc3N3b3Jk\"]}",
         "\"authorization\" must be a string, found an array"},
        {"a URL of another scheme", "{\"levelTableUrl\": \"ftp://c2VjcmV0OnBhc3N3b3Jk/\"}",
         "\"levelTableUrl\" must be an http:// or https:// URL"},
        {"a URL with a password", "{\"levelTableUrl\": \"https://u:c2VjcmV0OnBhc3N3b3Jk@example.org/\"}",
         "\"levelTableUrl\" carries a user name or password"},
        {"an ad unit that is a number", "{\"adUnits\": {\"revive\": 7}}",
         "\"adUnits.revive\" must be a string"},
        {"store links that are a string", "{\"storeLinks\": \"c2VjcmV0OnBhc3N3b3Jk\"}",
         "\"storeLinks\" must be an object"},
        {"a member given twice", "{\"authorization\": \"a\", \"Authorization\": \"c2VjcmV0OnBhc3N3b3Jk\"}",
         "\"authorization\" is given twice"},
        {"an authorization of two lines", "{\"authorization\": \"Basic c2VjcmV0\\r\\nX-Evil: 1\"}",
         "\"authorization\" must be one line"},
        {"a number too large for the parser", "{\"authorization\": \"Basic c2VjcmV0\", \"adUnits\": 9e999}",
         "not valid JSON (a number is too large to read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = DeploymentSettings::FromText(c.text, "deploy.json");
        EXPECT_FALSE(read.settings);
        EXPECT_EQ(read.error.rfind("deploy.json: ", 0), 0u) << read.error;
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find("c2VjcmV0"), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find("Basic"), std::string::npos) << read.error;
    }
}

TEST(DeploymentSettingsTest, AFileThatCannotBeReadIsNamed) {
    StorageTest::ScratchDirectory scratch;
    const auto missing = DeploymentSettings::Read((scratch.path / "absent.json").string());
    EXPECT_FALSE(missing.settings);
    EXPECT_NE(missing.error.find("absent.json: cannot be read"), std::string::npos) << missing.error;

    const auto path = scratch.path / "deploy.json";
    std::ofstream(path) << "{\"levelTableUrl\": \"http://127.0.0.1:8765/\"}";
    const auto read = DeploymentSettings::Read(path.string());
    ASSERT_TRUE(read.settings) << read.error;
    EXPECT_EQ(read.settings->levelTableUrl, "http://127.0.0.1:8765/");
}

}  // namespace
