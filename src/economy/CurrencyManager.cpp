/*
 * Keeps the coin balance in memory and in the save store. Additions, removals and reloads all end
 * in SetCoins, which clamps the value, stores it on request and then notifies subscribers. The
 * stored balance is the one that counts in the end, as both reload paths overwrite the one in
 * memory.
 */
#include "economy/CurrencyManager.h"

#include <algorithm>
#include <limits>

#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

namespace Economy {
namespace {

using Single = Platform::SingleInstance<CurrencyManager>;

int StoredCoins() {
    return GameDataManager::GetInt(SaveKeys::CoinsAvailable, 0);
}

// Sums are made in long long first: 2147483647 + 1 comes back as 2147483647 instead of wrapping to
// a negative number, which SetCoins would turn into 0.
int Saturated(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

CurrencyManager* CurrencyManager::Instance() {
    return Single::Instance();
}

void CurrencyManager::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
    coins = std::max(0, StoredCoins());
    sceneLoadedSubscription =
        engine().OnSceneLoaded.Subscribe([this](Platform::Scene& scene) { OnSceneLoaded(scene); });
}

void CurrencyManager::OnDestroy() {
    // A refused duplicate never subscribed, so it must not touch the live manager's subscription
    // or claim.
    if (Single::Instance() != this)
        return;
    engine().OnSceneLoaded.Unsubscribe(sceneLoadedSubscription);
    Single::Release(*this);
}

void CurrencyManager::OnSceneLoaded(Platform::Scene&) {
    SetCoins(StoredCoins(), true);
}

void CurrencyManager::SetCoins(int value, bool isSave) {
    coins = std::max(0, value);
    if (isSave)
        GameDataManager::SetInt(SaveKeys::CoinsAvailable, coins);
    // Raised last, so a subscriber that calls GetCoins reads the new balance.
    OnUpdateCoins.Raise();
}

void CurrencyManager::AddCoins(int addValue, bool isSave) {
    SetCoins(Saturated(static_cast<long long>(coins) + addValue), isSave);
}

void CurrencyManager::RemoveCoins(int removeValue, bool isSave) {
    SetCoins(Saturated(static_cast<long long>(coins) - removeValue), isSave);
}

void CurrencyManager::UpdateCoins() {
    SetCoins(StoredCoins(), true);
}

GA_REGISTER_COMPONENT(CurrencyManager)

}  // namespace Economy
