#pragma once
// Stand-in for one authored buff entry of a talent until talents are built: its kind and value.
#include "boosters/talents/BuffType.h"
#include "platform/core/TypeInfo.h"

namespace Boosters::Talents {

struct TalentBuffValue {
    static void Describe(Platform::TypeBuilder<TalentBuffValue>& t) {
        t.Field("buffType", &TalentBuffValue::buffType);
        t.Field("value", &TalentBuffValue::value);
    }
    /// What the entry adds to.
    Boosters::Talents::BuffType BuffType() const { return buffType; }
    float Value() const { return value; }

    Boosters::Talents::BuffType buffType = Boosters::Talents::BuffType::AddToMaxHealth;
    float value = 0;
};

}  // namespace Boosters::Talents
