#pragma once
// How well the bot plays: how fast it reacts to what it sees and how it dodges. It never changes the
// game's rules, only the player's hands and eyes.
#include <optional>
#include <string_view>

namespace App::Bot {

struct BotSkill {
    /// Seconds between two looks at the screen; what changes in between is seen at the next look.
    float reactionSeconds = 0.15f;
    /// Chance, 0..1, that an enemy shot seen coming is dodged.
    float dodgeChance = 0.8f;
    /// Metres around the hero within which enemy shots are noticed.
    float sightRadius = 6.0f;
    /// Seconds a dodge step lasts.
    float dodgeSeconds = 0.3f;
    /// Steps away from melee enemies that come closer than this (metres); 0 never.
    float keepAwayDistance = 1.5f;

    /// "weak", "good" or "best"; nullopt for any other name.
    static std::optional<BotSkill> Parse(std::string_view name);
};

}  // namespace App::Bot
