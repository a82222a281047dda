// Hit feedback in the shipped game: the first scene boots on the real content, play enters level 1,
// and blows are dealt by hand through the bodies' own hit paths. What the feedback queued and shows is
// read back from it and from the HUD canvas, as a window would draw it (the tests say a window
// draws); headless it builds nothing to show, and a sim with every switch off plays the same game.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandRunner.h"
#include "characters/enemies/Enemy_Base.h"
#include "mechanics/AttackData.h"
#include "mechanics/HealthSystem.h"
#include "platform/content/ContentFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "support/ShippedGame.h"
#include "ui/FeedbackSettings.h"
#include "ui/HitFeedback.h"

namespace {

using UI::FeedbackSettings;
using UI::HitFeedback;

// Assets are not copyable; their records are.
void CopySwitches(const FeedbackSettings& from, FeedbackSettings& to) {
    // Copied member by member, so a new effect in FeedbackSettings needs a line here. Without it
    // the tests would run that effect on its default values and not on the shipped ones.
    to.damageNumbers = from.damageNumbers;
    to.cameraShake = from.cameraShake;
    to.vignette = from.vignette;
    to.muzzleFlash = from.muzzleFlash;
    to.hitSparks = from.hitSparks;
    to.coinSparkle = from.coinSparkle;
    to.pickupPop = from.pickupPop;
    to.exitGlow = from.exitGlow;
}

Mechanics::Attack::AttackData Blow(int damage) {
    Mechanics::Attack::AttackData attack;
    attack.SetDamage(damage);
    return attack;
}

// Plays the shipped game up to the first living enemy, then points the feedback at a copy of its
// settings. Tests change that copy in place, and the feedback sees it because it holds a pointer
// to it.
class HitFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Boot, since the feedback builds its labels and effects only when a
        // window draws.
        Platform::RenderWorld::SetWindowDraws(windowDraws);
        ASSERT_TRUE(shipped.Boot());
        ASSERT_TRUE(shipped.EnterLevel());
        feedback = HitFeedback::Instance();
        ASSERT_NE(feedback, nullptr) << "the HUD canvas carries the hit feedback";
        hero = Player::Instance();
        ASSERT_NE(hero, nullptr);
        // Waits at most 600 frames, so a level without enemies fails here and does not hang.
        ASSERT_TRUE(shipped.engine->RunUntil([&] { return FirstEnemy() != nullptr; }, 600))
            << "level 1 spawns an enemy";
        // The copy keeps the shipped durations and colours. Flipping its switches leaves the
        // loaded asset as it was.
        CopySwitches(feedback->Settings(), settings);
        feedback->SetSettings(&settings);
    }
    void TearDown() override {
        // Runs even when SetUp stopped early, so `feedback` may still be null. Comparing it with
        // the current instance, without following it, avoids a call on a feedback that has since
        // gone.
        if (feedback != nullptr && HitFeedback::Instance() == feedback)
            feedback->SetSettings(nullptr);
        // The flag is shared by the whole process, so it is put back for whichever test comes
        // next.
        Platform::RenderWorld::SetWindowDraws(false);
    }

    Characters::Enemies::Enemy_Base* FirstEnemy() {
        // Skips enemies without a health system and those already at zero, so a blow dealt to the
        // result has health to take.
        for (auto* e : shipped.engine->FindObjectsOfType<Characters::Enemies::Enemy_Base>())
            if (e->Health() != nullptr && e->Health()->CurrentHealth() > 0)
                return e;
        return nullptr;
    }
    // The number born last; nullptr when none is live.
    const HitFeedback::DamageNumber* Newest() const {
        const HitFeedback::DamageNumber* newest = nullptr;
        // Slots that are not live are skipped. On equal birth times `>=` picks the later slot. The
        // result points into the feedback's own storage, so copy what you need before running
        // frames.
        for (const auto& n : feedback->Numbers())
            if (n.live && (newest == nullptr || n.bornAt >= newest->bornAt))
                newest = &n;
        return newest;
    }
    // The labels the HUD shows now, as their texts.
    std::vector<std::string> ShownLabels() const {
        std::vector<std::string> shown;
        // False leaves out inactive objects, so labels that have been put away do not count.
        for (auto* text : feedback->gameObject().GetComponentsInChildren<Platform::Text>(false))
            shown.push_back(text->GetText());
        return shown;
    }
    const Platform::Image* Vignette() const {
        // True includes inactive ones, because the tests also need the image while it is hidden.
        // It is recognised by its sprite name.
        for (auto* image : feedback->gameObject().GetComponentsInChildren<Platform::Image>(true))
            if (image->Sprite() == "Vignette")
                return image;
        return nullptr;
    }
    // Plays of every effect in the world so far: nothing else runs between two lines of a test.
    static int Plays() {
        // A running total that is never reset, so callers compare it before and after an action.
        int plays = 0;
        for (const Platform::ParticleEffect* e : Platform::RenderWorld::Effects())
            plays += e->PlayCount();
        return plays;
    }
    void HitHero(int damage, int& taken) {
        // `taken` is the health really lost, which need not equal the blow's damage. The tests
        // compare the number shown with this measured loss.
        const int before = hero->GetCurrentHealth();
        hero->TakeDamage(Blow(damage));
        taken = before - hero->GetCurrentHealth();
    }

    // Read at the start of SetUp, so a derived fixture has to set it in its constructor.
    bool windowDraws = true;
    ShippedGame shipped;
    HitFeedback* feedback = nullptr;
    Player* hero = nullptr;
    // Declared after `shipped` and therefore destroyed before it. TearDown has to take the pointer
    // back first, or the feedback would be left holding a dead one while the game shuts down.
    FeedbackSettings settings;
};

