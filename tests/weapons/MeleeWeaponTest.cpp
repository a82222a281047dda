// The melee weapon on its own: which volumes are live when, and what a live volume reports.
#include "weapons/MeleeWeapon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mechanics/AttackCollider.h"
#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestHelpers.h"

namespace {

using Mechanics::Attack::AttackCollider;
using Mechanics::Attack::ColliderTriggeretMode;
using Strings = std::vector<std::string>;
using Weapons::MeleeWeapon;
using Weapons::WeaponAttackResult;

using Hero = TestSupport::RecordingHeroBody;

// Puts a hero and a sword at the same spot, so a live blade touches the hero without any movement.
// The tests add blades first, then activate the sword, then swing.
class MeleeWeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        Platform::GameObject& heroObject = engine.CreateObject("hero");
        heroObject.SetTag("Player");
        heroObject.AddComponent<Platform::SphereCollider>().SetRadius(0.4f);
        heroObject.AddComponent<Hero>();
        sword = &engine.CreateObject("sword");
        // Kept inactive so that the blades can be attached before the weapon becomes active.
        sword->SetActive(false);
        weapon = &sword->AddComponent<MeleeWeapon>();
    }
    Platform::SphereCollider& AddBlade() {
        Platform::GameObject& blade = engine.CreateObject("blade", sword);
        auto& volume = blade.AddComponent<Platform::SphereCollider>();
        volume.SetIsTrigger(true);
        // Starts switched off; StartAttack has to switch it on and FinishAttack off again, which
        // the tests read through the returned volume.
        volume.SetEnabled(false);
        auto& collider = blade.AddComponent<AttackCollider>();
        collider.tags = {"Player"};
        // Reports a body that stays in the volume, not one that enters it, so the first step of
        // contact is silent.
        collider.colliderTriggeretModes = {ColliderTriggeretMode::OnStay};
        collider.attackCollider = &volume;
        weapon->attackColliders.push_back(&collider);
        return volume;
    }
    // Both subscriptions write to the same log, so it shows the order of the two events as well as
    // their number.
    void Activate() {
        sword->SetActive(true);
        weapon->SubscribeOnResultWeaponAttack([this](Weapons::Weapon_Base&, WeaponAttackResult r) {
            log.push_back(r == WeaponAttackResult::Hit ? "Hit" : "other result");
        });
        weapon->SubscribeOnHitTarget(
            [this](Weapons::Weapon_Base&, const HitBodyData& h) { log.push_back(h.GameObject()->Name()); });
    }

    Platform::Engine engine;
    Platform::GameObject* sword = nullptr;
    MeleeWeapon* weapon = nullptr;
    Strings log;
};

TEST_F(MeleeWeaponTest, ALiveVolumeReportsTheHitThenTheBodyOnEveryStepItStays) {
    Platform::SphereCollider& volume = AddBlade();
    Activate();
    weapon->StartAttack(nullptr);
    EXPECT_TRUE(volume.Enabled());
    engine.RunFrames(3);  // the first step is the entry, which this blade does not report
    // Three steps are one entry and two stays. Each stay logs the result before the body, which
    // makes four lines.
    EXPECT_EQ(log, (Strings{"Hit", "hero", "Hit", "hero"}));
    weapon->FinishAttack();
    EXPECT_FALSE(volume.Enabled());
    engine.RunFrames(3);
    // The hero is still inside the blade, so a volume left on would have added more lines during
    // these three steps.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(MeleeWeaponTest, FinishingWithoutAStartLeavesTheVolumesOffAndSaysNothing) {
    // The blade overlaps the hero here too, so the empty log shows that the volume stayed off, not
    // that nothing was in reach.
    Platform::SphereCollider& volume = AddBlade();
    Activate();
    weapon->FinishAttack();
    engine.RunFrames(3);
    EXPECT_FALSE(volume.Enabled());
    EXPECT_TRUE(log.empty());
}

TEST_F(MeleeWeaponTest, AWeaponWithoutVolumesSwingsWithoutReportingAnything) {
    Activate();
    weapon->StartAttack(nullptr);
    engine.RunFrames(3);
    weapon->FinishAttack();
    EXPECT_TRUE(log.empty());
}

TEST_F(MeleeWeaponTest, AttackingWithoutASwingIsNotSupported) {
    Activate();
    // Damage from this weapon goes through StartAttack and FinishAttack; the single-call attack
    // throws instead of doing nothing.
    EXPECT_THROW(weapon->Attack(nullptr), NotImplementedError);
}

}  // namespace
