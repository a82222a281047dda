/*
 * Puts a hero built from his content template into an empty arena and checks how he moves, aims,
 * shoots, swaps weapons, takes hits and uses pick-ups. The fixture owns the engine, and its raw
 * pointers refer to objects that live there. A test acts through the stick, through enemies handed
 * to the generator or by calling the hero directly. It then steps frames of a chosen length and
 * reads the result from getters or from event subscriptions. Events matter where order or timing
 * inside a frame is checked, because getters show only how things stand once a step is over.
 */
#include "player/Player.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "animations/AnimationResponce.h"
#include "animations/CharacterAnimatorController.h"
#include "animations/CharacterAnimatorEventSender.h"
#include "characters/enemies/Enemy_Base.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "generators/EnemyGenerator.h"
#include "mechanics/HealthSystem.h"
#include "pickups/PowerUp.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/physics/Collider.h"
#include "platform/services/Device.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"

namespace {

using Animations::CharacterAnimationState;

// Counts the plays of the state it is placed on.
class FirePlayCounter : public Platform::StateMachineBehaviour {
    GA_STATE_BEHAVIOUR(FirePlayCounter, Platform::StateMachineBehaviour)
public:
    static void Describe(Platform::TypeBuilder<FirePlayCounter>&) {}
    void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo&, int) override { ++plays; }
    // Static because the animator creates the behaviour from the rig's JSON and the test holds no
    // pointer to it. The count outlives an engine, so a test has to zero it before it starts
    // counting.
    static inline int plays = 0;
};
// The long-frame test asks for this behaviour by its type name in JSON, which works only for a
// registered type.
GA_REGISTER_STATE_BEHAVIOUR(FirePlayCounter)

Platform::EngineSettings RealClock() {
    Platform::EngineSettings s;
    s.realClock = true;  // every frame's length is set by the test
    return s;
}

// The hero from his own template, an enemy generator and a joystick in an empty arena, stepped at
// 60 frames per second unless a test asks for a longer frame.
class PlayerTest : public ::testing::Test {
protected:
    // The engine is a member and is built before SetUp runs, so the clock setting has to go in
    // here.
    PlayerTest() : engine(RealClock()) {}

    // The generator and the stick exist before the hero does. He is given the stick, gets two
    // frames in the arena and is enabled last, so a test body starts with a hero already in play.
    void SetUp() override {
        engine.NewScene("arena");
        generator = &engine.CreateObject("EnemyGenerator").AddComponent<Generators::EnemyGenerator>();
        stick = &engine.CreateObject("Joystick").AddComponent<Platform::FloatingJoystick>();
        Platform::GameObject* heroTemplate = engine.Content().Template("Hero");
        ASSERT_NE(heroTemplate, nullptr);
        // glm::quat takes w first, so this is no rotation and the hero starts out facing +z. The
        // height of 1.05 is the one the movement test expects him to keep.
        Platform::GameObject& go = engine.Instantiate(*heroTemplate, {0, 1.05f, 0}, glm::quat(1, 0, 0, 0));
        hero = go.GetComponent<Player>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the hero
        // without checking him again.
        ASSERT_NE(hero, nullptr);
        hero->SetFloatingJoyStick(stick);
        animator = go.GetComponentInChildren<Animations::CharacterAnimatorController>();
        Frames(2);
        hero->EnablePlayer(true);
    }

