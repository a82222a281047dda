#pragma once
// Advances every enabled animator once per frame, after the components' updates and routines (the
// engine's AfterUpdate), so events and state behaviours see this frame's parameters. Animators that
// have not started yet (made during this frame) wait for the next one, like every component.
#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine(engine) {}

    void AfterUpdate() override;

    /// Number of animators being advanced.
    std::size_t Count() const { return animators.size() - holes; }

    // ---- used by Animator ----
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    void Compact();

    Engine& engine;
    std::vector<Animator*> animators;  // enable order; nullptr where one was removed
    std::size_t holes = 0;
    bool iterating = false;
};

}  // namespace Platform
