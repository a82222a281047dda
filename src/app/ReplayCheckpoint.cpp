/*
 * Condenses the game's state into a checkpoint of seven numbers and puts the difference between
 * two checkpoints into words. Take walks the live objects once, feeding hashes and a count, then
 * adds the level, the coins, the random state and the clock. Differences compares by position, so
 * the names in kParts and the values in Take must keep the same order, and IsNumber must know
 * which of them are plain figures.
 */
#include "app/ReplayCheckpoint.h"

#include <fmt/format.h>
#include <bit>
#include <cstdint>
#include <cstring>

#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "mechanics/HealthSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace App::ReplayCheckpoint {

namespace {

// FNV-1a, fed value by value; the same values in the same order give the same hash anywhere.
struct Hash {
    // A hash that was fed nothing keeps this start value, so two checkpoints without any health
    // system agree on that part.
    std::uint64_t value = 14695981039346656037ull;

    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // FNV-1a needs the XOR before the multiplication; the product wraps modulo 2^64, as
            // unsigned arithmetic does.
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so it suits only types without padding or pointers. Equality
    // is by bits: 0.0 and -0.0 give different hashes.
    template <typename T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    // The extra byte is the terminating zero; without it "ab", "c" and "a", "bc" would feed the
    // same bytes. This overload also keeps strings away from the template, which would hash the
    // string object, its pointer included.
    void Add(const std::string& text) { Bytes(text.data(), text.size() + 1); }
    // A 32-bit digest keeps a checkpoint small; a chance collision only hides one checkpoint.
    std::uint64_t Digest() const { return (value ^ (value >> 32)) & 0xffffffffull; }
};

// The order of Take's values; the names go into each recording's header.
const std::vector<std::string> kParts = {"objects", "live_objects", "health", "level",
                                         "coins",   "random",       "clock"};
// Parts that are counts or numbers rather than hashes, shown with their values when they differ.
bool IsNumber(const std::string& part) {
    return part == "live_objects" || part == "level" || part == "coins";
}

// Goes through 32 bits so the sign does not spread: -1 becomes 4294967295, and Differences casts
// it back to -1.
std::uint64_t Signed(int value) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

const std::vector<std::string>& Parts() {
    return kParts;
}

Platform::Checkpoint Take(Platform::Engine& engine, long long frame) {
    Hash objects, health;
    std::uint64_t live = 0;
    // Objects being destroyed or carrying a RectTransform enter neither the count nor the hashes.
    // The visiting order matters: the same objects in another order give another digest.
    engine.ForEachLiveObject([&](Platform::GameObject& go) {
        if (go.IsBeingDestroyed() || go.GetComponent<Platform::RectTransform>() != nullptr)
            return true;
        ++live;
        const Platform::Transform& t = go.transform();
        objects.Add(go.Name());
        objects.Add(t.LocalPosition());
        objects.Add(t.LocalRotation());
        objects.Add(t.LocalScale());
        // Health has its own hash, so a change in health alone is reported as "health" while
        // "objects" still matches.
        if (const auto* h = go.GetComponent<Mechanics::Health::HealthSystem>()) {
            health.Add(go.Name());
            health.Add(h->CurrentHealth());
        }
        return true;
    });
    const GamePlayManager* game = GamePlayManager::Instance();
    const Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    Hash random, clock;
    random.Add(engine.random().StateHash());
    clock.Add(engine.time().time);
    clock.Add(engine.time().timeScale);
    Platform::Checkpoint checkpoint;
    checkpoint.frame = frame;
    // A missing manager gives 0, which looks the same as level 0 or no coins.
    checkpoint.values = {objects.Digest(),
                         live,
                         health.Digest(),
                         Signed(game != nullptr ? game->GetCurrLevel() : 0),
                         Signed(currency != nullptr ? currency->GetCoins() : 0),
                         random.Digest(),
                         clock.Digest()};
    return checkpoint;
}

std::string Differences(const std::vector<std::string>& parts, const Platform::Checkpoint& recorded,
                        const Platform::Checkpoint& now) {
    std::string text;
    // The longer list sets the count, so with 7 recorded values and 8 now, the eighth is reported
    // as "not in the recording".
    const std::size_t count = std::max(recorded.values.size(), now.values.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool hasRecorded = i < recorded.values.size();
        const bool hasNow = i < now.values.size();
        if (hasRecorded && hasNow && recorded.values[i] == now.values[i])
            continue;
        const std::string name = i < parts.size() ? parts[i] : fmt::format("part {}", i);
        if (!text.empty())
            text += ", ";
        // Level 3 now against 2 recorded reads "level 3 (recorded 2)"; a hash would tell the
        // reader nothing, so it reads "objects differ".
        if (hasRecorded && hasNow && IsNumber(name))
            text += fmt::format("{} {} (recorded {})", name, static_cast<std::int32_t>(now.values[i]),
                                static_cast<std::int32_t>(recorded.values[i]));
        else if (hasRecorded && hasNow)
            text += name + " differ";
        else
            text += name + (hasNow ? " not in the recording" : " not taken by this build");
    }
    // Empty when the checkpoints' values agree; the frame numbers are not compared.
    return text;
}

}  // namespace App::ReplayCheckpoint