    void Frames(int n, float seconds = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            // Set anew before each step, since the engine leaves the length of every frame to the
            // test.
            engine.SetNextFrameSeconds(seconds);
            engine.Step();
        }
    }
    // Health is set up before Enemy_Base is added and the generator is told last, so it is handed
    // a finished target. The engine owns the object; the reference is good until the object is
    // destroyed.
    Characters::Enemies::Enemy_Base& Enemy(const glm::vec3& at) {
        Platform::GameObject& go = engine.CreateObject("Enemy");
        go.transform().SetPosition(at);
        go.AddComponent<Mechanics::Health::HealthSystem>().Init(1000000, 1000000);
        auto& enemy = go.AddComponent<Characters::Enemies::Enemy_Base>();
        generator->AddSpawnedEnemy(enemy);
        return enemy;
    }
    /// Steps 1/60 s frames until `done`; false after `maxFrames`.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        // The condition is asked before each step, so one that already holds costs no frame.
        for (int i = 0; i < maxFrames && !done(); ++i)
            Frames(1);
        // Asked once more so that a condition met by the very last step still counts. It can
        // therefore run maxFrames + 1 times and must give the same answer when asked twice in a
        // row.
        return done();
    }
    /// A power-up of `fields` beside the hero, walked into at once.
    void PickUp(const std::string& fields) {
        std::string error;
        auto root = engine.Content().BuildObject(
            nlohmann::json::parse(R"({"name": "PowerUp", "components": [{"type": "SphereCollider",
                "fields": {"isTrigger": true}}, {"type": "PowerUp", "fields": )" +
                                  fields + "}]}"),
            "test", error);
        ASSERT_TRUE(root) << error;
        // Taken before ownership moves to the engine in the next call; root is empty after that,
        // while the object itself stays where it is.
        Platform::GameObject& go = *root;
        engine.AddLiveTree(std::move(root), &engine.ActiveScene(), nullptr);
        // Calls the trigger handler directly instead of waiting for physics to notice the overlap,
        // so the caller can check the effect without stepping a frame.
        hero->OnTriggerEnter(*go.GetComponent<Platform::Collider>());
        engine.Destroy(go);
    }
    glm::vec3 Forward() const { return hero->transform().Rotation() * glm::vec3(0, 0, 1); }
    // Looks only at the hero's direct children, and the first one with the name decides. The
    // result is null when no child has it.
    Weapons::Firearm* Firearm(const std::string& name) const {
        for (const auto& child : hero->gameObject().Children())
            if (child->Name() == name)
                return child->GetComponent<Weapons::Firearm>();
        return nullptr;
    }

    Platform::Engine engine;
    Generators::EnemyGenerator* generator = nullptr;
    Platform::FloatingJoystick* stick = nullptr;
    Player* hero = nullptr;
    Animations::CharacterAnimatorController* animator = nullptr;
};

TEST_F(PlayerTest, TheHeroFacesTheClosestTargetOnlyOnceTheStickIsReleased) {
    Enemy({8, 1, 0});
    // On the ground the three targets are 8, about 4.24 and 9 away from the start. After walking d
    // along +z the squared distance to this one is d² - 6d + 18, still below d² + 64 and (9 + d)²,
    // so the walk can't change which is closest.
    auto& closest = Enemy({-3, 1, 3});
    Enemy({0, 1, -9});

    stick->SetAxes(0, 1);
    Frames(30);
    EXPECT_EQ(hero->NearestEnemy(), nullptr);
    EXPECT_GT(glm::dot(Forward(), glm::vec3(0, 0, 1)), 0.999f);
    EXPECT_NEAR(hero->transform().Position().y, 1.05f, 1e-5);
    EXPECT_FLOAT_EQ(hero->AttackTimer(), hero->FireRate());

    stick->Release();
    // One frame is enough to choose the target; turning towards it is given a further second
    // below.
    Frames(1);
    EXPECT_EQ(hero->NearestEnemy(), &closest.gameObject());
    Frames(60);
    glm::vec3 toTarget = closest.transform().Position() - hero->transform().Position();
    // The target stands at height 1 and the hero at 1.05, so the height is dropped and only the
    // heading on the ground is compared.
    toTarget.y = 0;
    EXPECT_GT(glm::dot(Forward(), glm::normalize(toTarget)), 0.99f);
    EXPECT_NEAR(hero->transform().Position().y, 1.05f, 1e-5);
}

