// The menu coin: it waits, then flies into its counter in `reachTime`, shrinking to nothing, and is
// removed at the end of its flight even when the reach distance or the flight time is zero.
#include "pickups/UICoin.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>

#include "platform/core/Engine.h"

namespace {

class UICoinTest : public ::testing::Test {
protected:
    UICoinTest() {
        engine = std::make_unique<Platform::Engine>();
        engine->NewScene("Menu");
    }

    // Builds the coin while inactive, so its timings and target are set before it wakes. Each call
    // makes its own counter at x = 10, so the cases do not share a target.
    UICoin& Coin(float reachTime, float endReachedDistance, float wait) {
        Platform::GameObject& counter = engine->CreateObject("Counter");
        counter.transform().SetPosition({10, 0, 0});
        Platform::GameObject& go = engine->CreateObject("UICoin");
        go.SetActive(false);
        auto& coin = go.AddComponent<UICoin>();
        coin.reachTime = reachTime;
        coin.endReachedDistance = endReachedDistance;
        coin.coinWaitTime = wait;
        coin.SetTarget(&counter);
        go.SetActive(true);
        return coin;
    }

    std::unique_ptr<Platform::Engine> engine;
};

TEST_F(UICoinTest, AMenuCoinShrinksToNothingOverItsReachTimeAndIsRemovedOnceAtItsTarget) {
    struct Case {
        const char* what;
        float reachTime;
        float endReachedDistance;
        float wait;
    };
    // The zero cases matter most: a reach distance of 0 leaves no margin for arriving, and a
    // flight time of 0 leaves no duration to divide the flight by.
    const Case cases[] = {
        {"half a second, near enough at 0.5", 0.5f, 0.5f, 0.0f},
        {"reach distance 0", 0.5f, 0.0f, 0.0f},
        {"after a wait of 0.3 s", 0.5f, 0.5f, 0.3f},
        {"flight time 0", 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UICoin& coin = Coin(c.reachTime, c.endReachedDistance, c.wait);
        const Platform::Ref<Platform::GameObject> alive(&coin.gameObject());
        const double start = engine->time().time;
        float lastScale = 1.0f;
        // Negative means not sampled yet; a real scale is expected to be 0 or more, so the two
        // cannot be confused.
        float scaleAtHalf = -1.0f;
        bool movedEarly = false;
        const bool removed = engine->RunUntil(
            [&] {
                // This check must come first, as the object behind the handle is gone once the
                // coin has been removed.
                if (!alive)
                    return true;
                const Platform::Transform& t = alive->transform();
                const float scale = t.LocalScale().x;
                // Negative during the wait: 0.1 s after the start, with a wait of 0.3 s, it is
                // -0.2.
                const double flown = engine->time().time - start - c.wait;
                EXPECT_GE(scale, 0.0f) << "never mirrored";
                EXPECT_LE(scale, lastScale + 1e-5f) << "never grows back";
                lastScale = scale;
                // The 0.05 s of slack ignores the frames next to take-off, so with a wait of 0.3 s
                // only movement before 0.25 s counts as early.
                if (flown < -0.05 && t.Position().x > 1e-4f)
                    movedEarly = true;
                // Takes the first frame at or past the midpoint; with a wait of 0.3 s and a flight
                // of 0.5 s that is 0.55 s after the start.
                if (scaleAtHalf < 0 && flown >= c.reachTime / 2)
                    scaleAtHalf = scale;
                return false;
            },
            120);
        ASSERT_TRUE(removed) << "a coin at its target is always removed";
        EXPECT_FALSE(movedEarly) << "it waits before it flies";
        const double lifetime = engine->time().time - start;
        EXPECT_LE(lifetime, c.wait + c.reachTime + 0.1);
        if (c.reachTime > 0) {
            EXPECT_NEAR(scaleAtHalf, 0.5f, 0.1f);
            if (c.endReachedDistance == 0) {
                // With no reach distance the coin may not vanish short of its target, so a 0.5 s
                // flight must last at least 0.48 s.
                EXPECT_GE(lifetime, c.wait + c.reachTime - 0.02) << "lands before it goes";
            }
        }
    }
}

}  // namespace
