#pragma once
// The coin balance. One per game, pinned across scene loads; a second copy destroys its own object.
// A change may be provisional (not stored): every scene that finishes loading, the first one included,
// reloads the stored balance, so an unsaved addition or removal lasts only until then.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Scene;
}

namespace Economy {

class CurrencyManager : public Platform::Component {
    GA_COMPONENT(CurrencyManager, Platform::Component)
public:
    /// The live manager; null before the first scene has woken it and after it is gone.
    static CurrencyManager* Instance();

    /// The balance in memory, never below 0.
    int GetCoins() const { return coins; }
    /// True when the balance covers `price`.
    bool IsEnoughCoins(int price) const { return coins >= price; }
    /// Balance = max(0, value); stores it under "coinsAvailable" when `isSave`; raises OnUpdateCoins
    /// every time, also when nothing changed.
    void SetCoins(int value, bool isSave);
    /// SetCoins(balance + addValue, isSave); saturates instead of overflowing.
    void AddCoins(int addValue, bool isSave);
    /// SetCoins(balance - removeValue, isSave); more than the balance leaves 0.
    void RemoveCoins(int removeValue, bool isSave);
    /// SetCoins(stored balance, true).
    void UpdateCoins();

    /// Raised after every SetCoins.
    Platform::Event<CurrencyManager> OnUpdateCoins{this};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Platform::Scene& scene);

    int coins = 0;
    Platform::SubscriptionId sceneLoadedSubscription = 0;
};

}  // namespace Economy
