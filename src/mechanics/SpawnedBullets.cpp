/*
 * Holds one entry per bullet in flight, with the ids of the three subscriptions made on it.
 * Whichever of hit, miss or destruction comes first removes the entry and drops all three, so a
 * bullet leaves the list once. The handlers capture this list, which is why the destructor must
 * detach them from bullets that outlive it.
 */
#include "mechanics/SpawnedBullets.h"

#include <algorithm>

#include "weapons/Bullet.h"

namespace Mechanics::Attack {

SpawnedBullets::~SpawnedBullets() {
    Clear();
}

void SpawnedBullets::Register(Weapons::Bullet& bullet, std::function<void()> onHit) {
    // A bullet deleted without a word (never seen in play) must not be counted for ever.
    std::erase_if(entries, [](const Entry& e) { return !e.bullet; });
    Entry entry;
    entry.bullet = &bullet;
    // The entry goes before `onHit` runs, so a callback that asks for the count no longer finds
    // the bullet that hit.
    entry.hit = bullet.OnHitTatget.Subscribe(
        [this, onHit = std::move(onHit)](Weapons::Bullet& sender, Platform::Transform&) {
            Unregister(sender);
            if (onHit)
                onHit();
        });
    entry.miss = bullet.OnMiss.Subscribe([this](Weapons::Bullet& sender) { Unregister(sender); });
    entry.destroyed = bullet.OnDestroyed.Subscribe([this](Weapons::Bullet& sender) { Unregister(sender); });
    entries.push_back(entry);
}

std::vector<Weapons::Bullet*> SpawnedBullets::Bullets() const {
    std::vector<Weapons::Bullet*> out;
    for (const Entry& e : entries) {
        if (Weapons::Bullet* b = e.bullet.Get())
            out.push_back(b);
    }
    return out;
}

void SpawnedBullets::Clear() {
    for (const Entry& e : entries)
        Unsubscribe(e);
    entries.clear();
}

void SpawnedBullets::Unregister(Weapons::Bullet& bullet) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.bullet.Get() == &bullet; });
    if (it == entries.end())
        return;
    Unsubscribe(*it);
    entries.erase(it);
}

void SpawnedBullets::Unsubscribe(const Entry& entry) {
    // A bullet that is already gone has no events left to detach from, so its ids are simply
    // dropped with the entry.
    if (Weapons::Bullet* b = entry.bullet.Get()) {
        b->OnHitTatget.Unsubscribe(entry.hit);
        b->OnMiss.Unsubscribe(entry.miss);
        b->OnDestroyed.Unsubscribe(entry.destroyed);
    }
}

}  // namespace Mechanics::Attack
