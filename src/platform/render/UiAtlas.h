#pragma once
// One single-channel texture with everything the UI draws: the DejaVu Sans regular and bold glyphs
// (baked once at start-up with stb_truetype), a few shapes drawn in code for images that name them
// as sprites, and a white texel for plain rectangles. One texture means one draw call for all UI.
//
// Sprite names the window knows (case-insensitive): "Circle", "Ring", "Arrow" (pointing right),
// "RoundedRect", "Glow" (a soft round spot), "Vignette" (clear in the middle, dense at the edges), "Heart",
// "HeartPlus", "Shield", "Cross", "Coin", "Bolt", "Star", the menu's tab icons ("TabPlay", "TabSettings",
// "TabShop", "TabUpgrades"), the settings toggles ("MusicOn"/"MusicOff", "SoundOn"/"SoundOff",
// "VibrationOn"/"VibrationOff"), "Grenade", "Unknown", and the firearms, twice as wide as tall ("Pistol",
// "Rifle", "Shotgun", "Crossbow", "GrenadeLauncher", "Minigun", "NukeLauncher", "TornadoStaff"). The game's
// own icon names map onto them: "firearm_<kind>", "grenade_<kind>[_silhouette]" (a faint outline),
// "<any>_glow", "reward_health", "reward_coins", "talent_unknown". Any other name draws a plain rectangle
// (logged once).
#include <atomic>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class UiAtlas {
public:
    enum class Font { Regular = 0, Bold = 1 };

    /// A glyph at the bake size: its quad relative to the pen on the baseline (y down, as fonts
    /// are), its texture rectangle and how far the pen moves on.
    struct Glyph {
        glm::vec2 offsetMin{0.0f}, offsetMax{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0;
    };
    struct Region {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float aspect = 1;  ///< width over height of the shape; a wider one keeps it inside its rect
    };

    UiAtlas() = default;
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    /// Bakes glyphs and shapes into memory: CPU work only, safe on any thread, so the window can
    /// bake while it waits for its GL context. Missing fonts are logged and leave texts undrawn; the
    /// shapes and rectangles still work.
    void Rasterize(const std::string& fontDirectory);
    /// Makes the texture from what Rasterize baked, in the current GL context; false when it cannot.
    bool Upload();
    unsigned Texture() const { return texture; }
    bool HasFont() const { return fontsLoaded; }
    /// Pixel height the glyphs were baked at.
    float BakeSize() const { return bakeSize; }
    /// Ascent (up, positive) and descent (down, negative) and the gap between lines, at the bake size.
    float Ascent(Font f) const { return metrics[static_cast<int>(f)].x; }
    float Descent(Font f) const { return metrics[static_cast<int>(f)].y; }
    float LineGap(Font f) const { return metrics[static_cast<int>(f)].z; }
    /// The glyph of a code point, or the font's "?" for characters it was not baked with; nullptr
    /// when no font is loaded.
    const Glyph* Find(Font f, char32_t codepoint) const;
    /// Texture rectangle of a named shape; the white texel (a plain rectangle) for unknown names.
    Region Sprite(std::string_view name);
    Region White() const { return white; }

private:
    void BakeFont(int font, const std::vector<unsigned char>& data, int firstRow, int rows);

    std::vector<unsigned char> pixels;
    unsigned texture = 0;
    std::atomic<bool> fontsLoaded = false;
    float bakeSize = 48;
    glm::vec3 metrics[2]{};
    std::unordered_map<char32_t, Glyph> glyphs[2];
    std::unordered_map<std::string, Region> sprites;  // lower-case names
    std::vector<std::string> reportedUnknown;
    Region white;
};

}  // namespace Platform
