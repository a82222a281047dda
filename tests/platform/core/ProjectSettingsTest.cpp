// The project file's build list, layer table and per-system sections, as the engine's systems read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ProjectSettings.h"

namespace {

using Platform::ProjectSettings;

TEST(ProjectSettingsTest, WithoutAProjectFileThereAreNoScenesAndOnlyTheBuiltInLayers) {
    const ProjectSettings settings;
    EXPECT_EQ(settings.SceneCount(), 0);
    // An index outside the list gives an empty name, so a caller need not check the count first.
    EXPECT_EQ(settings.SceneName(0), "");
    EXPECT_EQ(settings.LayerFromName("Default"), 0);
    EXPECT_EQ(settings.LayerFromName("UI"), 5);
    // Unknown names give -1 because 0 is a real layer, "Default".
    EXPECT_EQ(settings.LayerFromName("Enemy"), -1);
    EXPECT_EQ(settings.Section("physics"), nullptr);
}

TEST(ProjectSettingsTest, ReadsTheBuildListAndLayersAndSkipsEntriesOfTheWrongKind) {
    ProjectSettings settings;
    // The 7 is dropped and the names after it close up, so "Main" gets index 1 although it stands
    // third in the document.
    settings.Read(nlohmann::json::parse(R"({"scenes": ["Init", 7, "Main"],
        "layers": {"Enemy": 9, "Bullet": "ten", "UI": 12}, "audio": {"defaultClipSeconds": 2}})"));
    EXPECT_EQ(settings.SceneCount(), 2) << "a scene name that is not a string is left out";
    EXPECT_EQ(settings.SceneName(1), "Main");
    EXPECT_EQ(settings.SceneIndex("Main"), 1);
    EXPECT_EQ(settings.SceneIndex("Boss1"), -1);
    EXPECT_EQ(settings.LayerFromName("Enemy"), 9);
    EXPECT_EQ(settings.LayerName(9), "Enemy");
    EXPECT_EQ(settings.LayerFromName("Bullet"), -1) << "a layer number that is not an integer is left out";
    EXPECT_EQ(settings.LayerFromName("UI"), 12) << "the project may renumber a built-in layer";
    // Stops the test here on null, since the next line dereferences the section.
    ASSERT_NE(settings.Section("audio"), nullptr);
    EXPECT_EQ(settings.Section("audio")->value("defaultClipSeconds", 0), 2);
    EXPECT_EQ(settings.Section("physics"), nullptr);
}

TEST(ProjectSettingsTest, ReadingAgainReplacesEverythingAndANonObjectReadsAsEmpty) {
    // One second document and what must be left after reading it over a full first one.
    struct Case {
        const char* name;
        const char* document;
        int scenes;
        int enemyLayer;
        bool hasPhysics;
    };
    const Case cases[] = {
        {"a project without those entries", R"({"audio": {}})", 0, -1, false},
        {"a project file that is not an object", R"(["Init", "Main"])", 0, -1, false},
        {"a project with them again", R"({"scenes": ["A", "B"], "layers": {"Enemy": 3}, "physics": {}})", 2,
         3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectSettings settings;
        // The first read fills in one scene, layer 9 and a physics section. The expected counts
        // and layers all differ from these, so anything left over from this read would show.
        settings.Read(
            nlohmann::json::parse(R"({"scenes": ["Init"], "layers": {"Enemy": 9}, "physics": {}})"));
        // The array in the second case is valid JSON, so parsing succeeds and it is Read that must
        // treat it as empty, dropping the earlier values instead of keeping them.
        settings.Read(nlohmann::json::parse(c.document));
        EXPECT_EQ(settings.SceneCount(), c.scenes);
        EXPECT_EQ(settings.LayerFromName("Enemy"), c.enemyLayer);
        EXPECT_EQ(settings.LayerFromName("Default"), 0) << "built-in layers are always there";
        EXPECT_EQ(settings.Section("physics") != nullptr, c.hasPhysics);
    }
}

}  // namespace
