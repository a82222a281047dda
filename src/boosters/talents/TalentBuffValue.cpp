/*
 * Turns an authored entry's settings into FinalValue and defines what a copy of an entry carries.
 * UpdateFinalValue without arguments picks a random source and hands it to the overload, which
 * chooses between the fixed value and a draw.
 */
#include "boosters/talents/TalentBuffValue.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace Boosters::Talents {

void TalentBuffValue::Describe(Platform::TypeBuilder<TalentBuffValue>& t) {
    t.Field("buffType", &TalentBuffValue::buffType);
    t.Field("numberType", &TalentBuffValue::numberType);
    t.Field("typeGetResultValue", &TalentBuffValue::typeGetResultValue);
    t.Field("value", &TalentBuffValue::value);
    t.Field("randomRangeValue", &TalentBuffValue::randomRangeValue);
}

TalentBuffValue::TalentBuffValue(const TalentBuffValue& other)
    : buffType(other.buffType),
      numberType(other.numberType),
      typeGetResultValue(other.typeGetResultValue),
      value(other.value),
      randomRangeValue(other.randomRangeValue) {}

// FinalValue is skipped here too, so the target keeps the number it had before the assignment
// until UpdateFinalValue runs again.
TalentBuffValue& TalentBuffValue::operator=(const TalentBuffValue& other) {
    buffType = other.buffType;
    numberType = other.numberType;
    typeGetResultValue = other.typeGetResultValue;
    value = other.value;
    randomRangeValue = other.randomRangeValue;
    return *this;
}

void TalentBuffValue::UpdateFinalValue() {
    if (Platform::Engine* engine = Platform::Engine::CurrentOrNull()) {
        UpdateFinalValue(engine->random());
        return;
    }
    // Being static, the source lives on between calls, so repeated updates without an engine walk
    // along one sequence instead of restarting it each time.
    static Platform::Random fallback;
    UpdateFinalValue(fallback);
}

void TalentBuffValue::UpdateFinalValue(Platform::Random& random) {
    switch (typeGetResultValue) {
        case Boosters::Talents::TypeGetResultValue::Const:
            FinalValue = value;
            break;
        case Boosters::Talents::TypeGetResultValue::RandomRange:
            FinalValue = random.Range(randomRangeValue.x, randomRangeValue.y);
            break;
        default:
            break;
    }
}

}  // namespace Boosters::Talents
