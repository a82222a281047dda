// The pickup generators on a small level: the power-up draw table, a drop of three glows and their
// power-ups in the order announced, the bounded search for a walkable place, the box patterns with
// their wrap past the last one, and what an opened box pays.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "generators/CoinBoxGenerator.h"
#include "generators/PowerUpGenerator.h"
#include "pickups/FirearmsPoolManager.h"
#include "pickups/PickupsLevel.h"
#include "pickups/PowerUp.h"
#include "pickups/TreasureBox.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/storage/StorageTestSupport.h"

namespace {

// Drives the power-up and coin-box generators on objects built at run time, and checks what they
// draw, place, schedule and report. The helpers build templates from JSON, a navigation grid and a
// power-up generator with its templates filled in. A test then calls the generator directly,
// advances the engine by frames where delays matter, and reads the outcome through events, getters
// and a search of the live objects by name. The engine and the save store come from the base
// fixture.
class PickupGeneratorsTest : public PickupsTest::PickupsLevel {
protected:
    // A template built from `json`, kept out of the scene.
    Platform::GameObject& Template(const nlohmann::json& json) {
        // EXPECT is used below because gtest's ASSERT macros return without a value, which a
        // function returning a reference cannot do; `error` puts the builder's reason into the
        // failure message.
        std::string error;
        auto root = engine->Content().BuildObject(json, "test", error);
        EXPECT_TRUE(root) << error;
        return engine->Content().AddTemplate(std::move(root));
    }
    Platform::GameObject& PowerUpTemplate(const std::string& name) {
        return Template(
            {{"name", name},
             {"components",
              {{{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}}}}, {{"type", "PowerUp"}}}}});
    }
    // A 20 x 20 grid of 1 m cells around the origin, every cell walkable unless `walls`.
    Platform::GridGraph& Grid(bool walls) {
        // Only width and depth are set, so the cell size and the centre come from the defaults of
        // GridGraphSettings.
        Platform::GridGraphSettings settings;
        settings.width = 20;
        settings.depth = 20;
        Platform::GridGraph& grid = engine->GetSystem<Platform::NavigationSystem>().CreateGraph(settings);
        if (walls)
            for (int x = 0; x < grid.Width(); ++x)
                for (int z = 0; z < grid.Depth(); ++z)
                    grid.SetWalkable(x, z, false);
        // The reference lets a test change single cells later, as the place search does when it
        // opens (13, 4).
        return grid;
    }
    PowerUpGenerator& Generator() {
        auto& generator = engine->CreateObject("Pickups").AddComponent<PowerUpGenerator>();
        // The order matters: TemplateIndexFor returns positions in this list, from 0 for Health
        // and 1 for Sniper up to 5 for Proton, 6 for Rocket and 7 for Spell.
        for (const char* name :
             {"Health", "Sniper", "Fireball", "Grenade", "Medium", "Proton", "Rocket", "Spell"})
            generator.powerUps.push_back(&PowerUpTemplate(name));
        generator.locationGlow = &Template({{"name", "Glow"}});
        // The frame runs only after the templates are assigned, so the component has them from its
        // first frame on.
        engine->RunFrames(1);
        return generator;
    }
    std::vector<Platform::GameObject*> Named(const std::string& name) {
        std::vector<Platform::GameObject*> found;
        engine->ForEachLiveObject([&](Platform::GameObject& go) {
            // Objects marked for destruction can still be visited by the walk, so they are left
            // out to keep the counts to what remains in play.
            if (go.Name() == name && !go.IsBeingDestroyed())
                found.push_back(&go);
            return true;
        });
        return found;
    }
};

