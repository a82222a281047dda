#pragma once
// One authored buff entry of a talent: what it adds to, how its value reads, and the value. Entries
// live inside their Talent asset; owned talents keep converted copies (TalentBuffValueData).
#include <glm/glm.hpp>

#include <optional>

#include "boosters/talents/BuffType.h"
#include "boosters/talents/NumberType.h"
#include "boosters/talents/TypeGetResultValue.h"
#include "platform/core/TypeInfo.h"

namespace Platform {
class Random;
}

namespace Boosters::Talents {

struct TalentBuffValue {
    static void Describe(Platform::TypeBuilder<TalentBuffValue>& t);

    TalentBuffValue() = default;
    /// Copies the five designer fields; FinalValue stays empty in the copy.
    TalentBuffValue(const TalentBuffValue& other);
    TalentBuffValue& operator=(const TalentBuffValue& other);

    /// What the entry adds to.
    Boosters::Talents::BuffType BuffType() const { return buffType; }
    void SetBuffType(Boosters::Talents::BuffType type) { buffType = type; }
    Boosters::Talents::NumberType NumberType() const { return numberType; }
    void SetNumberType(Boosters::Talents::NumberType type) { numberType = type; }
    /// The amount (Ordinary) or the percentage (Parcent) the buff arithmetic uses.
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
    Boosters::Talents::TypeGetResultValue TypeGetResultValue() const { return typeGetResultValue; }
    void SetTypeGetResultValue(Boosters::Talents::TypeGetResultValue type) { typeGetResultValue = type; }

    /// Const: FinalValue = value. RandomRange: a float drawn uniformly from randomRangeValue.x to .y,
    /// both included. Any other kind leaves FinalValue as it is. The first form draws from the engine's
    /// random source (a fixed-seed source of its own when no engine runs).
    void UpdateFinalValue();
    void UpdateFinalValue(Platform::Random& random);

    Boosters::Talents::BuffType buffType = Boosters::Talents::BuffType::AddToMaxHealth;
    Boosters::Talents::NumberType numberType = Boosters::Talents::NumberType::Ordinary;
    Boosters::Talents::TypeGetResultValue typeGetResultValue = Boosters::Talents::TypeGetResultValue::Const;
    float value = 0;
    /// x: lower bound, y: upper bound of a RandomRange draw.
    glm::vec2 randomRangeValue{0.0f, 0.0f};

    /// Transient, never stored; empty until UpdateFinalValue runs.
    std::optional<float> FinalValue;
};

}  // namespace Boosters::Talents
