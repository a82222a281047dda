/*
 * Turns a kill's coin value into credit and, through a separate call, into a visible burst.
 * UpdateCoins passes the value through the talent boost and TruncateCoins, then gives the same
 * whole amount to the level statistics and the currency manager. CreateCoinBlastAt touches neither
 * of them, so the two calls do not depend on each other.
 */
#include "generators/kill_rewards/EnemyGenerator.h"

#include <cmath>
#include <limits>

#include "boosters/talents/TalentsManager.h"
#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "pickups/CoinPoolManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"

namespace {
using Single = Platform::SingleInstance<EnemyGenerator>;

constexpr float CoinBlastHeight = 0.55f;
constexpr int CoinBlastCount = 8;

// Truncated toward zero; a boost beyond the int range (a broken talent) saturates rather than wraps.
int TruncateCoins(float boosted) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(boosted))
        return 0;
    // The int maximum 2147483647 has no exact float and rounds up to 2147483648, one past the
    // range, so the test below must be >= rather than >.
    constexpr float most = static_cast<float>(std::numeric_limits<int>::max());
    constexpr float least = static_cast<float>(std::numeric_limits<int>::min());
    if (boosted >= most)
        return std::numeric_limits<int>::max();
    if (boosted <= least)
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(boosted));
}
}  // namespace

void EnemyGenerator::Describe(Platform::TypeBuilder<EnemyGenerator>& t) {
    t.Field("playerGO", &EnemyGenerator::playerGO);
    t.Field("coinPoolManager", &EnemyGenerator::coinPoolManager);
}

EnemyGenerator* EnemyGenerator::Instance() {
    return Single::Instance();
}

void EnemyGenerator::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::None))
        return;
}

void EnemyGenerator::OnDestroy() {
    Single::Release(*this);
}

void EnemyGenerator::UpdateCoins(int coin) {
    const auto* talents = Boosters::Talents::TalentsManager::Instance();
    // Without a talents manager the kill still pays its plain coin value.
    const float boosted = talents != nullptr
                              ? talents->GetBoostedTalentValue(static_cast<float>(coin),
                                                               Boosters::Talents::BuffType::AddToGetMoney)
                              : static_cast<float>(coin);
    GameData::LevelSessionData& statistics = GameDataManager::GetGameSessionData().LevelSessionData();
    statistics.AddDestroyedMonster();
    // Truncated once, so statistics and balance get the same number: a boosted 12.7 adds 12 to
    // both.
    const int amount = TruncateCoins(boosted);
    statistics.AddGetCoins(amount);
    // The statistics are already updated here, so a missing manager loses only the balance part.
    if (Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance())
        currency->AddCoins(amount, true);
    else
        Platform::Log::Error("kill rewards: no CurrencyManager; {} coins of a kill are lost", amount);
}

void EnemyGenerator::CreateCoinBlastAt(const glm::vec3& pos) {
    CoinPoolManager* pool = coinPoolManager.Get();
    if (pool == nullptr) {
        Platform::Log::Warning("kill rewards '{}' has no coinPoolManager; no coins burst out",
                               gameObject().Name());
        return;
    }
    pool->CreateCoinBlastAt({pos.x, CoinBlastHeight, pos.z}, CoinBlastCount);
}

GA_REGISTER_COMPONENT(EnemyGenerator)
