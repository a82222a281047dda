/*
 * Registers the talent's authored fields and works out its levels by looking up the player's
 * record under the talent's key. The asset itself stores no level, so each call reflects the
 * record as it is then.
 */
#include "boosters/talents/Talent.h"

#include <limits>
#include <optional>

#include "boosters/talents/TalentData.h"
#include "boosters/talents/TalentsManager.h"

namespace Boosters::Talents {

namespace {
// Empty both without a manager and without a record; callers cannot tell these apart.
std::optional<int> OwnedLevel(const std::string& key) {
    const TalentsManager* manager = TalentsManager::Instance();
    if (manager == nullptr)
        return std::nullopt;
    const TalentData* record = manager->FindTalentData(key);
    return record != nullptr ? std::optional<int>(record->Level) : std::nullopt;
}
}  // namespace

void Talent::Describe(Platform::TypeBuilder<Talent>& t) {
    t.Field("key", &Talent::key);
    t.Field("nameTalant", &Talent::nameTalant);
    t.Field("buffValues", &Talent::buffValues);
    t.Field("icon", &Talent::icon);
    t.Field("shortDescription", &Talent::shortDescription);
    t.Field("fullDescription", &Talent::fullDescription);
}

int Talent::GetLevel() const {
    return OwnedLevel(key).value_or(1);
}

int Talent::GetNextLevel() const {
    // Not built on GetLevel, which gives 1 for an unowned talent too: unowned must yield 1, while
    // an owned level 1 yields 2.
    const std::optional<int> level = OwnedLevel(key);
    if (!level)
        return 1;
    // Stays at the largest int, because adding 1 there would be signed overflow.
    return *level < std::numeric_limits<int>::max() ? *level + 1 : *level;
}

GA_REGISTER_ASSET(Talent)

}  // namespace Boosters::Talents