TEST_F(HitFeedbackTest, AHitOnAnEnemyQueuesAWhiteNumberAtItsPositionAndTheHudShowsIt) {
    Characters::Enemies::Enemy_Base* enemy = FirstEnemy();
    const int before = enemy->Health()->CurrentHealth();
    enemy->TakeDamage(Blow(7));
    const int taken = before - enemy->Health()->CurrentHealth();
    ASSERT_GT(taken, 0);

    // Read before any frame runs: the number is queued inside TakeDamage, and the enemy has not
    // moved, so the positions can be compared exactly.
    const HitFeedback::DamageNumber* n = Newest();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->heroHurt);
    EXPECT_EQ(n->value, taken);
    EXPECT_EQ(n->origin, enemy->transform().Position());
    // Converting to vec3 drops the alpha, so fading does not affect the comparison.
    EXPECT_EQ(glm::vec3(feedback->NumberColor(*n)), glm::vec3(1.0f)) << "the hero's hits are white";
    EXPECT_EQ(feedback->VignetteAlpha(), 0.0f) << "only the hero's own hurt reddens the screen";

    // Queuing alone shows nothing; the label gets its text when a frame runs.
    shipped.engine->RunFrames(1);
    const auto labels = ShownLabels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), std::to_string(taken)), labels.end())
        << "the HUD draws the number";
}

TEST_F(HitFeedbackTest, AHitOnTheHeroQueuesARedNumberShakesTheDrawnViewAndShowsTheVignette) {
    Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    int taken = 0;
    HitHero(10, taken);
    ASSERT_GT(taken, 0);

    const HitFeedback::DamageNumber* n = Newest();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->heroHurt);
    EXPECT_EQ(n->value, taken);
    EXPECT_EQ(n->origin, hero->transform().Position());
    // Bounds and not one exact colour, so another shade of red in the settings still passes.
    const glm::vec4 color = feedback->NumberColor(*n);
    EXPECT_GT(color.r, 0.8f);
    EXPECT_LT(color.g, 0.5f) << "damage the hero takes is red";

    // The frame carries the shake over to the camera and the alpha over to the vignette image.
    shipped.engine->RunFrames(1);
    EXPECT_GT(glm::length(camera->ViewOffset()), 0.0f);
    EXPECT_EQ(camera->View().position, camera->transform().Position())
        << "the shake moves the drawn view only, never the camera the game reads";
    const Platform::Image* vignette = Vignette();
    ASSERT_NE(vignette, nullptr);
    EXPECT_TRUE(vignette->Enabled());
    EXPECT_GT(vignette->Color().a, 0.0f);
    EXPECT_FALSE(vignette->RaycastTarget()) << "the vignette never swallows a tap";
}

