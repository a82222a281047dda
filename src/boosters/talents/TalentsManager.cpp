/*
 * Keeps a single TalentsManager across scene loads and answers talent queries with neutral
 * results: the base value unchanged, and no talent owned.
 */
#include "boosters/talents/TalentsManager.h"

#include "platform/core/Engine.h"

namespace Boosters::Talents {

namespace {
TalentsManager* instance = nullptr;
}

TalentsManager* TalentsManager::Instance() {
    return instance;
}

void TalentsManager::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void TalentsManager::OnDestroy() {
    // Only the registered manager clears the pointer; a duplicate destroyed by Awake leaves it
    // alone.
    if (instance == this)
        instance = nullptr;
}

float TalentsManager::GetBoostedTalentValue(float baseValue, BuffType) const {
    return baseValue;
}

bool TalentsManager::IsHasTalent(BuffType) const {
    return false;
}

GA_REGISTER_COMPONENT(TalentsManager)

}  // namespace Boosters::Talents