TEST_F(PlayerTest, ShotsLeaveOnlyOnTheShotFrameAndNeverFasterThanTheFireInterval) {
    Enemy({0, 1, 6});
    Weapons::Firearm* pistol = hero->GetNowFirearm();
    ASSERT_NE(pistol, nullptr);
    std::vector<double> shotTimes;
    pistol->OnShot.Subscribe([&] {
        shotTimes.push_back(engine.time().time);
        // Read inside the callback, at the moment of the shot; by the end of the step the animator
        // may have moved on to another state.
        const auto state = animator->Animator()->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(state.IsName("Fire"));
        // The time can run past 1 when a state repeats, so only the part within the current play
        // is compared: 2.35 counts as 0.35.
        EXPECT_NEAR(std::fmod(state.normalizedTime, 1.0f), 0.35f, 0.05f);
    });
    Frames(300);
    // With fewer than two shots the loop below would have nothing to compare and would pass.
    ASSERT_GE(shotTimes.size(), 2u);
    // Compares each shot with the one before it; the 1e-4 allows for rounding in the summed frame
    // times.
    for (std::size_t i = 1; i < shotTimes.size(); ++i)
        EXPECT_GE(shotTimes[i] - shotTimes[i - 1], hero->FireRate() - 1e-4);
}

TEST_F(PlayerTest, AWeaponSwapAnnouncesItselfThenChangesHandsOnTheSwapFrame) {
    Weapons::Firearm* pistol = Firearm("Pistol");
    Weapons::Firearm* rifle = Firearm("Rifle");
    Weapons::Firearm* shotgun = Firearm("Shotgun");
    ASSERT_TRUE(pistol && rifle && shotgun);
    std::vector<std::string> log;
    hero->OnStartChangeWeapon.Subscribe(
        [&](Weapons::Firearm& f) { log.push_back("start " + f.gameObject().Name()); });
    // Also logs the firearm the hero reports at that moment, which shows that the hand has changed
    // before the event goes out.
    hero->OnChangedWeapon.Subscribe([&](Weapons::Firearm& f) {
        log.push_back("changed " + f.gameObject().Name() + " holding " +
                      hero->GetNowFirearm()->gameObject().Name());
    });

    // Two pick-ups before the swap frame: both announce, only the later one is taken.
    hero->ChangeBullet(&rifle->Bullet()->gameObject(), 0);
    // Has to stay short of the swap frame, or the rifle would reach the hand before the shotgun is
    // picked up.
    Frames(2);
    hero->ChangeBullet(&shotgun->Bullet()->gameObject(), 0);
    EXPECT_EQ(hero->GetNowFirearm(), pistol);
    Frames(60);
    // A single "changed" line shows that the overtaken rifle swap was dropped, not carried out
    // first and then replaced.
    EXPECT_EQ(log,
              (std::vector<std::string>{"start Rifle", "start Shotgun", "changed Shotgun holding Shotgun"}));
    EXPECT_EQ(hero->GetNowFirearm(), shotgun);
    EXPECT_TRUE(shotgun->gameObject().ActiveSelf());
    EXPECT_FALSE(pistol->gameObject().ActiveSelf());
    EXPECT_EQ(animator->NowFirearmType(), Weapons::FirearmType::Shotgun);
}

TEST_F(PlayerTest, HitsLowerHealthByTheHerosRuleAndDeathComesOnce) {
    EXPECT_EQ(hero->GetCurrentHealth(), 100);
    hero->Hit(10);
    EXPECT_EQ(hero->GetCurrentHealth(), 90);
    auto& device = engine.GetSystem<Platform::Device>();
    // Counted after the first hit, so the final check covers just the last two: the deadly hit
    // adds one action and the hit on a disabled hero adds none.
    const std::size_t vibrations = device.Actions().size();

    // Takes 1000 from the 90 that are left; health stops at 0 and does not go down to -910.
    hero->Hit(1000);
    EXPECT_EQ(hero->GetCurrentHealth(), 0);
    EXPECT_FALSE(hero->IsPlayerEnabled());
    EXPECT_TRUE(animator->IsDead());
    // The dead flag is up within the call to Hit, but the animator needs frames to reach the Death
    // state.
    Frames(30);
    EXPECT_EQ(animator->NowAnimationState(), CharacterAnimationState::Death);

    hero->Hit(10);  // disabled: nothing changes, no vibration
    EXPECT_EQ(hero->GetCurrentHealth(), 0);
    EXPECT_EQ(device.Actions().size(), vibrations + 1);
}