TEST_F(HitFeedbackTest, NumbersShakeAndVignetteAreGoneOnceTheirTimeIsUp) {
    int taken = 0;
    HitHero(10, taken);
    // Copied out at once, since the slot may expire or be used again while frames run. From here
    // on the birth time identifies the hero's number.
    const double bornAt = Newest()->bornAt;
    // Waiting for the longest of the three lets one wait cover them all.
    const double longest =
        std::max({settings.damageNumbers.seconds, settings.cameraShake.seconds, settings.vignette.seconds});
    shipped.engine->RunUntil([&] { return shipped.engine->time().time - bornAt > longest; }, 600);
    // One more frame, so that labels, camera and vignette have been updated after the time ran
    // out.
    shipped.engine->RunFrames(1);

    for (const auto& n : feedback->Numbers()) {
        EXPECT_FALSE(n.live && n.bornAt == bornAt) << "the hero's number expired";
        if (n.live) {
            // Numbers born during the wait may still be live, but none may be older than its
            // lifetime.
            EXPECT_LT(shipped.engine->time().time - n.bornAt, settings.damageNumbers.seconds);
        }
    }
    // A label left behind by an expired number would push the count above that of the live ones.
    EXPECT_LE(static_cast<int>(ShownLabels().size()), feedback->LiveNumberCount());
    // An enemy may have hurt the hero again meanwhile: the jolt and the red edge are checked when
    // no hurt of the hero is recent (a red number outlives both).
    const bool hurtSince =
        std::any_of(feedback->Numbers().begin(), feedback->Numbers().end(),
                    [](const HitFeedback::DamageNumber& n) { return n.live && n.heroHurt; });
    if (!hurtSince) {
        EXPECT_EQ(Platform::Camera::Main()->ViewOffset(), glm::vec3(0.0f));
        EXPECT_FALSE(Vignette()->Enabled());
    }
}

TEST_F(HitFeedbackTest, EachSwitchTurnsOnlyItsOwnEffectOff) {
    struct Case {
        const char* name;
        std::function<void(FeedbackSettings&)> turnOff;
        // What is expected with the switch off, in the order in which the loop checks it.
        bool number, shake, vignette, pop, flash;
    };
    // The first row switches nothing off and shows that all five effects do appear. In each later
    // row exactly one flag is false, which catches a switch that also silences a neighbour.
    const Case cases[] = {
        {"all on", [](FeedbackSettings&) {}, true, true, true, true, true},
        {"damage numbers", [](FeedbackSettings& s) { s.damageNumbers.enabled = false; }, false, true, true,
         true, true},
        {"camera shake", [](FeedbackSettings& s) { s.cameraShake.enabled = false; }, true, false, true, true,
         true},
        {"vignette", [](FeedbackSettings& s) { s.vignette.enabled = false; }, true, true, false, true, true},
        {"pick-up pop", [](FeedbackSettings& s) { s.pickupPop.enabled = false; }, true, true, true, false,
         true},
        {"muzzle flash", [](FeedbackSettings& s) { s.muzzleFlash.enabled = false; }, true, true, true, true,
         false},
    };
    FeedbackSettings asShipped;
    CopySwitches(settings, asShipped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the shipped state again, otherwise the switches turned off by
        // earlier rows would stay off.
        CopySwitches(asShipped, settings);
        c.turnOff(settings);
        // Let every earlier effect run out first (and a frame pass: one muzzle flashes once a frame).
        shipped.engine->RunFrames(1);
        shipped.engine->RunUntil(
            [&] {
                return Platform::Camera::Main()->ViewOffset() == glm::vec3(0.0f) && !Vignette()->Enabled();
            },
            600);
        // Numbers from earlier rows may still be live, so the check below looks for a rise and not
        // for a fixed count.
        const int numbersBefore = feedback->LiveNumberCount();
        int taken = 0;
        HitHero(3, taken);
        ASSERT_GT(taken, 0);
        EXPECT_EQ(feedback->LiveNumberCount() > numbersBefore, c.number);
        // Asked of the feedback directly, because no frame has run since the blow and the camera
        // has not yet been given the offset.
        EXPECT_EQ(glm::length(feedback->ShakeOffset()) > 0.0f, c.shake);
        EXPECT_EQ(feedback->VignetteAlpha() > 0.0f, c.vignette);

        int before = Plays();
        HitFeedback::PickedUp(hero->transform().Position(), HitFeedback::Pickup::Coin);
        EXPECT_EQ(Plays() > before, c.pop);
        // Counted afresh, so the play of the pick-up pop is not taken for a muzzle flash.
        before = Plays();
        HitFeedback::EnemyShot(hero->transform());
        EXPECT_EQ(Plays() > before, c.flash);
        EXPECT_EQ(HitFeedback::MuzzleFlashOn(), c.flash) << "the hero's firearm follows the same switch";
    }
}

