#pragma once
// What the defence made of one attack: the health to take away (never negative) and whether the hit
// fell into the invulnerability window.
#include "mechanics/AttackData.h"

namespace Mechanics::Attack {

struct DamageData {
    Mechanics::Attack::AttackData AttackData;
    int GetDamage = 0;
    bool IsIgnoreDamage = false;
};

}  // namespace Mechanics::Attack
