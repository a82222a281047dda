#pragma once
// The game's colours in one place. The base colours are Okabe and Ito's set, which stays apart for
// the common kinds of colour blindness; the roles below pick from it so that the hero's side is blue
// and the enemies' side vermillion, and shots differ in shape as well as colour (hero shots are
// drawn elongated, enemy shots round). Enemy shots and coins are both round and both fly at the
// hero, so colour alone tells them apart: shots take the red end of the warm colours (vermillion),
// coins the yellow end, the pair of the set furthest apart, also for red-green colour blindness.
// Content names a role or base colour in a MeshRenderer's "palette" field instead of repeating
// numbers. Values are display RGBA, 0..1.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace Platform {

class RenderPalette {
public:
    struct Entry {
        const char* name;
        glm::vec4 color;
    };

    // Okabe-Ito base colours.
    inline static const glm::vec4 Black{0.0f, 0.0f, 0.0f, 1.0f};
    inline static const glm::vec4 Orange{230 / 255.0f, 159 / 255.0f, 0.0f, 1.0f};
    inline static const glm::vec4 SkyBlue{86 / 255.0f, 180 / 255.0f, 233 / 255.0f, 1.0f};
    inline static const glm::vec4 BluishGreen{0.0f, 158 / 255.0f, 115 / 255.0f, 1.0f};
    inline static const glm::vec4 Yellow{240 / 255.0f, 228 / 255.0f, 66 / 255.0f, 1.0f};
    inline static const glm::vec4 Blue{0.0f, 114 / 255.0f, 178 / 255.0f, 1.0f};
    inline static const glm::vec4 Vermillion{213 / 255.0f, 94 / 255.0f, 0.0f, 1.0f};
    inline static const glm::vec4 ReddishPurple{204 / 255.0f, 121 / 255.0f, 167 / 255.0f, 1.0f};

    // Roles.
    inline static const glm::vec4 Hero = Blue;
    inline static const glm::vec4 HeroShot = SkyBlue;
    inline static const glm::vec4 Enemy = Vermillion;
    inline static const glm::vec4 EnemyShot = Vermillion;
    inline static const glm::vec4 Boss = ReddishPurple;
    inline static const glm::vec4 Coin = Yellow;
    inline static const glm::vec4 TargetDisc = BluishGreen;
    /// Translucent, so the floor shows through where a lobbed shot will land.
    inline static const glm::vec4 LandingArea{213 / 255.0f, 94 / 255.0f, 0.0f, 0.45f};
    inline static const glm::vec4 MuzzleFlash = Yellow;
    inline static const glm::vec4 Floor{0.80f, 0.78f, 0.74f, 1.0f};
    inline static const glm::vec4 Wall{0.42f, 0.45f, 0.50f, 1.0f};
    inline static const glm::vec4 Door{0.55f, 0.40f, 0.26f, 1.0f};
    inline static const glm::vec4 Spikes{0.22f, 0.22f, 0.25f, 1.0f};
    /// The sky behind the arena where no camera sets its own background.
    inline static const glm::vec4 Background{0.14f, 0.16f, 0.20f, 1.0f};

    /// Every named colour, base colours first.
    static const std::vector<Entry>& Entries();
    /// Looks a colour up by name (case-insensitive); false when there is none of that name.
    static bool Find(std::string_view name, glm::vec4& out);
};

}  // namespace Platform
