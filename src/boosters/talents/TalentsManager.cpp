#include "boosters/talents/TalentsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

namespace Boosters::Talents {

namespace {
using Single = Platform::SingleInstance<TalentsManager>;
}

TalentsManager* TalentsManager::Instance() {
    return Single::Instance();
}

void TalentsManager::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
}

void TalentsManager::OnDestroy() {
    Single::Release(*this);
}

float TalentsManager::GetBoostedTalentValue(float baseValue, BuffType) const {
    return baseValue;
}

bool TalentsManager::IsHasTalent(BuffType) const {
    return false;
}

GA_REGISTER_COMPONENT(TalentsManager)

}  // namespace Boosters::Talents
