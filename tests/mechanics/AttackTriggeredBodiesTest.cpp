// The memory of touched bodies, as a timeline: when a body is remembered, when it is forgotten, and
// what the owner's state does to the forgetting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "mechanics/TriggeredBodiesController.h"
#include "platform/core/Engine.h"

namespace {

using Mechanics::Attack::ClearLastTriggeredBodiesMode;
using Mechanics::Attack::TriggeredBodiesController;
using Strings = std::vector<std::string>;

// A component that is also a hit body, so a record built from its game object has a body to
// remember. Damage and healing are ignored because only the memory is under test.
class Body : public Platform::Component, public IHitBody {
public:
    void TakeDamage(const Mechanics::Attack::AttackData&) override {}
    void Heal(int) override {}
    HitBodyData GetHitBodyData() override { return HitBodyData(&gameObject()); }
    std::unique_ptr<Mechanics::Health::HealthSystem> GetHealthSystem() override { return nullptr; }
};

// Carries the controller on a real game object, so the tests can switch its owner off and on.
class Owner : public Platform::Component {
public:
    TriggeredBodiesController controller;
};

// Every added or removed event is logged with the frame number it came in, so a single comparison
// checks the events, their order and their timing.
class AttackTriggeredBodies : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        owner = &engine.CreateObject("enemy").AddComponent<Owner>();
        controller().Init(owner);
        // One second is 60 frames here, so a body touched on frame 0 is due to be forgotten on
        // frame 60.
        controller().delayRemoveTriggeredBody = 1;
        hero = &engine.CreateObject("hero").AddComponent<Body>();
        other = &engine.CreateObject("other hero").AddComponent<Body>();
        controller().OnAddedHitBodyData.Subscribe(
            [this](const HitBodyData& h) { log.push_back(Now() + " added " + h.GameObject()->Name()); });
        controller().OnRemovedHitBodyData.Subscribe(
            [this](const HitBodyData& h) { log.push_back(Now() + " removed " + h.GameObject()->Name()); });
    }
    TriggeredBodiesController& controller() { return owner->controller; }
    std::string Now() const { return std::to_string(frame); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the step, so an event raised during the step carries the number of
            // the frame being run.
            ++frame;
            engine.Step();
        }
    }
    void Touch(Body& body) { controller().AddTriggeredBody(body.GetHitBodyData()); }

    Platform::Engine engine;
    Owner* owner = nullptr;
    Body* hero = nullptr;
    Body* other = nullptr;
    int frame = 0;
    Strings log;
};

// The hero is touched on frames 0 and 30 and still leaves on 60. The other hero, first touched on
// 30, has until 90 and is still remembered. Touching the hero after his removal counts as new,
// hence the second "added" on frame 60.
TEST_F(AttackTriggeredBodies, InDelayModeABodyIsForgottenOneDelayAfterItsFirstTouchHoweverOftenItIsTouched) {
    controller().clearTriggeredBodiesModes = {ClearLastTriggeredBodiesMode::Delay};
    Touch(*hero);
    RunFrames(30);
    Touch(*hero);  // half-way: neither counted nor stretching the delay
    Touch(*other);
    EXPECT_TRUE(controller().IsContains(hero->GetHitBodyData()));
    RunFrames(30);
    EXPECT_FALSE(controller().IsContains(hero->GetHitBodyData()));
    EXPECT_TRUE(controller().IsContains(other->GetHitBodyData()));
    Touch(*hero);
    EXPECT_EQ(log, (Strings{"0 added hero", "30 added other hero", "60 removed hero", "60 added hero"}));
}

TEST_F(AttackTriggeredBodies, WithoutDelayModeABodyStaysRememberedForGood) {
    Touch(*hero);
    RunFrames(600);
    // Ten seconds later the body is still known, so this touch raises no second event.
    Touch(*hero);
    EXPECT_TRUE(controller().IsContains(hero->GetHitBodyData()));
    EXPECT_EQ(log, Strings{"0 added hero"});
}

TEST_F(AttackTriggeredBodies, ARecordWithoutABodyIsNeverRemembered) {
    // Neither an empty record nor one made from an object without a hit body is stored, and
    // neither raises an event.
    controller().AddTriggeredBody(HitBodyData());
    controller().AddTriggeredBody(HitBodyData(&engine.CreateObject("rock")));
    EXPECT_TRUE(controller().AllTriggeredBodies().empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(AttackTriggeredBodies, AnOwnerDisabledBeforeTheDelayKeepsItsBodiesRemembered) {
    controller().clearTriggeredBodiesModes = {ClearLastTriggeredBodiesMode::Delay};
    Touch(*hero);
    // Switching the owner off stops the running delay, and switching it on again does not resume
    // it. After 120 frames, twice the delay, the hero is still remembered.
    owner->gameObject().SetActive(false);
    owner->gameObject().SetActive(true);
    RunFrames(120);
    EXPECT_TRUE(controller().IsContains(hero->GetHitBodyData()));
}

// The hero is touched on frame 0, cleared on 30 and touched again on 40. A delay surviving the
// clear would remove him on 60, so the check on frame 70 would fail. His new delay ends on 100,
// the only removal logged, because clearing is silent.
TEST_F(AttackTriggeredBodies, EndAttackForgetsEverythingAtOnceAndABodyTouchedAgainGetsItsFullDelay) {
    controller().clearTriggeredBodiesModes = {ClearLastTriggeredBodiesMode::Delay,
                                              ClearLastTriggeredBodiesMode::End_Attack};
    Touch(*hero);
    Touch(*other);
    RunFrames(30);
    controller().ClearOnEndAttack();
    EXPECT_TRUE(controller().AllTriggeredBodies().empty());
    RunFrames(10);
    Touch(*hero);
    RunFrames(30);  // the first touch's delay is over; the second one's is not
    EXPECT_TRUE(controller().IsContains(hero->GetHitBodyData()));
    RunFrames(30);
    EXPECT_FALSE(controller().IsContains(hero->GetHitBodyData()));
    EXPECT_EQ(log, (Strings{"0 added hero", "0 added other hero", "40 added hero", "100 removed hero"}))
        << "a clear raises nothing";
}

TEST_F(AttackTriggeredBodies, EndAttackDoesNothingWithoutItsMode) {
    controller().clearTriggeredBodiesModes = {ClearLastTriggeredBodiesMode::Delay};
    Touch(*hero);
    // No frames are run, so the delay cannot have expired; the call itself has to leave the hero
    // alone.
    controller().ClearOnEndAttack();
    EXPECT_TRUE(controller().IsContains(hero->GetHitBodyData()));
}

// A copy takes over the modes and the delay of 3, but starts with no bodies, no owner and no
// listeners, although the fixture has subscribed to the source. Shared listeners would mix the
// copy's events into the source's log.
TEST_F(AttackTriggeredBodies, ACopyTakesTheSettingsButNotTheBodiesOrTheOwner) {
    controller().clearTriggeredBodiesModes = {ClearLastTriggeredBodiesMode::End_Attack};
    controller().delayRemoveTriggeredBody = 3;
    Touch(*hero);
    TriggeredBodiesController copy = controller();
    EXPECT_EQ(copy.clearTriggeredBodiesModes, controller().clearTriggeredBodiesModes);
    EXPECT_EQ(copy.delayRemoveTriggeredBody, 3.0f);
    EXPECT_TRUE(copy.AllTriggeredBodies().empty());
    EXPECT_EQ(copy.owner, nullptr);
    EXPECT_EQ(copy.OnAddedHitBodyData.SubscriberCount(), 0u);
}

}  // namespace
