// Every picture the shipped UI names must be one the window can draw: a name it does not know draws
// a plain rectangle, which is how the menu's tab icons and the firearm pictures once looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/UiAtlas.h"

namespace {

// Names given to images in content: "sprite", "icon", "silhouetteIcon", "glowSprite", the toggles'
// "on…Icon"/"off…Icon", the tab's "bg…Sprite", the cell bars' "fill…"/"empty…" ones.
bool NamesAPicture(const std::string& key) {
    for (const std::string tail : {"sprite", "Sprite", "icon", "Icon"}) {
        if (key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

std::set<std::string> ContentSpriteNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GUNARENA_CONTENT_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        // Every string followed by a colon is a key; the string after it, its value.
        std::size_t at = 0;
        while ((at = body.find('"', at)) != std::string::npos) {
            const std::size_t keyEnd = body.find('"', at + 1);
            if (keyEnd == std::string::npos)
                break;
            const std::string key = body.substr(at + 1, keyEnd - at - 1);
            std::size_t next = body.find_first_not_of(" \t\r\n", keyEnd + 1);
            at = keyEnd + 1;
            if (next == std::string::npos || body[next] != ':' || !NamesAPicture(key))
                continue;
            next = body.find_first_not_of(" \t\r\n", next + 1);
            if (next == std::string::npos || body[next] != '"')
                continue;
            const std::size_t valueEnd = body.find('"', next + 1);
            if (valueEnd == std::string::npos)
                break;
            if (valueEnd > next + 1)
                names.insert(body.substr(next + 1, valueEnd - next - 1));
            at = valueEnd + 1;
        }
    }
    return names;
}

TEST(UiAtlasTest, EveryPictureTheContentNamesIsDrawnAsAShape) {
    Platform::UiAtlas atlas;
    atlas.Rasterize("/nonexistent");  // shapes need no font
    const auto names = ContentSpriteNames();
    ASSERT_GT(names.size(), 20u) << "the content scan found too few names to mean anything";
    const auto white = atlas.White();
    for (const auto& name : names) {
        const auto region = atlas.Sprite(name);
        EXPECT_FALSE(region.uvMin == white.uvMin && region.uvMax == white.uvMax)
            << "'" << name << "' draws as a plain rectangle";
    }
}

TEST(UiAtlasTest, FirearmPicturesAreWideAndIconsSquare) {
    Platform::UiAtlas atlas;
    atlas.Rasterize("/nonexistent");
    struct Case {
        const char* name;
        float aspect;
    };
    const Case cases[] = {{"firearm_pistol", 2}, {"firearm_tornadostaff", 2},
                          {"Rifle", 2},          {"grenade_greanade2_silhouette", 1},
                          {"TabShop", 1},        {"firearm_rifle_glow", 1}};
    for (const auto& c : cases) {
        const auto region = atlas.Sprite(c.name);
        EXPECT_EQ(region.aspect, c.aspect) << c.name;
        const float width = (region.uvMax.x - region.uvMin.x);
        const float height = (region.uvMin.y - region.uvMax.y);  // v is stored flipped
        EXPECT_NEAR(width / height, c.aspect, 1e-3f) << c.name;
    }
}

}  // namespace