TEST_F(PlayerTest, AHealthPickUpHealsAShareOfFullHealthUpToItAndAlwaysCountsAHeart) {
    struct Case {
        int before;
        int percent;
        int after;
    };
    // Full health is 100, so 25 percent is 25 points: 50 becomes 75, while 90 would become 115 and
    // is held at 100. The last case restores nothing and still has to count a heart.
    for (const Case c : {Case{50, 25, 75}, Case{90, 25, 100}, Case{100, 25, 100}, Case{40, 0, 40}}) {
        SCOPED_TRACE(c.before);
        hero->SetHealth(c.before);
        auto& level = GameDataManager::GetGameSessionData().LevelSessionData();
        // The level data is reached through a static call and keeps its count from case to case,
        // so the check is for one more than before, not for a fixed number.
        const int hearts = level.CountPickedHeart();
        PickUp(R"({"isBulletPowerUp": false, "isHealthPowerUp": true, "healthRestore": )" +
               std::to_string(c.percent) + "}");
        EXPECT_EQ(hero->GetCurrentHealth(), c.after);
        EXPECT_EQ(level.CountPickedHeart(), hearts + 1);
    }
}

TEST_F(PlayerTest, AWeaponPickUpOfTheFirearmInHandSwapsAndRefillsItsMagazine) {
    Weapons::Firearm* pistol = hero->GetNowFirearm();
    ASSERT_NE(pistol, nullptr);
    Enemy({0, 1, 6});
    // Waits for at least one shot, because with a full magazine the refill check at the end would
    // prove nothing.
    ASSERT_TRUE(FramesUntil(
        [&] { return pistol->NowCountBulletsInMagazine() < pistol->CountBulletsInMagazine(); }, 300));
    int changes = 0;
    hero->OnChangedWeapon.Subscribe([&](Weapons::Firearm&) { ++changes; });
    PickUp(R"({"bulletGO": {"template": "Bullets/PistolBullet"}})");
    EXPECT_TRUE(animator->IsSwipedWeapon());
    ASSERT_TRUE(FramesUntil([&] { return changes == 1; }, 60));
    EXPECT_EQ(hero->GetNowFirearm(), pistol);
    EXPECT_TRUE(pistol->gameObject().ActiveSelf());
    EXPECT_EQ(pistol->NowCountBulletsInMagazine(), pistol->CountBulletsInMagazine());
}

