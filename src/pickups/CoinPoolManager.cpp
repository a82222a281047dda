/*
 * Keeps resting coins in a queue: a blast takes them from the front and CollectCoin puts them at
 * the back. `coinsList` holds only coins not in flight, and `availableCoins` follows its size. A
 * blast that needs more than are at rest makes the difference on the spot, so the pool grows to
 * the largest demand and the new coins stay in use.
 */
#include "pickups/CoinPoolManager.h"

#include <algorithm>

#include "pickups/Coin.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace {
constexpr float BurstSpread = 0.25f;

// A point inside the unit circle, uniform over its area.
glm::vec2 InsideUnitCircle(Platform::Random& random) {
    // Draws from the square around the circle until a point falls inside: (0.9, 0.9) has a squared
    // length of 1.62 and is redrawn, (0.6, 0.5) has 0.61 and is kept. Scaling a random angle and
    // radius directly would crowd points at the centre.
    for (;;) {
        const glm::vec2 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}
}  // namespace

void CoinPoolManager::Describe(Platform::TypeBuilder<CoinPoolManager>& t) {
    t.Field("coin", &CoinPoolManager::coin);
    t.Field("target", &CoinPoolManager::target);
    t.Field("noOfCoins", &CoinPoolManager::noOfCoins);
    t.Field("audioSource", &CoinPoolManager::audioSource);
    t.Field("coinPlacingRadius", &CoinPoolManager::coinPlacingRadius);
    t.Field("coinPlacingHeight", &CoinPoolManager::coinPlacingHeight);
    t.Operation("CraeteCoinBlast", &CoinPoolManager::CraeteCoinBlast);
}

void CoinPoolManager::Awake() {
    MakeCoins(noOfCoins);
}

void CoinPoolManager::MakeCoins(int count) {
    const Platform::GameObject* original = coin.Get();
    if (original == nullptr) {
        if (count > 0)
            Platform::Log::Error("coin pool '{}' has no coin template; {} coins are not made",
                                 gameObject().Name(), count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Made as a child of the pool's object, because a collected coin finds its pool by
        // searching upwards from its parent.
        Platform::GameObject& made = engine().Instantiate(*original, &gameObject());
        made.SetActive(false);
        if (Coin* flying = made.GetComponent<Coin>())
            flying->SetTarget(target.Get());
        else
            Platform::Log::Error("coin template '{}' has no Coin; its copies never fly back",
                                 original->Name());
        coinsList.emplace_back(&made);
        ++availableCoins;
        ++madeCoins;
    }
}

void CoinPoolManager::CreateCoinBlastAt(const glm::vec3& pos, int coinCount) {
    if (coinCount < 1)
        return;
    // Coins destroyed behind the pool's back (by hand, in a tool) are dropped from the list first.
    std::erase_if(coinsList, [](const Platform::Ref<Platform::GameObject>& c) { return !c; });
    // Recounted from the list, since the drop above may have left the counter too high.
    availableCoins = static_cast<int>(coinsList.size());
    // With 5 coins at rest and 8 asked for, 3 are made.
    if (availableCoins < coinCount)
        MakeCoins(coinCount - availableCoins);
    if (availableCoins < coinCount)
        return;  // no template: logged while making
    availableCoins -= coinCount;
    for (int i = 0; i < coinCount; ++i) {
        Platform::GameObject& taken = *coinsList.front();
        // The coin must leave the list before it flies, because CollectCoin takes a listed coin
        // for one already returned and ignores it.
        coinsList.erase(coinsList.begin());
        const glm::vec2 u = InsideUnitCircle(engine().random());
        // The circle is laid flat, so coins start up to 0.25 units from `pos` sideways and at its
        // exact height. Starting apart also gives the blast a different direction for each coin.
        taken.transform().SetPosition({pos.x + BurstSpread * u.x, pos.y, pos.z + BurstSpread * u.y});
        taken.SetActive(true);
        if (Coin* flying = taken.GetComponent<Coin>())
            flying->Explode(pos);
    }
    // Played once for the whole burst, and not reached when the count is below 1 or coins could
    // not be made.
    if (Platform::AudioSource* sound = audioSource.Get())
        sound->Play();
}

void CoinPoolManager::CraeteCoinBlast() {
    CreateCoinBlastAt({0.0f, 0.5f, 0.0f}, 8);
}

void CoinPoolManager::CollectCoin(Platform::GameObject& returned) {
    const Platform::Ref<Platform::GameObject> ref(&returned);
    // A second return of the same coin would list it twice and let one blast take it for two
    // coins.
    if (std::find(coinsList.begin(), coinsList.end(), ref) != coinsList.end())
        return;
    ++availableCoins;
    coinsList.push_back(ref);
    returned.SetActive(false);
}

GA_REGISTER_COMPONENT(CoinPoolManager)