TEST_F(HitFeedbackTest, TheExitGlowPlaysWhileTheOpenDoorStandsAndNotWhenSwitchedOff) {
    // A bare object is enough: the glow needs something to stand at and to vanish with.
    Platform::GameObject& door = shipped.engine->CreateObject("Door");
    HitFeedback::ExitDoorOpened(door);
    shipped.engine->RunFrames(1);
    EXPECT_TRUE(feedback->ExitGlowPlaying());
    shipped.engine->Destroy(door);
    // Leaves time for the door to be destroyed and for the feedback to notice that it is gone.
    shipped.engine->RunFrames(2);
    EXPECT_FALSE(feedback->ExitGlowPlaying()) << "the glow goes with its door";

    // The feedback reads this object through its pointer, so the change counts without another
    // SetSettings. The second door is opened after the switch; a glow already playing is not
    // covered here.
    settings.exitGlow.enabled = false;
    Platform::GameObject& another = shipped.engine->CreateObject("Door");
    HitFeedback::ExitDoorOpened(another);
    shipped.engine->RunFrames(1);
    EXPECT_FALSE(feedback->ExitGlowPlaying());
}

class HeadlessHitFeedbackTest : public HitFeedbackTest {
protected:
    // The constructor runs before SetUp, in time for the flag to reach RenderWorld before the game
    // boots.
    HeadlessHitFeedbackTest() { windowDraws = false; }
};

TEST_F(HeadlessHitFeedbackTest, NumbersAreQueuedAndExpireButNoLabelOrEffectIsBuilt) {
    // Both counts are taken before the first blow and compared at the end, so a label built at any
    // point in between and kept would show.
    const std::size_t components = feedback->gameObject().Components().size();
    const int children = feedback->transform().ChildCount();
    int taken = 0;
    HitHero(10, taken);
    ASSERT_NE(Newest(), nullptr);
    EXPECT_TRUE(Newest()->heroHurt);
    const int plays = Plays();
    HitFeedback::PickedUp(hero->transform().Position(), HitFeedback::Pickup::Heart);
    HitFeedback::EnemyShot(hero->transform());
    // The switches for both effects are still as shipped, so it is the lack of a window that keeps
    // the count unchanged.
    EXPECT_EQ(Plays(), plays);

    const double bornAt = Newest()->bornAt;
    shipped.engine->RunUntil(
        [&] { return shipped.engine->time().time - bornAt > settings.damageNumbers.seconds; }, 600);
    shipped.engine->RunFrames(1);
    for (const auto& n : feedback->Numbers())
        EXPECT_FALSE(n.live && n.bornAt == bornAt);
    EXPECT_EQ(feedback->gameObject().Components().size(), components);
    EXPECT_EQ(feedback->transform().ChildCount(), children);
}

// Every field but the wall-clock ones, which differ from run to run.
std::string WithoutWallClock(const std::string& out) {
    std::string kept;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Parsing without exceptions yields a discarded value for a line that is not JSON, and
        // such lines are dropped from the comparison.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded())
            continue;
        // `erase` returns the next element, so the loop advances either by erasing or by `next`,
        // never both. Only keys at the top level of a line are looked at.
        for (auto it = json.begin(); it != json.end();)
            it = it.key().find("wall") != std::string::npos ? json.erase(it) : std::next(it);
        kept += json.dump() + "\n";
    }
    return kept;
}

TEST(HitFeedbackSimTest, ASimWithEveryEffectSwitchedOffPlaysTheSameGame) {
    AppTest::CommandRunner runner;
    const std::filesystem::path shippedContent = Platform::ContentFolder::Current();
    ASSERT_FALSE(shippedContent.empty());
    // The copy lies in the first runner's scratch folder, so that runner has to live until the
    // second run is over.
    const std::filesystem::path quiet = runner.scratch.path / "content";
    std::filesystem::copy(shippedContent, quiet, std::filesystem::copy_options::recursive);
    const std::filesystem::path asset = quiet / "assets" / "Settings" / "Feedback.json";
    std::ifstream in(asset);
    auto json = nlohmann::json::parse(in);
    // Closed before the same file is opened again for writing.
    in.close();
    // Goes through whatever effects the asset lists, so one added later is switched off too.
    for (auto& [name, effect] : json["fields"].items())
        effect["enabled"] = false;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run reads it.
    std::ofstream(asset) << json.dump(2);

    // Both runs use the same seed and number of levels, which leaves the switches as the
    // difference between them.
    const auto on = runner.Run("sim --levels 3 --seed 2");
    ASSERT_EQ(on.exitCode, 0) << on.err;
    AppTest::CommandRunner second;
    const auto off = second.Run("--content '" + quiet.string() + "' sim --levels 3 --seed 2");
    ASSERT_EQ(off.exitCode, 0) << off.err;
    EXPECT_EQ(WithoutWallClock(on.out), WithoutWallClock(off.out));
    // Two empty outputs would also be equal, for instance if no line had parsed as JSON.
    EXPECT_NE(WithoutWallClock(on.out), "");
}

}  // namespace
