#include "app/bot/BotSkill.h"

namespace App::Bot {

std::optional<BotSkill> BotSkill::Parse(std::string_view name) {
    // A beginner looks up late, misjudges where shots go, walks close up to the enemies and never
    // circles round them; a good player keeps his distance; the best react at once and judge exactly.
    if (name == "weak")
        return BotSkill{0.5f, 0.2f, 4.0f, 0.2f, 0.0f, 35.0f, 6.0f};
    if (name == "good")
        return BotSkill{0.15f, 0.7f, 6.0f, 0.25f, 3.0f, 10.0f, 11.0f};
    if (name == "best")
        return BotSkill{0.05f, 0.95f, 8.0f, 0.25f, 2.5f, 2.0f, 12.0f};
    return std::nullopt;
}

}  // namespace App::Bot