TEST_F(PickupGeneratorsTest, TheDrawTableGivesTheSpellItsOwnRangeAndLaysTheOthersFromItsPercentage) {
    auto& generator = engine->CreateObject("Pickups").AddComponent<PowerUpGenerator>();
    struct Case {
        int from, to, index;
    };
    {
        SCOPED_TRACE("spell 10, proton 10, rocket 10");
        // The other percentages keep their defaults, which must take no range of their own, since
        // 30..100 all has to fall to index 0.
        generator.spellPrct = generator.protonPrct = generator.rocketPrct = 10;
        // The spell takes 1..10 inclusive, while the proton range is laid from 10 to 19. The draw
        // of 10 goes to the spell, so the proton keeps nine numbers, 11..19, and the rocket gets
        // its full ten.
        for (const Case c : {Case{1, 10, 7}, Case{11, 19, 5}, Case{20, 29, 6}, Case{30, 100, 0}})
            for (int r = c.from; r <= c.to; ++r)
                EXPECT_EQ(generator.TemplateIndexFor(r), c.index) << "r = " << r;
    }
    {
        SCOPED_TRACE("every kind");
        generator.spellPrct = 5;
        generator.protonPrct = 5;         // 5..9 (5 is the spell's)
        generator.rocketPrct = 10;        // 10..19
        generator.sniperPrct = 10;        // 20..29
        generator.fireballPrct = 10;      // 30..39
        generator.grenadePrct = 10;       // 40..49
        generator.mediumBulletPrct = 10;  // 50..59
        // The percentages add up to 60, so the last range ends at 59 and the 41 draws from 60 to
        // 100 are health. The spell has five numbers and the proton four, as 5 is claimed by both.
        for (const Case c : {Case{1, 5, 7}, Case{6, 9, 5}, Case{10, 19, 6}, Case{20, 29, 1}, Case{30, 39, 2},
                             Case{40, 49, 3}, Case{50, 59, 4}, Case{60, 100, 0}})
            for (int r = c.from; r <= c.to; ++r)
                EXPECT_EQ(generator.TemplateIndexFor(r), c.index) << "r = " << r;
    }
}

TEST_F(PickupGeneratorsTest, ADropGlowsAtThreePlacesAndTheirPowerUpsAppearTwoSecondsLaterInTheSameOrder) {
    Grid(false);
    PowerUpGenerator& generator = Generator();
    // Far longer than the roughly 2.7 s simulated here, so the power-ups are still waiting to
    // expire when they are checked.
    generator.expiryTime = 30;
    std::vector<glm::vec3> announced;
    std::vector<glm::vec3> created;
    generator.OnPowerUpAnnounced.Subscribe([&](glm::vec3 p) { announced.push_back(p); });
    generator.OnPowerUpCreated.Subscribe([&](PowerUp& p) { created.push_back(p.transform().Position()); });

    generator.GeneratePowerUps();
    // No frame has run since the call, so the places are announced within GeneratePowerUps itself.
    // The assertion also guards the indexing of `announced` further down.
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(Named("Glow").size(), 3u) << "three glows at once";
    for (const glm::vec3& p : announced)
        EXPECT_FLOAT_EQ(p.y, 0.525f);
    EXPECT_TRUE(generator.IsInvoking("GeneratePowerUps")) << "the next drop is scheduled";

    // The limit of 200 ends the wait if a power-up never comes, and the assertion on the count
    // then reports it.
    engine->RunUntil([&] { return created.size() == 3; }, 200);
    const double appeared = engine->time().time;
    ASSERT_EQ(created.size(), 3u);
    // The extra 1/60 is the frame already run in Generator(); the tolerance of 0.05 allows for
    // about three frames.
    EXPECT_NEAR(appeared, 2.0 + 1.0 / 60, 0.05);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(created[i].x, announced[i].x);
        EXPECT_FLOAT_EQ(created[i].z, announced[i].z);
        EXPECT_FLOAT_EQ(created[i].y, 0.8f);
    }
    // Every announced place has been used up by its power-up, so none is left over for the next
    // drop.
    EXPECT_TRUE(generator.Locations().empty());
    ASSERT_NE(generator.LastPowerUp(), nullptr);
    EXPECT_TRUE(generator.LastPowerUp()->IsInvoking("SetCollectedTrigger")) << "each power-up expires";
    // 40 frames are about 0.67 s, which takes the clock from about 2.0 s to 2.7 s, past the end of
    // the glows.
    engine->RunFrames(40);
    EXPECT_TRUE(Named("Glow").empty()) << "a glow lasts 2.5 s";
}

