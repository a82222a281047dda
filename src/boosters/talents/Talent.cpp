/*
 * Registers the talent asset type and binds its two fields to content names.
 */
#include "boosters/talents/Talent.h"

namespace Boosters::Talents {

void Talent::Describe(Platform::TypeBuilder<Talent>& t) {
    t.Field("key", &Talent::key);
    t.Field("buffValues", &Talent::buffValues);
}

GA_REGISTER_ASSET(Talent)

}  // namespace Boosters::Talents
