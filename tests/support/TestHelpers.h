#pragma once
// Small pieces many game tests share: a hero body that records the hits reaching it, and running an
// engine for a stretch of game time.
#include <functional>
#include <memory>
#include <vector>

#include "mechanics/HealthSystem.h"
#include "mechanics/IHitBody.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace TestSupport {

/// The hero's hit body for tests that need no hero controller: it records the damage of every hit it
/// takes, and the scaled time the hit landed, and never loses health.
class RecordingHeroBody : public Platform::Component, public IHitBody {
    GA_COMPONENT(RecordingHeroBody, Platform::Component)
public:
    void TakeDamage(const Mechanics::Attack::AttackData& attackData) override;
    void Heal(int) override {}
    HitBodyData GetHitBodyData() override { return HitBodyData(&gameObject()); }
    std::unique_ptr<Mechanics::Health::HealthSystem> GetHealthSystem() override { return nullptr; }

    std::vector<int> damages;   ///< each hit's damage, in the order they landed
    std::vector<double> times;  ///< engine time of each hit, matching `damages`
};

/// Steps `engine` frame by frame until `seconds` of game time have passed (a frame landing a hair
/// short of the mark counts as there), calling `eachFrame` after every step when given.
void RunSeconds(Platform::Engine& engine, double seconds, const std::function<void()>& eachFrame = {});

}  // namespace TestSupport
