// The hero's talent readers against stored talents: his full health at start and after a pick, the 60
// points a max-health pick gives, damage block, healing and reload speed.
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "animations/CharacterAnimatorController.h"
#include "boosters/talents/TalentsScene.h"
#include "pickups/PowerUp.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "weapons/Firearm.h"

namespace TalentsTest {
namespace {

// Checks that a hero built from the "Hero" template takes his maximum health, damage block,
// healing and reload speed from the talents manager. A test stores talents or makes catalogue
// ones, calls Hero() to bring up the manager and then the hero, acts on him, and compares his
// health or an animator value. Stored text has to be in place before Hero(), because the manager
// reads the store when it is created. The manager and the hero pointer are shared through the
// fixture, so later Manager() calls return the same manager.
class TalentsOnTheHeroTest : public TalentsScene {
protected:
    /// The hero from his template, started and enabled, after the manager (he subscribes at start).
    Player& Hero() {
        // The first call also fixes the catalogue: a talent made after it is not in allTalents.
        Manager();
        Platform::GameObject* original = engine->Content().Template("Hero");
        EXPECT_NE(original, nullptr);
        Platform::GameObject& go = engine->Instantiate(*original, {0, 1.05f, 0}, glm::quat(1, 0, 0, 0));
        engine->RunFrames(2);
        hero = go.GetComponent<Player>();
        EXPECT_NE(hero, nullptr);
        hero->EnablePlayer(true);
        return *hero;
    }
    /// Walks the hero into a health power-up of `percent`.
    void PickUpHealth(int percent) {
        std::string error;
        auto root = engine->Content().BuildObject(
            nlohmann::json::parse(R"({"name": "PowerUp", "components": [{"type": "SphereCollider",
                "fields": {"isTrigger": true}}, {"type": "PowerUp", "fields": {"isBulletPowerUp": false,
                "isHealthPowerUp": true, "healthRestore": )" +
                                  std::to_string(percent) + "}}]}"),
            "test", error);
        // A failed ASSERT leaves only this helper, so the calling test would carry on to its own
        // checks.
        ASSERT_TRUE(root) << error;
        // Taken before the move below, which leaves root empty while the object lives on in the
        // engine.
        Platform::GameObject& go = *root;
        engine->AddLiveTree(std::move(root), &engine->ActiveScene(), nullptr);
        // The trigger handler is called directly, so no overlap or physics step is needed.
        hero->OnTriggerEnter(*go.GetComponent<Platform::Collider>());
        engine->Destroy(go);
    }

