// Tweens stepped frame by frame: timing, time modes, eases, loops, and killing things mid-flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

// Makes a tween from inside a frame, as game code does.
class TweenStarter : public Component {
    GA_COMPONENT(TweenStarter, Component)
public:
    // Must be set before the first frame, since Update dereferences it without a check.
    Image* image = nullptr;
    bool done = false;

protected:
    void Update() override {
        if (done)
            return;
        // Update runs each frame; without this flag a new tween on the same image would be started
        // every time.
        done = true;
        Tweens::DOFillAmount(*image, 1, 0.1f).SetEase(Ease::Linear);
    }
};
GA_REGISTER_COMPONENT(TweenStarter)

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The fill given here is the value a tween starts from, unless the test changes it before the
    // tween begins to move.
    Image& NewImage(const std::string& name, float fill) {
        auto& image = engine.CreateObject(name, canvas).AddComponent<Image>();
        image.SetFillAmount(fill);
        return image;
    }

    Engine engine;  // 60 frames per second, deterministic
    GameObject* canvas = nullptr;
};

TEST_F(TweenTest, ATweenStartsTheFrameAfterItIsMadeAndLandsExactlyOnItsEndValue) {
    Image& image = NewImage("mask", 0);
    Image& made = NewImage("made in an update", 0);
    engine.CreateObject("starter").AddComponent<TweenStarter>().image = &made;
    int completions = 0;
    const Tween t =
        Tweens::DOFillAmount(image, 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    std::vector<float> seen, seenMade;
    // A tween of 0.1 s takes 6 frames at 60 per second. Eight are run, so the later ones show that
    // the value stays put and that OnComplete is not called again.
    for (int frame = 0; frame < 8; ++frame) {
        engine.Step();
        seen.push_back(image.FillAmount());
        seenMade.push_back(made.FillAmount());
    }
    // The first five frames are checked against sixths: index 0 expects 1/6 and index 4 expects
    // 5/6. The sixth frame is checked separately, for an exact 1.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(seen[i], static_cast<float>(i + 1) / 6.0f, 1e-4f) << "frame " << i + 1;
    EXPECT_EQ(seen[5], 1.0f) << "the last frame lands on the end value, not near it";
    EXPECT_EQ(seen[7], 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(seenMade[0], 0.0f) << "a tween made during a frame waits for the next one";
    // This tween is made inside frame 1, so it runs one frame behind the other: 1/6 after frame 2
    // and the end value after frame 7, at index 6.
    EXPECT_NEAR(seenMade[1], 1 / 6.0f, 1e-4f);
    EXPECT_EQ(seenMade[6], 1.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozenAndScaledOnesWait) {
    Image& scaled = NewImage("scaled", 0);
    Image& unscaled = NewImage("unscaled", 0);
    std::vector<std::string> done;
    const Tween a = Tweens::DOFillAmount(scaled, 1, 0.5f).OnComplete([&] { done.push_back("scaled"); });
    Tweens::DOFillAmount(unscaled, 1, 0.5f).SetUpdate(true).OnComplete([&] { done.push_back("unscaled"); });
    // Half a second is 30 frames, so the unscaled tween finishes in the run below, while the
    // scaled one sees no time pass.
    engine.time().timeScale = 0;
    engine.RunFrames(30);
    EXPECT_EQ(unscaled.FillAmount(), 1.0f);
    EXPECT_EQ(scaled.FillAmount(), 0.0f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(done, (std::vector<std::string>{"unscaled"}));

    engine.time().timeScale = 1;
    // The scaled tween needs its full 30 frames now, because none of the frozen time counted
    // towards it. Its handle stayed active throughout the freeze.
    engine.RunFrames(30);
    EXPECT_EQ(scaled.FillAmount(), 1.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TweenTest, EveryEaseRunsFromZeroToOneAndTheCommonOnesHaveTheirShape) {
    // Walks the enum by number from Linear to InOutBounce, so an ease declared outside that range
    // is not covered here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0.0f, 1e-6f) << "ease " << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1.0f, 1e-6f) << "ease " << e;
    }
    struct Case {
        Ease ease;
        float t, value;
    };
    // Values worked out by hand from the usual formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
    // 0.125, and at 0.75 it mirrors that as 1 - 0.125 = 0.875. OutSine at 0.5 is the sine of 45
    // degrees.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    // The Back eases must leave the range 0 to 1 on the way, so clamping the result of EaseValue
    // would break them.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "Back pulls back before it goes";
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "and overshoots on the way out";
}

TEST_F(TweenTest, DelaysAndLoopsShapeTheTimeline) {
    Image& delayed = NewImage("delayed", 0);
    Image& yoyo = NewImage("yoyo", 0);
    Image& endless = NewImage("endless", 0);
    // The delay covers frames 1 to 30 and the movement frames 31 to 60.
    Tweens::DOFillAmount(delayed, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    const Tween y = Tweens::DOFillAmount(yoyo, 1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    const Tween forever = Tweens::DOFillAmount(endless, 1, 0.25f).SetEase(Ease::Linear).SetLoops(-1);

    // Stops halfway through the delay, so the change by hand below comes before the tween has
    // moved.
    engine.RunFrames(15);
    delayed.SetFillAmount(0.5f);  // changed by hand while the tween waits: it starts from here
    engine.RunFrames(30);
    // Frame 45 is 15 frames into a movement of 30. Starting from 0.5 gives 0.5 + 0.5 / 2 = 0.75; a
    // start value taken when the tween was made would give 0.5.
    EXPECT_NEAR(delayed.FillAmount(), 0.75f, 1e-4f) << "half way from 0.5 to 1 after the delay";
    // The yoyo climbs for 30 frames and has come back for 15, which leaves it at 0.5.
    EXPECT_NEAR(yoyo.FillAmount(), 0.5f, 1e-4f) << "three quarters through a there-and-back";
    engine.RunFrames(15);
    EXPECT_NEAR(delayed.FillAmount(), 1.0f, 1e-6f);
    EXPECT_NEAR(yoyo.FillAmount(), 0.0f, 1e-6f) << "a yoyo of two loops ends where it began";
    EXPECT_FALSE(y.IsActive());
    // Ten more seconds are 40 further rounds of 0.25 s.
    engine.RunFrames(600);
    EXPECT_TRUE(forever.IsActive()) << "endless loops never complete";
}

TEST_F(TweenTest, KillingATweenOrTheWidgetItDrivesIsSafe) {
    Image& killed = NewImage("killed", 0);
    Image& doomed = NewImage("doomed", 0);
    Image& other = NewImage("other", 0);
    Image& selfKiller = NewImage("selfKiller", 0);
    std::vector<std::string> log;
    Tween kt =
        Tweens::DOFillAmount(killed, 1, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("killed"); });
    Tweens::DOFillAmount(doomed, 1, 1).OnComplete([&] { log.push_back("doomed"); });
    // Both handles are declared before the callback that captures them by reference, and are
    // filled in before the first frame runs it.
    Tween ot;
    Tween self;
    // The tween kills itself in its first update, so the callback runs once and the log gets a
    // single entry. The replacement has a duration of zero, so it goes straight to 0.5 and
    // completes.
    self = Tweens::DOFillAmount(selfKiller, 1, 1).OnUpdate([&] {
        self.Kill();
        ot.Kill();  // another tween, from inside a callback
        Tweens::DOFillAmount(other, 0.5f, 0).OnComplete([&] { log.push_back("made in a callback"); });
    });
    ot = Tweens::DOFillAmount(other, 1, 1).OnComplete([&] { log.push_back("other"); });

    // Half of the one-second tweens, so the linear one on `killed` stands at 0.5.
    engine.RunFrames(30);
    const float where = killed.FillAmount();
    kt.Kill();
    // The widget goes while its tween is still running. The `doomed` reference must not be used
    // from here on.
    engine.Destroy(doomed.gameObject());
    // Runs well past the moment when the one-second tweens would have ended, so a completion that
    // was not cancelled would show up in the log.
    engine.RunFrames(60);
    EXPECT_NEAR(where, 0.5f, 1e-4f);
    EXPECT_EQ(killed.FillAmount(), where) << "a killed tween leaves its value where it was";
    EXPECT_FALSE(kt.IsActive());
    EXPECT_EQ(other.FillAmount(), 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"made in a callback"})) << "killed tweens never complete";
    kt.Kill();  // stale handles are harmless
    // Setting options through a dead handle must not bring its tween back, which the count of zero
    // below confirms.
    kt.SetEase(Ease::InBack).OnComplete([] {});
    EXPECT_EQ(engine.GetSystem<UiSystem>().Tweening().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndCompleteReachEveryTweenOfTheWidget) {
    auto& slider = engine.CreateObject("slider", canvas).AddComponent<Slider>();
    Image& image = NewImage("image", 0);
    std::vector<float> changes;
    slider.OnValueChanged.Subscribe([&](float v) { changes.push_back(v); });
    const Tween value = Tweens::DOValue(slider, 1, 1);
    const Tween fade = Tweens::DOFade(image, 0, 1);
    bool completed = false;
    const Tween fill = Tweens::DOFillAmount(image, 1, 1).OnComplete([&] { completed = true; });
    // Three frames give three change events. The count is checked before Complete() below moves
    // the slider again.
    engine.RunFrames(3);
    EXPECT_EQ(changes.size(), 3u) << "a slider tween raises OnValueChanged as it moves";

    // Two tweens drive the image, the fade and the fill. The slider's tween has another target and
    // keeps running.
    EXPECT_EQ(Tweens::Kill(image), 2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(value.IsActive());
    // Takes effect at once: the slider is at its end value and the handle is inactive without
    // another frame being stepped.
    value.Complete();
    EXPECT_EQ(slider.Value(), 1.0f);
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(fill.IsActive());
}

}  // namespace
