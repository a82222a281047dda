// Sequences as timelines: what runs when, chained starts, loops, and stopping from inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"

namespace {

using namespace Platform;

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    RectTransform& NewWidget(const std::string& name) {
        return engine.CreateObject(name, canvas).AddComponent<Image>().rectTransform();
    }
    // Steps until `frames` have run, noting the frame number of every logged event.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted up before the step, so an event in the first step is logged as frame 1.
            ++frame;
            engine.Step();
        }
    }
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(frame)); }

    Engine engine;
    GameObject* canvas = nullptr;
    int frame = 0;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, ItemsRunOnTheTimelineInOrderAndTheSequenceCompletesOnce) {
    RectTransform& card = NewWidget("card");
    Sequence s = Tweens::NewSequence();
    // Append puts an item at the end, while Join starts it together with the item appended before.
    // The move fills 0 to 0.25 and the scale 0 to 0.5, so "scaled" comes at 0.5 (frame 30), and
    // the pause ends at 0.75 (frame 45). The inserted callback sits at 0.6, frame 36, without
    // making the sequence longer.
    s.AppendCallback([&] { Note("start"); })
        .Append(
            Tweens::DOAnchorPosX(card, 100, 0.25f).SetEase(Ease::Linear).OnComplete([&] { Note("moved"); }))
        .Join(Tweens::DOScale(card.transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { Note("scaled"); })
        .AppendInterval(0.25f)
        .InsertCallback(0.6f, [&] { Note("during the pause"); })
        .OnComplete([&] { Note("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);

    Run(15);
    EXPECT_NEAR(card.AnchoredPosition().x, 100, 1e-3f);
    // 15 of the scale's 30 frames have run, so it is half way from 1 to 2.
    EXPECT_NEAR(card.transform().LocalScale().x, 1.5f, 1e-3f) << "the joined scale runs alongside";
    Run(16);
    card.SetAnchoredPosition({5, 0});  // during the pause: the timeline has passed the move
    // Runs on to frame 60, past the end at 45, so a second completion would show in the log.
    Run(29);
    EXPECT_EQ(card.AnchoredPosition().x, 5) << "a tween the timeline has passed is not applied again";
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "moved@15", "scaled@30", "during the pause@36",
                                             "done@45"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EachTweenStartsFromWhereTheTimelineLeftItsTarget) {
    RectTransform& card = NewWidget("card");
    card.SetAnchoredPosition({0, 0});
    Tweens::NewSequence()
        .Append(Tweens::DOAnchorPosX(card, 100, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::DOAnchorPosX(card, 0, 0.5f).SetEase(Ease::Linear));
    Run(45);
    // Frame 45 is 0.75 seconds, half way through the second tween. Had its start been read while
    // building, it would run from 0 to 0 and the card would stand at 0.
    EXPECT_NEAR(card.AnchoredPosition().x, 50, 1e-3f) << "the way back starts at 100, not at 0";
}

TEST_F(SequenceTest, RestartLoopsRewindTheTweensAndRunTheCallbacksAgain) {
    RectTransform& dot = NewWidget("dot");
    auto& glow = *dot.gameObject().GetComponent<Image>();
    int beats = 0;
    // One loop lasts 0.25 seconds: the fade ends at 0.15 + 0.1 and the callback sits at the end.
    // Three loops therefore finish on frame 45.
    Tweens::NewSequence()
        .Append(Tweens::DOScale(dot.transform(), 2.0f, 0.25f).SetEase(Ease::Linear))
        .Insert(0.15f, Tweens::DOFade(glow, 0, 0.1f))
        .AppendCallback([&] { ++beats; })
        .SetLoops(3)
        .OnComplete([&] { Note("done"); });
    Run(20);
    // Frame 20 is 5 frames into the second loop of 15, so the scale is 1 + 1/3. The fade does not
    // start again until frame 24.
    EXPECT_NEAR(dot.transform().LocalScale().x, 1.33333f, 1e-3f)
        << "a third into the second loop, from 1 again";
    EXPECT_EQ(glow.Alpha(), 1.0f) << "the fade later in the loop is back at its start too";
    Run(40);
    EXPECT_EQ(beats, 3);
    // Completion comes once for the whole sequence, not once per loop, and the end values then
    // stay in place.
    EXPECT_EQ(log, (std::vector<std::string>{"done@45"}));
    EXPECT_FLOAT_EQ(dot.transform().LocalScale().x, 2.0f);
    EXPECT_EQ(glow.Alpha(), 0.0f);
}

TEST_F(SequenceTest, AYoyoSequencePlaysItsTimelineBackAndRunsCallbacksBothWays) {
    RectTransform& bar = NewWidget("bar");
    Tweens::NewSequence()
        .Append(Tweens::DOAnchorPosY(bar, 10, 0.25f).SetEase(Ease::Linear))
        .InsertCallback(0.1f, [&] { Note("cue"); })
        .SetLoops(2, LoopType::Yoyo);
    Run(21);
    // The way back starts after frame 15. Six frames into it the bar is at 10 * (1 - 6/15) = 6.
    EXPECT_NEAR(bar.AnchoredPosition().y, 6, 1e-3f);
    Run(10);
    EXPECT_NEAR(bar.AnchoredPosition().y, 0, 1e-6f);
    // The cue sits at 0.1 seconds, 6 frames from the start and 9 from the end. Forwards it runs on
    // frame 6, backwards on 15 + 9 = 24.
    EXPECT_EQ(log, (std::vector<std::string>{"cue@6", "cue@24"}));
}

TEST_F(SequenceTest, AFrozenGameStillPlaysAnUnscaledChoiceAnimationToItsEnd) {
    // The talent card that flies to the middle and grows while the game stands still.
    RectTransform& card = NewWidget("card");
    card.transform().SetPosition({100, 300, 0});
    engine.time().timeScale = 0;
    const float d = 0.5f;
    bool closed = false;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::DOScale(card.transform(), 1.1f, d).SetEase(Ease::Linear));
    s.Insert(0, Tweens::DOMove(card.transform(), {540, 960, 0}, d).SetEase(Ease::Linear));
    // The pause is added after the 0.5 second flight and lasts 1.5, so the sequence ends at 2
    // seconds, frame 120. Unscaled time is what lets it advance while timeScale is 0.
    s.AppendInterval(d + 1).SetUpdate(true).OnComplete([&] { closed = true; });
    Run(15);
    // Half way from 100 to 540 is 320.
    EXPECT_NEAR(card.transform().Position().x, 320, 1e-2f) << "move and scale run together";
    // This reaches frame 119, the last one before the end.
    Run(104);
    EXPECT_FALSE(closed) << "the pause after the flight is part of the animation";
    EXPECT_NEAR(card.transform().Position().y, 960, 1e-3f);
    Run(1);
    EXPECT_TRUE(closed);
    EXPECT_FLOAT_EQ(card.transform().LocalScale().x, 1.1f);
}

TEST_F(SequenceTest, KillingASequenceFromItsOwnCallbackStopsTheRestOfIt) {
    RectTransform& card = NewWidget("card");
    // Declared before the chain because the second callback captures it by reference. The
    // assignment is finished by the time the callback runs in the first step.
    Sequence s;
    s = Tweens::NewSequence()
            .AppendCallback([&] { Note("first"); })
            .AppendCallback([&] {
                Note("second");
                s.Kill();
            })
            .AppendCallback([&] { Note("third"); })
            .Append(Tweens::DOAnchorPosX(card, 100, 0.1f))
            .OnComplete([&] { Note("done"); });
    Run(30);
    // The three callbacks share time 0, so the kill has to take effect between items of the same
    // frame, not just from the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@1"}));
    EXPECT_EQ(card.AnchoredPosition().x, 0.0f);
}

TEST_F(SequenceTest, ASequenceIsBuiltBeforeItPlaysAndDrivesTheTweensOnIt) {
    RectTransform& card = NewWidget("card");
    const Tween move = Tweens::DOAnchorPosX(card, 100, 0.5f);
    const Sequence s = Tweens::NewSequence().Append(move);
    move.Kill();  // refused: the sequence owns it now
    EXPECT_TRUE(move.IsActive());
    Run(1);
    s.AppendInterval(5);  // refused: it has started
    // An accepted interval would have made this 5.5 and kept the sequence active past the 30
    // frames run here.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Run(29);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(move.IsActive()) << "the tweens end with their sequence";
    EXPECT_FLOAT_EQ(card.AnchoredPosition().x, 100);
}

}  // namespace
