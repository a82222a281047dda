#pragma once
// The pool of flying coins, so that a burst on every kill makes and destroys no scene objects. Coins
// are made up front as inactive children of the pool; a burst takes them from the front of the list
// and collection appends them at the back. The pool only grows: a burst larger than what is
// available first makes exactly the missing coins.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class AudioSource;
}

class CoinPoolManager : public Platform::Component {
    GA_COMPONENT(CoinPoolManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<CoinPoolManager>& t);

    /// Bursts `coinCount` coins from `pos`: each starts within 0.25 of it horizontally, is pushed away
    /// from it and later flies to `target`. Plays the burst sound once. Nothing for a count below 1.
    void CreateCoinBlastAt(const glm::vec3& pos, int coinCount);
    /// Eight coins at (0, 0.5, 0).
    void CraeteCoinBlast();
    /// Takes a coin back: deactivated and available again. A coin already in the pool is ignored.
    void CollectCoin(Platform::GameObject& coin);
    /// Coins in the pool now.
    int AvailableCoins() const { return availableCoins; }
    /// Coins made so far (in the pool or flying).
    int MadeCoins() const { return madeCoins; }

    // ---- designer-set fields ----
    /// Template of one coin (an object with a Coin).
    Platform::Ref<Platform::GameObject> coin;
    /// What every coin flies to: the hero.
    Platform::Ref<Platform::GameObject> target;
    /// Coins made when the pool wakes.
    int noOfCoins = 32;
    /// Plays once per burst; optional.
    Platform::Ref<Platform::AudioSource> audioSource;
    /// Carried for the designer; nothing reads them.
    float coinPlacingRadius = 0;
    float coinPlacingHeight = 0;

protected:
    void Awake() override;

private:
    void MakeCoins(int count);

    std::vector<Platform::Ref<Platform::GameObject>> coinsList;
    int availableCoins = 0;
    int madeCoins = 0;
};