// What the HUD's weapon card reads: the firearm in hand counts as reloading from the empty magazine
// until the reload clip is over, in play, with nothing but the hero's own animator to end it.
TEST_F(PlayerTest, TheFirearmInHandIsReloadingFromItsLastBulletUntilTheReloadClipIsOver) {
    struct Case {
        const char* what;
        bool pickUpDuringTheClip;  // a weapon pick-up gives the reload up half way
    };
    for (const Case& c : {Case{"the clip plays out", false}, Case{"a weapon pick-up breaks it off", true}}) {
        SCOPED_TRACE(c.what);
        Weapons::Firearm* pistol = hero->GetNowFirearm();
        ASSERT_NE(pistol, nullptr);
        // Both cases use the same pistol, so it is set up again before each.
        pistol->Init();
        auto& enemy = Enemy({0, 1, 6});
        std::vector<std::string> log;
        auto reloading = [&] { return std::string(pistol->IsReloading() ? "reloading" : "not reloading"); };
        // A run of shots leaves a single "shot" line, so the expected log does not depend on the
        // size of the magazine.
        const auto shotId = pistol->OnShot.Subscribe([&] {
            if (log.empty() || log.back() != "shot")
                log.push_back("shot");
        });
        const auto reloadId =
            pistol->OnStartReloading.Subscribe([&] { log.push_back("reload: " + reloading()); });
        // Heard after the hero's own subscription, so the firearm has been told by now.
        const auto clipId = animator->OnReloadingWeapon.Subscribe([&](Animations::AnimationResponce stage) {
            // Whatever is neither Start nor End is logged as given up.
            const char* frame = stage == Animations::AnimationResponce::Start ? "clip start: "
                                : stage == Animations::AnimationResponce::End ? "clip end: "
                                                                              : "clip given up: ";
            log.push_back(frame + reloading());
        });

        ASSERT_TRUE(FramesUntil([&] { return animator->IsReloadingWeapon(); }, 1200))
            << "the magazine ran out";
        int framesInClip = 0;
        bool readyDuringClip = false;
        if (c.pickUpDuringTheClip) {
            Frames(5);
            ASSERT_TRUE(animator->IsReloadingWeapon());
            hero->ChangeBullet(&pistol->Bullet()->gameObject(), 0);
            EXPECT_FALSE(pistol->IsReloading()) << "given up with the clip, not at the swap frame";
        } else {
            // The limit of 600 frames, ten seconds, turns a clip that does not end into a failed
            // test and not an endless loop.
            while (animator->IsReloadingWeapon() && framesInClip < 600) {
                EXPECT_TRUE(pistol->IsReloading()) << "frame " << framesInClip << " of the clip";
                readyDuringClip = readyDuringClip || pistol->IsReadyToShot();
                Frames(1);
                ++framesInClip;
            }
            EXPECT_GT(framesInClip, 5) << "the clip takes its time";
            EXPECT_FALSE(readyDuringClip);
        }
        // The third log line is already a "shot", the one that emptied the magazine, so a longer
        // log is required before a closing "shot" counts as firing again.
        ASSERT_TRUE(FramesUntil(
            [&] { return log.size() > 3 && log.back() == "shot" && !pistol->IsReloading(); }, 600))
            << "shots follow once the reload is over";
        // The last bullet announces the reload before its own shot. Its "shot" therefore comes
        // after the reload line and is not swallowed as a repeat of the first.
        const std::vector<std::string> expected = {
            "shot",
            "reload: reloading",
            "shot",
            "clip start: reloading",
            c.pickUpDuringTheClip ? "clip given up: not reloading" : "clip end: not reloading",
            "shot"};
        EXPECT_EQ(log, expected);

        // The callbacks refer to the log and lambdas of this turn of the loop, so they must be
        // removed before those go out of scope.
        pistol->OnShot.Unsubscribe(shotId);
        pistol->OnStartReloading.Unsubscribe(reloadId);
        animator->OnReloadingWeapon.Unsubscribe(clipId);
        // Without a target for a second, the hero is done with this fight before the next case
        // begins.
        engine.Destroy(enemy.gameObject());
        Frames(60);
    }
}

// A long frame can enter the fire state and leave it again (into the reload that the shot itself
// asked for) before the frame ends, so the fire plays are counted where the animator enters them.
TEST_F(PlayerTest, LongFramesNeitherLoseNorDoubleAShot) {
    std::string error;
    std::optional<nlohmann::json> rig = engine.Content().ReadJson("assets/Animators/Hero.json", error);
    ASSERT_TRUE(rig) << error;
    // Changes only the copy that was read; it is served under a new name below, so the hero's own
    // rig file stays as it is.
    for (auto& state : (*rig)["fields"]["layers"][0]["states"])
        if (state["name"] == "Fire")
            state["behaviours"].push_back({{"type", "FirePlayCounter"}});
    engine.Content().AddFile("assets/Animators/HeroCounted.json", rig->dump());
    animator->Animator()->SetController(
        engine.Content().GetAsset<Platform::AnimatorController>("Animators/HeroCounted"));
    FirePlayCounter::plays = 0;

    Enemy({0, 1, 6});
    int shots = 0;
    int shotFrames = 0;
    hero->GetNowFirearm()->OnShot.Subscribe([&] { ++shots; });
    hero->gameObject()
        .GetComponentInChildren<Animations::CharacterAnimatorEventSender>()
        ->OnPistolShotEvent.Subscribe([&] { ++shotFrames; });
    bool reloaded = false;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1, 0.3f);  // longer than the fire clip's 0.14 s up to its shot frame
        reloaded = reloaded || animator->IsReloadingWeapon();
    }
    EXPECT_TRUE(reloaded) << "the magazine of 8 ran out at least once";
    // More plays than the magazine holds means that he fired again after a reload.
    EXPECT_GT(FirePlayCounter::plays, 8);
    // Equal counts rule out both faults: a lost shot would leave fewer shot frames than plays, a
    // doubled one more.
    EXPECT_EQ(shotFrames, FirePlayCounter::plays);
    EXPECT_EQ(shots, shotFrames);
}

}  // namespace
