#pragma once
// The enemy rig the enemy tests share: an animator asset with the parameters the enemy driver writes
// and clips that call the sender's operations at known frames, and a builder for object trees given
// in the content's JSON form.
//
// Clip timing at 60 frames per second (the headless default):
//   Attack  0.5 s, StartAttackEvent at 0.25 s (the hit frame), EndAttackEvent at 0.45 s; back to Idle
//           when "IsAttack" is cleared or the clip runs out
//   Dead    0.5 s, EndDeadEvent at 0.45 s
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "animations/AnimationResponce.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace EnemyTest {

/// Content name of the rig's animator asset.
inline constexpr const char* AnimatorAsset = "Animators/TestEnemyRig";

inline nlohmann::json Clip(const char* name, float length, bool loop, nlohmann::json events) {
    return {{"name", name}, {"length", length}, {"loop", loop}, {"events", std::move(events)}};
}

inline nlohmann::json Transition(const char* from, const char* to, const char* param, const char* mode) {
    return {{"from", from},         {"to", to},      {"conditions", {{{"param", param}, {"mode", mode}}}},
            {"hasExitTime", false}, {"duration", 0}, {"fixedDuration", true}};
}

/// Serves the rig's animator asset from memory.
inline void AddAnimatorAsset(Platform::Engine& engine) {
    const nlohmann::json parameters = {
        {{"name", "MoveSpeed"}, {"type", "Float"}, {"default", 0}},
        {{"name", "AttackIndex"}, {"type", "Int"}, {"default", 0}},
        {{"name", "IsAttack"}, {"type", "Bool"}, {"default", false}},
        {{"name", "IsDead"}, {"type", "Bool"}, {"default", false}},
        {{"name", "Dead"}, {"type", "Trigger"}},
        {{"name", "Idle"}, {"type", "Trigger"}},
        {{"name", "MoveSpeedMultipline"}, {"type", "Float"}, {"default", 1}},
    };
    const nlohmann::json states = {
        {{"name", "Idle"}, {"tag", "Idle"}, {"clip", Clip("idle", 1.0f, true, nlohmann::json::array())}},
        {{"name", "Attack"},
         {"tag", "Attack"},
         {"clip", Clip("attack", 0.5f, false,
                       {{{"time", 0.5}, {"function", "StartAttackEvent"}},
                        {{"time", 0.9}, {"function", "EndAttackEvent"}}})}},
        {{"name", "Dead"},
         {"tag", "Dead"},
         {"clip", Clip("dead", 0.5f, false, {{{"time", 0.9}, {"function", "EndDeadEvent"}}})}},
    };
    const nlohmann::json transitions = {
        Transition("Any", "Dead", "Dead", "If"),
        Transition("Idle", "Attack", "IsAttack", "If"),
        Transition("Attack", "Idle", "IsAttack", "IfNot"),
        // A clip that ran out goes back to Idle, so that an attack still asked for plays again.
        {{"from", "Attack"},
         {"to", "Idle"},
         {"conditions", nlohmann::json::array()},
         {"hasExitTime", true},
         {"exitTime", 1},
         {"duration", 0},
         {"fixedDuration", true}},
    };
    const nlohmann::json asset = {{"type", "AnimatorController"},
                                  {"fields",
                                   {{"parameters", parameters},
                                    {"layers",
                                     {{{"name", "Base"},
                                       {"weight", 1},
                                       {"defaultState", "Idle"},
                                       {"states", states},
                                       {"transitions", transitions}}}}}}};
    engine.Content().AddFile(std::string("assets/") + AnimatorAsset + ".json", asset.dump());
}

/// A content reference to the object with this id (and the component of this kind on it).
inline nlohmann::json Ref(const char* object, const char* component = nullptr) {
    nlohmann::json r = {{"object", object}};
    if (component != nullptr)
        r["component"] = component;
    return r;
}

/// The rig's model: the animator playing the rig's asset and the clip event receiver.
inline nlohmann::json Model() {
    return {{"name", "Model"},
            {"id", "model"},
            {"components",
             {{{"type", "Animator"}, {"fields", {{"controller", {{"asset", AnimatorAsset}}}}}},
              {{"type", "Characters.Enemies.Animations.EnemyAnimationsEventSender"}}}}};
}

/// Builds an object tree from its JSON form into the active scene; it wakes at once and starts on
/// the next frame.
inline Platform::GameObject& Build(Platform::Engine& engine, const nlohmann::json& object) {
    std::string error;
    auto root = engine.Content().BuildObject(object, "test", error);
    EXPECT_TRUE(root) << error;
    Platform::GameObject& ref = *root;
    engine.AddLiveTree(std::move(root), &engine.ActiveScene(), nullptr);
    return ref;
}

inline const char* Name(Animations::AnimationResponce r) {
    switch (r) {
        case Animations::AnimationResponce::None:
            return "None";
        case Animations::AnimationResponce::Start:
            return "Start";
        case Animations::AnimationResponce::Update:
            return "Update";
        case Animations::AnimationResponce::End:
            return "End";
        case Animations::AnimationResponce::Break:
            return "Break";
    }
    return "?";
}

}  // namespace EnemyTest
