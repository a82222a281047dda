// The crowd that bench/window_bench.sh --crowd measures: the same scene every run, made of every
// kind of character and shot, and nothing in it that plays the game.
#include "app/CrowdScene.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/MeshRenderer.h"

namespace {

// One line per live object: its path, world position and the kinds of its components.
std::string Describe(Platform::Engine& engine) {
    // The stream's default format keeps six significant digits, so position differences smaller
    // than that do not count.
    std::ostringstream out;
    engine.ForEachLiveObject([&](Platform::GameObject& go) {
        const glm::vec3 p = go.transform().Position();
        out << go.Name() << " " << p.x << " " << p.y << " " << p.z;
        // Components are written in the order the object holds them, so a changed order makes two
        // descriptions differ as well.
        for (const auto& c : go.Components())
            out << " " << c->Type().Name();
        out << "\n";
        return true;
    });
    return out.str();
}

// Both engines live in one process, so a build that drew on state left over from the previous one,
// such as a running random generator, would show up as a difference.
TEST(CrowdSceneTest, IsTheSameSceneEveryRunAndStaysTheSameAsItAnimates) {
    Platform::Engine first, second;
    ASSERT_TRUE(App::CrowdScene::Build(first));
    ASSERT_TRUE(App::CrowdScene::Build(second));
    EXPECT_EQ(Describe(first), Describe(second));
    for (int frame = 0; frame < 45; ++frame) {
        first.Step();
        second.Step();
    }
    EXPECT_EQ(Describe(first), Describe(second));
}

TEST(CrowdSceneTest, HoldsEveryKindOfCharacterAndShotAndNothingThatPlays) {
    Platform::Engine engine;
    ASSERT_TRUE(App::CrowdScene::Build(engine));
    std::set<std::string> kinds;
    int characters = 0, shots = 0, runners = 0;
    // Anything not listed fails the check at the end of the test, so a new component type that
    // only draws or animates has to be added here.
    const std::set<std::string> allowed = {"Transform", "MeshRenderer", "Animator", "Camera",
                                           "DirectionalLight"};
    for (const auto& root : engine.ActiveScene().Roots()) {
        const std::string name = root->Name();
        // Cuts the name at its last space, so "Enemies/Chicken 3" counts as "Enemies/Chicken"; a
        // name without a space stays whole. The fixed objects are compared by full name below
        // because "Main Camera" would be cut to "Main".
        const std::string kind = name.substr(0, name.rfind(' '));
        if (kind.rfind("Bullets/", 0) == 0) {
            ++shots;
            EXPECT_FALSE(root->GetComponentsInChildren<Platform::MeshRenderer>().empty()) << name;
        } else if (name != "Main Camera" && name != "Sun" && name != "Arena") {
            ++characters;
            kinds.insert(kind);
            const auto animators = root->GetComponentsInChildren<Platform::Animator>();
            EXPECT_FALSE(animators.empty()) << name << " has nothing to animate it";
            EXPECT_FALSE(root->GetComponentsInChildren<Platform::MeshRenderer>().empty()) << name;
            // Counts matching parameters, not characters: one with both parameters above 0.5, or
            // with several animators, adds more than one. That is why the total is only checked to
            // be above zero.
            for (Platform::Animator* a : animators)
                for (const char* speed : {"Speed", "MoveSpeed"})
                    if (a->HasParameter(speed) && a->GetFloat(speed) > 0.5f)
                        ++runners;
        }
    }
    EXPECT_EQ(characters, App::CrowdScene::CharacterCount);
    EXPECT_EQ(shots, App::CrowdScene::BulletCount);
    // Set equality works both ways: a missing kind fails, and so does a root object of a kind not
    // named here.
    EXPECT_EQ(kinds,
              (std::set<std::string>{"Hero", "Enemies/MeleeEnemy", "Enemies/ShotEnemy",
                                     "Enemies/FanShotEnemy", "Enemies/TouchMeleeEnemy", "Enemies/Chemicalman",
                                     "Enemies/Chicken", "Bosses/Boss1", "Bosses/Boss2", "Bosses/Boss3"}));
    EXPECT_GT(runners, 0) << "some of the crowd must run in place";
    // Visits the live objects and not just the roots, so a gameplay component on a child is found
    // too.
    engine.ForEachLiveObject([&](Platform::GameObject& go) {
        for (const auto& c : go.Components())
            EXPECT_TRUE(allowed.count(std::string(c->Type().Name())) == 1)
                << go.Name() << " keeps a " << c->Type().Name() << ", which plays the game";
        return true;
    });
}

}  // namespace

// Every root except the camera, the sun and the arena counts as an enemy, so any other object
// added to the lineup breaks the count of six.
TEST(CrowdSceneTest, TheLineupStandsEveryEnemyKindOnceEachDrawnAsItsOwnModel) {
    Platform::Engine engine;
    ASSERT_TRUE(App::CrowdScene::BuildLineup(engine));
    std::set<std::string> models;
    int enemies = 0;
    for (const auto& root : engine.ActiveScene().Roots()) {
        if (root->Name() == "Main Camera" || root->Name() == "Sun" || root->Name() == "Arena")
            continue;
        ++enemies;
        // Takes the last non-empty model name among the renderers, so parts drawn without a model
        // are passed over.
        std::string model;
        for (const auto* r : root->GetComponentsInChildren<Platform::MeshRenderer>())
            if (!r->Model().empty())
                model = r->Model();
        EXPECT_FALSE(model.empty()) << root->Name() << " is drawn without a model";
        models.insert(model);
    }
    EXPECT_EQ(6, enemies);
    // The set drops duplicates: if two of the six enemies shared a model, its size would be 5.
    EXPECT_EQ(6u, models.size()) << "every kind has a model of its own";
}