    // Null until Hero() has run, so PickUpHealth() may only be called after it.
    Player* hero = nullptr;
};

TEST_F(TalentsOnTheHeroTest, APickRaisesTheMaximumFirstThenAddsSixtyHealthCappedAtIt) {
    Talent& heart = MakeTalent("BigHeart", BuffType::AddToMaxHealth, NumberType::Parcent, 20);
    Talent& greed = MakeTalent("Greed", BuffType::AddToGetMoney, NumberType::Parcent, 25);
    Player& player = Hero();
    TalentsManager& talents = Manager();
    std::vector<std::string> timeline;
    auto state = [&] {
        return "full " + std::to_string(player.GetFullHealth()) + " health " +
               std::to_string(player.GetCurrentHealth());
    };
    // Heard after the hero, who subscribed when he started.
    talents.OnUsedTalentsUpdate.Subscribe([&] {
        // Looks up BigHeart whichever talent was picked, which is why the update for Greed still
        // reports level 2.
        const auto record = talents.GetTalentData("BigHeart");
        const bool saved = StoredText().value_or("").find(R"("Key":"BigHeart")") != std::string::npos;
        timeline.push_back(std::string("update ") + (saved ? "saved " : "unsaved ") + "level " +
                           std::to_string(record ? record->Level : 0) + ", " + state());
    });
    talents.OnAddedTalent.Subscribe(
        [&](Talent& t) { timeline.push_back("added " + t.Key() + ", " + state()); });

    player.SetHealth(70);
    talents.AddTalentToPlayer(heart);  // 70 + 60 is above the new 120
    player.SetHealth(10);
    talents.AddTalentToPlayer(heart);  // 10 + 60 is below the new 140
    talents.AddTalentToPlayer(greed);  // no max-health entry: no health given
    EXPECT_EQ(timeline, (std::vector<std::string>{
                            "update saved level 1, full 120 health 70",
                            "added BigHeart, full 120 health 120",
                            "update saved level 2, full 140 health 10",
                            "added BigHeart, full 140 health 70",
                            "update saved level 2, full 140 health 70",
                            "added Greed, full 140 health 70",
                        }));
}

// The percentage is taken of the base 100, not of the sum with the flat bonus: 100 + 50 + 20 =
// 170, where 20 % of 150 would have led to 180.
TEST_F(TalentsOnTheHeroTest, TalentsStoredBeforeTheRunRaiseTheMaximumTheHeroStartsWith) {
    Store(R"([{"Key":"ThickSkin","BuffValues":[{"BuffType":0,"NumberType":0,"Value":25.0}],"Level":2},)"
          R"({"Key":"BigHeart","BuffValues":[{"BuffType":0,"NumberType":1,"Value":20.0}],"Level":1}])");
    Player& player = Hero();
    EXPECT_EQ(player.GetFullHealth(), 170) << "100 + 25 x 2 + 20 % of 100";
    EXPECT_EQ(player.GetCurrentHealth(), 170);
}

TEST_F(TalentsOnTheHeroTest, ABlockTakesItsSumOffAHitAndAHitNeverHeals) {
    struct Case {
        const char* what;
        float block;  // 0: no block talent
        int hit;
        int lost;
    };
    const Case cases[] = {
        {"no block", 0, 10, 10},
        {"a block of 4", 4, 10, 6},
        {"a block as large as the hit", 10, 10, 0},
        {"a block larger than the hit leaves health as it was", 15, 10, 0},
    };
    Player& player = Hero();
    TalentsManager& talents = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One hero and one manager serve all the cases, so a block left from the case before would
        // still count in this one.
        talents.ClearTalentsToPlayer();
        if (c.block > 0)
            talents.AddTalentToPlayer(
                MakeTalent("Armor", BuffType::AddToBlockDamage, NumberType::Ordinary, c.block));
        // 50 is well below full health, so a block of 15 against a hit of 10 would show up as 55
        // if the surplus healed him.
        player.SetHealth(50);
        player.Hit(c.hit);
        EXPECT_EQ(player.GetCurrentHealth(), 50 - c.lost);
    }
}

TEST_F(TalentsOnTheHeroTest, HealingAndReloadSpeedAskTheStoredTalents) {
    Store(R"([{"Key":"FieldMedic","BuffValues":[{"BuffType":2,"NumberType":1,"Value":50.0}],"Level":1},)"
          R"({"Key":"QuickHands","BuffValues":[{"BuffType":4,"NumberType":1,"Value":30.0}],"Level":2}])");
    Player& player = Hero();
    // Low enough that 40 + 37 stays under the full 100 and the cap cannot hide a wrong amount.
    player.SetHealth(40);
    PickUpHealth(25);
    EXPECT_EQ(player.GetCurrentHealth(), 77) << "100 x trunc(25 + 12.5) / 100 = 37 healed";

    Weapons::Firearm* firearm = player.GetNowFirearm();
    ASSERT_NE(firearm, nullptr);
    // Raising the event takes the place of a real reload; no frame runs before the animator is
    // read.
    firearm->OnStartReloading.Raise();
    auto* animator = player.gameObject().GetComponentInChildren<Animations::CharacterAnimatorController>();
    ASSERT_NE(animator, nullptr);
    // Levels add up rather than compound: 1 + 2 x 0.3 = 1.6, not 1.3 x 1.3 = 1.69.
    EXPECT_FLOAT_EQ(animator->Animator()->GetFloat("ReloadMultiplineSpeed"), 1.6f);
}

}  // namespace
}  // namespace TalentsTest
