// An object's component hooks: the union of what its components' kinds override, so the physics can
// skip objects that nothing on them would hear.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {

using Platform::TypeInfo;

// Overrides a single callback, so on its own it should contribute the trigger hook and not the
// collision one.
class HooksTriggerListener : public Platform::Component {
    GA_COMPONENT(HooksTriggerListener, Platform::Component)
protected:
    void OnTriggerEnter(Platform::Collider&) override {}
};

// Overrides nothing, as the counterpart that must not add any of the three physics hooks.
class HooksPlainData : public Platform::Component {
    GA_COMPONENT(HooksPlainData, Platform::Component)
};

GA_REGISTER_COMPONENT(HooksTriggerListener)
GA_REGISTER_COMPONENT(HooksPlainData)

TEST(ComponentHooks, AreThoseOfTheKindsOnTheObject) {
    Platform::Engine engine;
    Platform::GameObject& go = engine.CreateObject("thing");
    EXPECT_EQ(go.ComponentHooks(), 0u);
    go.AddComponent<HooksPlainData>();
    // Masked to the three physics hooks, so the check says nothing about other bits a plain
    // component might bring.
    EXPECT_EQ(
        go.ComponentHooks() & (TypeInfo::TriggerHook | TypeInfo::CollisionHook | TypeInfo::ControllerHitHook),
        0u);
    go.AddComponent<HooksTriggerListener>();
    EXPECT_NE(go.ComponentHooks() & TypeInfo::TriggerHook, 0u);
    // The trigger listener must raise its own bit only; otherwise the object would be offered
    // collisions it ignores.
    EXPECT_EQ(go.ComponentHooks() & TypeInfo::CollisionHook, 0u);
}

// The copy gets its component through Instantiate and not AddComponent, so its hooks have to be
// filled on that path too.
TEST(ComponentHooks, AreCopiedWithTheComponentsOfAnInstance) {
    Platform::Engine engine;
    Platform::GameObject& original = engine.CreateObject("original");
    original.AddComponent<HooksTriggerListener>();
    Platform::GameObject& copy = engine.Instantiate(original);
    EXPECT_NE(copy.ComponentHooks() & TypeInfo::TriggerHook, 0u);
}

}  // namespace