TEST_F(PickupGeneratorsTest, ANewStartForgetsThePlacesAnnouncedBeforeItsDelayedCallsWereCancelled) {
    Grid(false);
    PowerUpGenerator& generator = Generator();
    int created = 0;
    generator.OnPowerUpCreated.Subscribe([&](PowerUp&) { ++created; });
    generator.GeneratePowerUps();
    ASSERT_EQ(generator.Locations().size(), 3u);
    generator.CancelInvoke();  // how the session controller stops the cycle at a win
    generator.StartPowerUpGeneration();
    // Places are used in the order announced, so three left behind here would be taken first by
    // the next drop, away from its own glows.
    EXPECT_TRUE(generator.Locations().empty());
    EXPECT_FALSE(generator.IsInvoking()) << "no level number above 0 here: no drops";
    // 300 frames are five seconds, well past the two-second delay, so a delayed call that survived
    // would be counted.
    engine->RunFrames(300);
    EXPECT_EQ(created, 0);
}

TEST_F(PickupGeneratorsTest, ThePlaceSearchEndsOnAGridOfWallsWithOneWarningAndFindsALoneOpenNode) {
    Platform::GridGraph& grid = Grid(true);
    PowerUpGenerator& generator = Generator();
    {
        StorageTest::LogCapture log;
        generator.StartPowerUpGeneration();
        generator.GeneratePowerUps();
        // This drop fails like the one before it, yet one warning is expected: the message is not
        // repeated for each failed drop.
        generator.GeneratePowerUps();
        EXPECT_TRUE(Named("Glow").empty());
        EXPECT_FALSE(generator.IsInvoking("CreatePowerUp"));
        int warnings = 0;
        for (const auto& [level, line] : log.lines)
            warnings += line.find("no walkable node") != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, 1);
    }
    // One cell in 400 is now open. A search that tried only a few random cells would usually miss
    // it, but it must be found here.
    grid.SetWalkable(13, 4, true);
    glm::vec3 found{0};
    ASSERT_TRUE(PowerUpGenerator::FindWalkablePlace(grid, engine->random(), found));
    EXPECT_EQ(found, grid.WorldPosition(13, 4));
}

TEST_F(PickupGeneratorsTest, LevelsUseTheBoxPatternOfTheirNumberAndWrapPastTheLastPattern) {
    struct Case {
        int level, patterns, index;
    };
    // From level 3 on the index is (level - 3) % patterns: level 23 gives 20, level 24 gives 21 %
    // 21 = 0, level 70 gives 67 % 21 = 4. Levels 1 and 2 stay at 0 instead of going negative, and
    // -1 means there are no patterns.
    for (const Case c :
         {Case{1, 21, 0}, Case{2, 21, 0}, Case{3, 21, 0}, Case{4, 21, 1}, Case{23, 21, 20}, Case{24, 21, 0},
          Case{44, 21, 20}, Case{45, 21, 0}, Case{66, 21, 0}, Case{70, 21, 4}, Case{9, 0, -1}})
        EXPECT_EQ(CoinBoxGenerator::PatternIndexFor(c.level, c.patterns), c.index)
            << "level " << c.level << " of " << c.patterns;
}

