// The one live copy of a manager: the first to wake holds the claim, a later copy removes its own
// object, the claim goes with its holder, and a pinned holder outlives scene changes.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

namespace {

// Claims in Awake and releases in OnDestroy, so the claim lasts as long as the component. The
// setUp flag shows whether Awake got past the claim.
class PinnedManager : public Platform::Component {
    GA_COMPONENT(PinnedManager, Platform::Component)
public:
    static PinnedManager* Instance() { return Platform::SingleInstance<PinnedManager>::Instance(); }
    bool setUp = false;

protected:
    void Awake() override {
        // A losing copy stays alive until the end of the frame, so it must return here before
        // doing any set-up.
        if (!Platform::SingleInstance<PinnedManager>::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
            return;
        setUp = true;
    }
    // Runs for a losing copy too, so Release has to leave the claim alone unless this component is
    // the holder.
    void OnDestroy() override { Platform::SingleInstance<PinnedManager>::Release(*this); }
};
GA_REGISTER_COMPONENT(PinnedManager)

class SceneManager : public Platform::Component {
    GA_COMPONENT(SceneManager, Platform::Component)
public:
    static SceneManager* Instance() { return Platform::SingleInstance<SceneManager>::Instance(); }

protected:
    void Awake() override {
        // The result is ignored because there is no set-up to skip.
        Platform::SingleInstance<SceneManager>::Claim(*this, Platform::SingleInstancePin::None);
    }
    void OnDestroy() override { Platform::SingleInstance<SceneManager>::Release(*this); }
};
GA_REGISTER_COMPONENT(SceneManager)

TEST(SingleInstanceTest, TheFirstCopyHoldsTheClaimAndASecondRemovesItsOwnObject) {
    Platform::Engine engine;
    engine.NewScene("first");
    Platform::GameObject& firstObject = engine.CreateObject("Manager");
    auto& first = firstObject.AddComponent<PinnedManager>();
    Platform::GameObject& secondObject = engine.CreateObject("Manager copy");
    auto& second = secondObject.AddComponent<PinnedManager>();
    // The plain references to the copy dangle once its object is destroyed; a Ref reads as null
    // instead, so it can be asked after the step.
    Platform::Ref<Platform::GameObject> secondRef(&secondObject);

    EXPECT_EQ(PinnedManager::Instance(), &first);
    EXPECT_TRUE(first.setUp);
    EXPECT_FALSE(second.setUp) << "the copy must leave its set-up undone";
    engine.Step();
    EXPECT_EQ(secondRef.Get(), nullptr) << "the copy's object is destroyed at the end of the frame";
    EXPECT_EQ(PinnedManager::Instance(), &first) << "the copy going must not release the holder's claim";

    engine.NewScene("second");
    engine.Step();
    EXPECT_EQ(PinnedManager::Instance(), &first) << "pinned: it outlives the scene it came in";

    // Destroys at once, with OnDestroy run before it returns, so the claim is free without a step.
    engine.DestroyImmediate(firstObject);
    EXPECT_EQ(PinnedManager::Instance(), nullptr);
}

TEST(SingleInstanceTest, AnUnpinnedHolderGoesWithItsSceneAndTheNextCopyClaimsAgain) {
    Platform::Engine engine;
    engine.NewScene("first");
    engine.CreateObject("Manager").AddComponent<SceneManager>();
    ASSERT_NE(SceneManager::Instance(), nullptr);

    engine.NewScene("second");
    // No step comes between: NewScene itself destroys the unpinned holder and so frees the claim.
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    auto& next = engine.CreateObject("Manager").AddComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), &next);
}

}  // namespace
