// The enemy's animator driver against real clip events: who asked for an attack or the death hears
// the hit frame and the clip's end, and each test reads as the timeline of those answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/enemies/EnemyAnimationTestRig.h"
#include "characters/enemies/EnemyAnimationsEventSender.h"
#include "characters/enemies/EnemyAnimatorController.h"
#include "mechanics/IHitBody.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace {

using Characters::Enemies::Animations::AnimationResponce;
using Characters::Enemies::Animations::EnemyAnimationsEventSender;
using Characters::Enemies::Animations::EnemyAnimatorController;
using Strings = std::vector<std::string>;

class EnemyAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        EnemyTest::AddAnimatorAsset(engine);
        Platform::GameObject& go = EnemyTest::Build(
            engine,
            {{"name", "Enemy"},
             {"id", "enemy"},
             {"components",
              {{{"type", "EnemyAnimatorController"},
                {"fields",
                 {{"animator", EnemyTest::Ref("model", "Animator")},
                  {"animationsEventSender",
                   EnemyTest::Ref("model", "Characters.Enemies.Animations.EnemyAnimationsEventSender")}}}}}},
             {"children", {EnemyTest::Model()}}});
        controller = go.GetComponent<EnemyAnimatorController>();
        ASSERT_NE(controller, nullptr);
        animator = controller->Animator();
        ASSERT_NE(animator, nullptr);
        engine.RunFrames(2);  // started, in Idle
    }

    /// An answer that writes "<label> <stage>" to the log.
    EnemyAnimatorController::ResponceAction Answer(std::string label) {
        return [this, label](AnimationResponce r) { log.push_back(label + " " + EnemyTest::Name(r)); };
    }
    /// Runs frames until the log holds `count` entries; false after `maxFrames`.
    bool RunUntilLogged(std::size_t count, int maxFrames = 120) {
        return engine.RunUntil([&] { return log.size() >= count; }, maxFrames);
    }

    Platform::Engine engine;
    EnemyAnimatorController* controller = nullptr;
    Platform::Animator* animator = nullptr;
    Strings log;
};

TEST_F(EnemyAnimationTest, AnAttackHearsItsHitFrameThenItsEndAndThenStopsAttacking) {
    controller->PlayAttackAnimation(2, Answer("a"));
    EXPECT_EQ(animator->GetInteger("AttackIndex"), 2);
    EXPECT_TRUE(animator->GetBool("IsAttack"));

    ASSERT_TRUE(RunUntilLogged(1));
    EXPECT_EQ(log, Strings({"a Start"}));
    EXPECT_TRUE(controller->HasAttackResponce()) << "the answer stays pending after the hit frame";
    EXPECT_TRUE(animator->GetBool("IsAttack"));

    ASSERT_TRUE(RunUntilLogged(2));
    EXPECT_EQ(log, Strings({"a Start", "a End"}));
    EXPECT_FALSE(controller->HasAttackResponce());
    EXPECT_FALSE(animator->GetBool("IsAttack"));

    engine.RunFrames(60);
    EXPECT_EQ(log.size(), 2u) << "an ended attack hears nothing more";
}

TEST_F(EnemyAnimationTest, ARenewedAttackRequestLeavesOnlyTheNewestAnswerPending) {
    controller->PlayAttackAnimation(0, Answer("a"));
    controller->PlayAttackAnimation(0, Answer("b"));
    ASSERT_TRUE(RunUntilLogged(2));
    EXPECT_EQ(log, Strings({"b Start", "b End"}));
}

TEST_F(EnemyAnimationTest, ASecondDeathRequestBreaksTheFirstAtOnceAndTheClipEndReachesTheSecond) {
    controller->PlayDeadAnimation(Answer("d1"));
    EXPECT_TRUE(animator->GetBool("IsDead"));
    controller->PlayDeadAnimation(Answer("d2"));
    EXPECT_EQ(log, Strings({"d1 Break"}));
    ASSERT_TRUE(RunUntilLogged(2));
    EXPECT_EQ(log, Strings({"d1 Break", "d2 End"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
}

TEST_F(EnemyAnimationTest, EndOfAttackWithNoAnswerPendingStillStopsTheAttackAnimation) {
    animator->SetBool("IsAttack", true);
    controller->animationsEventSender->EndAttackEvent();
    EXPECT_FALSE(animator->GetBool("IsAttack"));
    EXPECT_TRUE(log.empty());
}

// An enemy that strikes again at once (a melee enemy with the hero still in reach) asks for the next
// attack inside the end answer of the last one: that request must survive the end of the old clip.
TEST_F(EnemyAnimationTest, AnAttackAskedForInsideTheEndAnswerStaysPendingAndAttacking) {
    controller->PlayAttackAnimation(1, [this](AnimationResponce r) {
        log.push_back(std::string("a ") + EnemyTest::Name(r));
        if (r == AnimationResponce::End)
            controller->PlayAttackAnimation(1, Answer("b"));
    });
    ASSERT_TRUE(RunUntilLogged(2));
    EXPECT_TRUE(controller->HasAttackResponce());
    EXPECT_TRUE(animator->GetBool("IsAttack"));
    ASSERT_TRUE(RunUntilLogged(4));
    EXPECT_EQ(log, Strings({"a Start", "a End", "b Start", "b End"}));
}

TEST_F(EnemyAnimationTest, MoveSpeedAndItsMultiplierAreWrittenToTheAnimator) {
    controller->PlayMoveAnimation(0.75f);
    controller->SetAnimationsMoveSpeedMultipline(1.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.75f);
    EXPECT_FLOAT_EQ(controller->MoveSpeedNormolize(), 0.75f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeedMultipline"), 1.5f);
}

TEST_F(EnemyAnimationTest, ResettingAnEnemysAnimationsIsNotSupported) {
    EXPECT_THROW(controller->ResetAnimations(), NotImplementedError);
}

// The model can outlive the driver (a designer removes the driver, or the model is reused): its
// clip events must then reach nothing, the end of the death included.
TEST_F(EnemyAnimationTest, ClipEventsAfterTheDriverIsGoneReachNobody) {
    EnemyAnimationsEventSender* sender = controller->animationsEventSender.Get();
    controller->PlayDeadAnimation(Answer("d"));
    controller->PlayAttackAnimation(0, Answer("a"));
    engine.Destroy(*controller);
    engine.RunFrames(1);
    ASSERT_EQ(engine.FindObjectOfType<EnemyAnimatorController>(), nullptr);
    sender->StartAttackEvent();
    sender->EndAttackEvent();
    sender->EndDeadEvent();
    EXPECT_TRUE(log.empty());
}

}  // namespace
