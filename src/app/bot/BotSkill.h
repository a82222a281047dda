#pragma once
// How well the bot plays: how fast it reacts to what it sees, how well it judges directions, how it
// dodges and how it keeps away. It never changes the game's rules, only the player's hands and eyes.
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
    /// Circles round melee enemies that come closer than this (metres); 0 never.
    float keepAwayDistance = 1.5f;
    /// Degrees by which the bot misjudges a direction (where a shot goes, where it steps), at most.
    float aimErrorDegrees = 10.0f;
    /// Metres from the nearest enemy at which the bot stops walking up and lets the hero shoot.
    float shootingRange = 11.0f;

    /// "weak", "good" or "best"; nullopt for any other name.
    static std::optional<BotSkill> Parse(std::string_view name);
};

}  // namespace App::Bot
