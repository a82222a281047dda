// The target marker follows its enemy across the floor at its own height and stays put without one.
#include "characters/enemies/DiskFollow.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace {

// Compares each axis within 1e-5, since adding the offset in floats may not give the exact
// decimal.
void ExpectAt(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class DiskFollowTest : public ::testing::Test {
protected:
    // The marker's height of 0.05 differs from the enemy's 1, so a copied height would show up,
    // and the offset moves it along z only.
    DiskFollowTest() {
        engine.NewScene("Level");
        enemy = &engine.CreateObject("Enemy");
        enemy->transform().SetPosition({3, 1, 4});
        Platform::GameObject& go = engine.CreateObject("TargetDisk");
        go.transform().SetPosition({0, 0.05f, 0});
        disk = &go.AddComponent<DiskFollow>();
        disk->SetOffset({0, 0, 0.5f});
    }

    // The engine's scene holds the objects; the two pointers only borrow them, and enemy must not
    // be used after it is destroyed.
    Platform::Engine engine;
    Platform::GameObject* enemy = nullptr;
    DiskFollow* disk = nullptr;
};

TEST_F(DiskFollowTest, TheMarkerStandsUnderItsTargetPlusTheOffsetAtItsOwnHeight) {
    disk->SetTarget(enemy);
    engine.Step();
    // z is 4 + 0.5 = 4.5, while y stays 0.05 instead of becoming 1.
    ExpectAt(disk->transform().Position(), {3, 0.05f, 4.5f});

    enemy->transform().SetPosition({-2, 3, 7});
    engine.RunFrames(2);
    ExpectAt(disk->transform().Position(), {-2, 0.05f, 7.5f});
}

TEST_F(DiskFollowTest, AMarkerWithoutATargetOrWhoseTargetIsGoneStaysWhereItIs) {
    engine.RunFrames(3);
    ExpectAt(disk->transform().Position(), {0, 0.05f, 0});

    disk->SetTarget(enemy);
    engine.Step();
    // After this the target reads as null, and the marker keeps its last followed place instead of
    // returning to its start at the origin.
    engine.Destroy(*enemy);
    engine.RunFrames(3);
    EXPECT_EQ(disk->Target(), nullptr);
    ExpectAt(disk->transform().Position(), {3, 0.05f, 4.5f});
}

}  // namespace
