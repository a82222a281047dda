#pragma once
// The bullets a shot attack fired that are still in flight. A bullet is registered from its creation
// until it hits, misses or is destroyed; the attack hears each hit once, through `onHit`.
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Weapons {
class Bullet;
}

namespace Mechanics::Attack {

class SpawnedBullets {
public:
    SpawnedBullets() = default;
    ~SpawnedBullets();
    SpawnedBullets(const SpawnedBullets&) = delete;
    SpawnedBullets& operator=(const SpawnedBullets&) = delete;

    /// Tracks `bullet` and calls `onHit` when it hits a body.
    void Register(Weapons::Bullet& bullet, std::function<void()> onHit);
    /// The registered bullets that still exist, oldest first (a copy: firing may unregister some).
    std::vector<Weapons::Bullet*> Bullets() const;
    /// How many are registered.
    std::size_t Count() const { return entries.size(); }
    /// Forgets every bullet and drops its subscriptions (the attack is going away; the bullets fly on).
    void Clear();

private:
    struct Entry {
        Platform::Ref<Weapons::Bullet> bullet;
        Platform::SubscriptionId hit;
        Platform::SubscriptionId miss;
        Platform::SubscriptionId destroyed;
    };
    void Unregister(Weapons::Bullet& bullet);
    static void Unsubscribe(const Entry& entry);

    std::vector<Entry> entries;
};

}  // namespace Mechanics::Attack
