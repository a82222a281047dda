/*
 * Resolves colour names to the shared constants through one table, so a constant can be found by
 * name only if it has a row there.
 */
#include "platform/graphics/RenderPalette.h"

#include "platform/core/AsciiCase.h"

namespace Platform {

const std::vector<RenderPalette::Entry>& RenderPalette::Entries() {
    // Built on the first call and then kept, so the returned reference stays good for later calls.
    static const std::vector<Entry> entries{
        {"Black", Black},
        {"Orange", Orange},
        {"SkyBlue", SkyBlue},
        {"BluishGreen", BluishGreen},
        {"Yellow", Yellow},
        {"Blue", Blue},
        {"Vermillion", Vermillion},
        {"ReddishPurple", ReddishPurple},
        {"Hero", Hero},
        {"HeroShot", HeroShot},
        {"Enemy", Enemy},
        {"EnemyShot", EnemyShot},
        {"Boss", Boss},
        {"Coin", Coin},
        {"TargetDisc", TargetDisc},
        {"LandingArea", LandingArea},
        {"MuzzleFlash", MuzzleFlash},
        {"Floor", Floor},
        {"Wall", Wall},
        {"Door", Door},
        {"Spikes", Spikes},
        {"Background", Background},
    };
    return entries;
}

// On a miss `out` is left as it was, so a caller can fill in a fallback colour first.
bool RenderPalette::Find(std::string_view name, glm::vec4& out) {
    for (const auto& e : Entries()) {
        if (EqualsIgnoringAsciiCase(name, e.name)) {
            out = e.color;
            return true;
        }
    }
    return false;
}

}  // namespace Platform
