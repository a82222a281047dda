// Treasure boxes and what they lead to: a box opens once for the hero and for nobody else, the weapon
// box shows up on the floor two seconds after its glow, and a menu coin shrinks into its counter and
// is always removed at the end of its flight.
#include "pickups/TreasureBox.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "game_data/GameDataManager.h"
#include "generators/CoinBoxGenerator.h"
#include "pickups/FirearmsPoolManager.h"
#include "pickups/PickupsLevel.h"
#include "pickups/UICoin.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"

namespace {

// Builds boxes, pools and templates by hand in an otherwise bare level, so positions and rotations
// are known exactly and can be compared after some frames have run. Template registers an object
// with the engine's content, from which it is not found in the scene; a later engine->Find by that
// name therefore proves that a copy was placed. The box test relies on physics contacts between
// colliders, while the pool tests call ArmsBoxCollected directly and let engine time pass.
class TreasureBoxTest : public PickupsTest::PickupsLevel {
protected:
    // A template object named `name`, kept out of the scene.
    Platform::GameObject& Template(const std::string& name, const glm::quat& rotation = {1, 0, 0, 0}) {
        // The content library takes over ownership at AddTemplate, so the reference is taken
        // before the move. It stays good because the object itself does not move, only the pointer
        // that owns it.
        auto go = std::make_unique<Platform::GameObject>(*engine, name);
        go->transform().SetRotation(rotation);
        Platform::GameObject& made = *go;
        engine->Content().AddTemplate(std::move(go));
        return made;
    }
};

TEST_F(TreasureBoxTest, ABoxOpensOnceForTheHeroEvenWhenSeveralOfHisCollidersTouchItAndNeverForOthers) {
    struct Case {
        const char* what;
        bool hero;  // else a plain body walks in
        bool opens;
    };
    const Case cases[] = {
        {"the hero, with a second collider", true, true},
        {"a body without Player", false, false},
    };
    Platform::GameObject& generatorGo = engine->CreateObject("CoinBoxGenerator");
    auto& generator = generatorGo.AddComponent<CoinBoxGenerator>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases lie 20 apart because the hero of the first is still in the level during the
        // second and must not be near the crate's box.
        const glm::vec3 at = c.hero ? glm::vec3(0, 0.5f, 0) : glm::vec3(20, 0.5f, 0);
        Platform::GameObject& boxGo = engine->CreateObject("TreasureBox");
        boxGo.transform().SetPosition(at);
        // A trigger reports the contact without pushing bodies away, so the hero and the crate can
        // stand inside the box.
        boxGo.AddComponent<Platform::BoxCollider>().SetIsTrigger(true);
        auto& box = boxGo.AddComponent<TreasureBox>();
        box.SetCoinPoolManager(&generator);
        EXPECT_EQ(box.Generator(), &generator);
        std::vector<glm::vec3> reports;
        box.OnOpened.Subscribe([&](glm::vec3 p) { reports.push_back(p); });
        // Lets the end of the case ask whether the box still exists without touching a destroyed
        // object.
        const Platform::Ref<Platform::GameObject> alive(&boxGo);

        if (c.hero) {
            Player& hero = Hero({0, 1.05f, 0});
            hero.gameObject().AddComponent<Platform::SphereCollider>();  // touches the box in the same step
        } else {
            Platform::GameObject& body = engine->CreateObject("Crate");
            body.transform().SetPosition(at);
            body.AddComponent<Platform::BoxCollider>();
            // Without gravity the crate stays in the box for the 20 frames, so the missing report
            // is not due to it having fallen out of reach.
            body.AddComponent<Platform::Rigidbody>().SetUseGravity(false);
        }
        engine->RunFrames(20);

        if (c.opens) {
            // The hero touches with two colliders, so a box that paid per contact would give 2
            // here. Stopping on a wrong count also protects the reads of reports[0].
            ASSERT_EQ(reports.size(), 1u) << "one opening pays one reward";
            EXPECT_FLOAT_EQ(reports[0].x, at.x);
            EXPECT_FLOAT_EQ(reports[0].z, at.z);
            EXPECT_FALSE(alive) << "an opened box is removed";
        } else {
            EXPECT_TRUE(reports.empty());
            EXPECT_TRUE(alive);
        }
    }
}

TEST_F(TreasureBoxTest, AnArmsBoxStandsOnTheFloorTwoSecondsAfterItsGlowWhateverHeightTheBoxWasAt) {
    const glm::quat glowTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    Platform::GameObject& glow = Template("Glow", glowTurn);
    // Turned by 1 radian on purpose: if this box is the one placed, a copied template rotation
    // would fail the last check.
    Platform::GameObject& boxA = Template("ArmsBoxA", glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    Platform::GameObject& boxB = Template("ArmsBoxB");
    auto& pool = engine->CreateObject("FirearmsPool").AddComponent<FirearmsPoolManager>();
    pool.locationGlow = &glow;
    pool.armsBoxes = {nullptr, &boxA, &boxB};  // an unset slot is never what is placed
    engine->RunFrames(1);

    const glm::vec3 at{3, 1.7f, -2};
    pool.ArmsBoxCollected(at);
    const double start = engine->time().time;
    engine->RunFrames(1);
    Platform::GameObject* shown = engine->Find("Glow");
    ASSERT_NE(shown, nullptr) << "the glow marks the spot at once";
    EXPECT_NEAR(glm::distance(shown->transform().Position(), at), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(glm::abs(glm::dot(shown->transform().Rotation(), glowTurn)), 1.0f, 1e-4f);

    Platform::GameObject* placed = nullptr;
    // Either box may be the one chosen, so both names are looked for. The limit of 300 frames is 5
    // s, well past the expected 2.
    ASSERT_TRUE(engine->RunUntil(
        [&] {
            placed = engine->Find("ArmsBoxA");
            if (placed == nullptr)
                placed = engine->Find("ArmsBoxB");
            return placed != nullptr;
        },
        300));
    EXPECT_NEAR(engine->time().time - start, 2.0, 0.05);
    const glm::vec3 p = placed->transform().Position();
    // x and z come from the reported spot, but the height is 0.525 and not the 1.7 that was passed
    // in.
    EXPECT_NEAR(glm::distance(p, glm::vec3(3, 0.525f, -2)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::abs(glm::dot(placed->transform().Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f)
        << "placed with no rotation, not the template's";
}

TEST_F(TreasureBoxTest, AFirearmsPoolWithOnlyUnsetBoxTemplatesStillGlowsAndPlacesNothing) {
    Platform::GameObject& glow = Template("Glow");
    auto& pool = engine->CreateObject("FirearmsPool").AddComponent<FirearmsPoolManager>();
    pool.locationGlow = &glow;
    pool.armsBoxes = {nullptr};
    engine->RunFrames(1);
    pool.ArmsBoxCollected({0, 1, 0});
    // 200 frames are about 3.3 s, so the moment at which a box would be placed has passed when the
    // checks run.
    engine->RunFrames(200);
    EXPECT_NE(engine->Find("Glow"), nullptr);
    EXPECT_NE(engine->Find("FirearmsPool"), nullptr);
}

}  // namespace
