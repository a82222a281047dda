// Contact damage in a scene stepped frame by frame with the real physics: a hero walks into an
// enemy's touch volume, stands in it, leaves and comes back; the hits he takes are the timeline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mechanics/AttackCollider.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "mechanics/TouchDamageCollider.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestHelpers.h"

namespace {

using Mechanics::Attack::AttackCollider;
using Mechanics::Attack::AttackData;
using Mechanics::Attack::AttackSystem;
using Mechanics::Attack::ClearLastTriggeredBodiesMode;
using Mechanics::Attack::ColliderTriggeretMode;
using Mechanics::Attack::TouchDamageCollider;

using Hero = TestSupport::RecordingHeroBody;

// Distances decide contact: the hero's sphere has radius 0.5 and the touch volume radius 1, so
// they meet when their centres are less than 1.5 apart. Inside is 0.5 away from the origin, Away
// is 6.
const glm::vec3 Inside{0.5f, 0, 0};
const glm::vec3 Away{-6, 0, 0};

class TouchDamageAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        hero = &AddBody("hero", "Player");
        enemy = &engine.CreateObject("enemy");
        enemy->SetActive(false);
        health = &enemy->AddComponent<Mechanics::Health::HealthSystem>();
        system = &enemy->AddComponent<AttackSystem>();
        Remember(system->lastTriggeredBodiesController);
        Platform::GameObject& volume = engine.CreateObject("touch", enemy);
        auto& sphere = volume.AddComponent<Platform::SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(1);
        collider = &volume.AddComponent<AttackCollider>();
        collider->tags = {"Player"};
        collider->attackCollider = &sphere;
        touch = &volume.AddComponent<TouchDamageCollider>();
        touch->attackColliders = {collider};
        touch->testAttackData.SetDamage(7);
        Remember(touch->lastTriggeredBodiesController);
        system->touchDamageCollider = touch;
    }
    static void Remember(Mechanics::Attack::TriggeredBodiesController& controller) {
        controller.clearTriggeredBodiesModes = {ClearLastTriggeredBodiesMode::Delay};
        controller.delayRemoveTriggeredBody = 1;
    }
    Hero& AddBody(const std::string& name, const std::string& tag) {
        Platform::GameObject& go = engine.CreateObject(name);
        go.SetTag(tag);
        go.transform().SetPosition(Away);
        go.AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
        return go.AddComponent<Hero>();
    }
    void Activate(std::vector<ColliderTriggeretMode> modes) {
        collider->colliderTriggeretModes = std::move(modes);
        enemy->SetActive(true);
        health->OnDead.Subscribe([this] { system->SetWorkState(false); });  // as the enemy base does
    }
    void RunSeconds(double seconds) { TestSupport::RunSeconds(engine, seconds); }

    Platform::Engine engine;
    Hero* hero = nullptr;
    Platform::GameObject* enemy = nullptr;
    Mechanics::Health::HealthSystem* health = nullptr;
    AttackSystem* system = nullptr;
    AttackCollider* collider = nullptr;
    TouchDamageCollider* touch = nullptr;
};

TEST_F(TouchDamageAttackTest, OnEnterHurtsOncePerEntryHoweverLongTheHeroStays) {
    Activate({ColliderTriggeretMode::OnEnter});
    hero->transform().SetPosition(Inside);
    // Three seconds outlast the one-second memory more than twice, so a single hit shows that
    // staying in contact does not count as a new entry.
    RunSeconds(3);
    EXPECT_EQ(hero->damages, std::vector<int>{7});
    hero->transform().SetPosition(Away);
    // The hero has to be away for some physics steps, or the move out and back would not register
    // as leaving and entering again.
    RunSeconds(0.5);
    hero->transform().SetPosition(Inside);
    RunSeconds(0.5);
    EXPECT_EQ(hero->damages, (std::vector<int>{7, 7})) << "a new entry after the remembrance is a new hit";
}

TEST_F(TouchDamageAttackTest, OnStayHurtsOncePerRemembranceWhileTheHeroStaysInContact) {
    Activate({ColliderTriggeretMode::OnStay});
    hero->transform().SetPosition(Inside);
    // Hits are due at about 0, 1 and 2 seconds; the fourth would come at 3, so stopping at 2.5
    // leaves half a second of margin on either side.
    RunSeconds(2.5);
    ASSERT_EQ(hero->damages, (std::vector<int>{7, 7, 7})) << "once a second, not once per physics step";
    EXPECT_NEAR(hero->times[1] - hero->times[0], 1.0, 0.05);
    EXPECT_NEAR(hero->times[2] - hero->times[1], 1.0, 0.05);
    hero->transform().SetPosition(Away);
    // Longer than the memory, so a contact that had not ended would show up as a fourth hit.
    RunSeconds(2);
    EXPECT_EQ(hero->damages.size(), 3u);
}

// Each body fails just one condition: the ally can take hits but has the wrong tag, while the rock
// has the right tag but no hit body.
TEST_F(TouchDamageAttackTest, BodiesWithAnUnlistedTagOrWithoutHitBodyAreLeftAlone) {
    Hero& ally = AddBody("ally", "Enemy");
    Platform::GameObject& rock = engine.CreateObject("rock");
    rock.SetTag("Player");
    rock.AddComponent<Platform::SphereCollider>();
    Activate({ColliderTriggeretMode::OnEnter, ColliderTriggeretMode::OnStay});
    ally.transform().SetPosition(Inside);
    rock.transform().SetPosition(Inside);
    RunSeconds(1);
    EXPECT_TRUE(ally.damages.empty());
    // A rejected body must not enter the memory either, so the list is checked as well as the
    // damage.
    EXPECT_TRUE(touch->lastTriggeredBodiesController.AllTriggeredBodies().empty());
}

TEST_F(TouchDamageAttackTest, IsTakeDamageAddsADirectHitToTheSystemsOne) {
    // With this flag the collider hurts the body itself, besides the hit dealt through the attack
    // system, so one entry gives 7 twice.
    touch->isTakeDamage = true;
    Activate({ColliderTriggeretMode::OnEnter});
    hero->transform().SetPosition(Inside);
    RunSeconds(0.2);
    EXPECT_EQ(hero->damages, (std::vector<int>{7, 7}));
}

TEST_F(TouchDamageAttackTest, ADeadEnemyStopsBurningTheHeroInContact) {
    Activate({ColliderTriggeretMode::OnStay});
    hero->transform().SetPosition(Inside);
    // Half a second holds the first hit only, and the enemy dies before the second one falls due
    // at about one second.
    RunSeconds(0.5);
    // Death reaches the touch volume through the OnDead subscription made in Activate, which
    // switches the system's work state off; the next check expects the volume's object to be
    // inactive as a result.
    health->Damage(1000);
    EXPECT_FALSE(touch->gameObject().ActiveSelf());
    RunSeconds(3);
    EXPECT_EQ(hero->damages, std::vector<int>{7});
}

TEST_F(TouchDamageAttackTest, ContactDamageCannotBeStartedOrFinishedLikeAnAttack) {
    Activate({ColliderTriggeretMode::OnEnter});
    EXPECT_THROW(touch->StartAttack(&hero->transform()), NotImplementedError);
    EXPECT_THROW(touch->FinishAttack(), NotImplementedError);
}

}  // namespace
