/*
 * Turns a skill name into a fixed set of bot settings, matching exactly and by case.
 */
#include "app/bot/BotSkill.h"

namespace App::Bot {

std::optional<BotSkill> BotSkill::Parse(std::string_view name) {
    // Values are positional, so they must follow BotSkill's field order.
    if (name == "weak")
        return BotSkill{0.4f, 0.3f, 4.0f, 0.2f, 2.0f};
    if (name == "good")
        return BotSkill{0.15f, 0.6f, 6.0f, 0.2f, 2.5f};
    if (name == "best")
        return BotSkill{0.06f, 0.9f, 8.0f, 0.25f, 2.5f};
    return std::nullopt;
}

}  // namespace App::Bot
