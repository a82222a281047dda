// The global time scale and its change event, including a listener that answers with a change of its
// own, as the talent offer does to keep the game frozen.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flow/TimeManager.h"
#include "platform/core/Engine.h"

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto id : subscriptions)
            TimeManager::OnChangeTimeScale.Unsubscribe(id);
    }
    void Subscribe(std::function<void(float)> handler) {
        subscriptions.push_back(TimeManager::OnChangeTimeScale.Subscribe(std::move(handler)));
    }

    Platform::Engine engine;
    std::vector<Platform::SubscriptionId> subscriptions;
};

TEST_F(TimeManagerTest, AFreezingListenerKeepsTheScaleAtZeroAndTheEventIsRaisedForBothChanges) {
    std::vector<float> heard;
    Subscribe([&](float scale) { heard.push_back(scale); });
    bool panelActive = true;
    Subscribe([&](float scale) {
        if (panelActive && scale != 0.0f)
            TimeManager::SetTimeScale(0.0f);
    });

    TimeManager::SetTimeScale(1.0f);
    EXPECT_EQ(TimeManager::NowTimeScale(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.0f}));

    panelActive = false;
    TimeManager::SetTimeScale(1.0f);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(TimeManagerTest, ANegativeScaleIsRefusedAndFreezesInstead) {
    std::vector<float> heard;
    Subscribe([&](float scale) { heard.push_back(scale); });
    TimeManager::SetTimeScale(-2.0f);
    EXPECT_EQ(TimeManager::NowTimeScale(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.0f}));
}

}  // namespace