TEST_F(PickupGeneratorsTest, BoxesStandHalfAMetreAboveTheMarksOfTheirPatternAndReportToTheGenerator) {
    auto& generator = engine->CreateObject("Pickups").AddComponent<CoinBoxGenerator>();
    generator.treasureBox = &Template(
        {{"name", "Box"},
         {"rotation", {0, 45, 0}},
         {"components",
          {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}, {{"type", "TreasureBox"}}}}});
    // The patterns hold two and three marks, so the number of boxes alone tells which one was
    // used.
    const std::vector<std::vector<glm::vec3>> marks = {{{1, 0, 2}, {-3, 0, 5}},
                                                       {{4, 0, 4}, {0, 0, 0}, {2, 0, -1}}};
    for (std::size_t p = 0; p < marks.size(); ++p) {
        Platform::GameObject& pattern = engine->CreateObject("Pattern" + std::to_string(p));
        for (const glm::vec3& m : marks[p])
            engine->CreateObject("Mark", &pattern).transform().SetPosition(m);
        generator.coinBoxPatterns.push_back(&pattern);
    }
    engine->RunFrames(1);
    // Level 48 is past both patterns: it wraps to pattern (48 - 3) % 2 = 1.
    generator.GenerateCoinBox(48);
    // Boxes are compared with marks by position in the list, which relies on their being created
    // in mark order and visited in that same order.
    const std::vector<Platform::GameObject*> boxes = Named("Box");
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = boxes[i]->transform().Position();
        EXPECT_NEAR(glm::distance(p, marks[1][i] + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-5f);
        // The template is turned by 45 degrees, so this shows that a box does not keep its
        // template's rotation. The absolute value is needed because q and -q are the same
        // rotation; a 45 degree turn would give about 0.92.
        EXPECT_NEAR(glm::abs(glm::dot(boxes[i]->transform().Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
        EXPECT_EQ(boxes[i]->GetComponent<TreasureBox>()->Generator(), &generator);
    }
}

TEST_F(PickupGeneratorsTest, AnOpenedBoxPaysFiveHundredUnsavedCoinsOrAWeaponBoxAboutHalfTheTime) {
    auto& currency = engine->CreateObject("Currency").AddComponent<Economy::CurrencyManager>();
    auto& generator = engine->CreateObject("Pickups").AddComponent<CoinBoxGenerator>();
    auto& arms = engine->CreateObject("Arms").AddComponent<FirearmsPoolManager>();
    arms.locationGlow = &Template({{"name", "ArmsGlow"}});
    generator.armsPoolManager = &arms;
    engine->RunFrames(1);
    // Passing true saves the 1000, which gives the store a known value to compare with after the
    // boxes are opened.
    currency.SetCoins(1000, true);
    std::vector<int> paid;
    generator.OnCoinBoxOpened.Subscribe([&](int coins) { paid.push_back(coins); });

    constexpr int Boxes = 60;
    for (int i = 0; i < Boxes; ++i)
        generator.CoinBoxCollected({0, 0.5f, 0});
    int coinBoxes = 0;
    // The event fires for weapon boxes too, with an amount other than 500, so the amount tells the
    // two kinds apart.
    for (int coins : paid)
        coinBoxes += coins == 500 ? 1 : 0;
    EXPECT_EQ(paid.size(), static_cast<std::size_t>(Boxes));
    // The draw is random, so the bounds are wide: between 15 and 45 of 60, nearly four standard
    // deviations either side of an even split.
    EXPECT_GT(coinBoxes, Boxes / 4);
    EXPECT_LT(coinBoxes, Boxes * 3 / 4);
    // The sums follow from the draws counted above, so they are exact whatever the split: 28 coin
    // boxes would give 14000 here and a balance of 15000.
    EXPECT_EQ(GameDataManager::GetGameSessionData().LevelSessionData().CountGetCoins(), 500 * coinBoxes);
    EXPECT_EQ(currency.GetCoins(), 1000 + 500 * coinBoxes);
    EXPECT_EQ(save->GetInt("coinsAvailable", -1), 1000) << "box coins are not saved";
    engine->RunFrames(1);
    EXPECT_EQ(static_cast<int>(Named("ArmsGlow").size()), Boxes - coinBoxes)
        << "one weapon box per other draw";
}

}  // namespace
