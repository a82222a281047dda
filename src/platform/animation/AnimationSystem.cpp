#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"

namespace Platform {

void AnimationSystem::Add(Animator& animator) {
    if (animator.systemSlot >= 0)
        return;
    animator.systemSlot = static_cast<int>(animators.size());
    animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator.systemSlot < 0)
        return;
    animators[static_cast<std::size_t>(animator.systemSlot)] = nullptr;
    animator.systemSlot = -1;
    ++holes;
    // Callbacks of one animator may switch others off mid-frame: the list keeps its shape until the
    // frame's pass is over.
    if (!iterating && holes > animators.size() / 2)
        Compact();
}

void AnimationSystem::Compact() {
    std::size_t kept = 0;
    for (Animator* a : animators) {
        if (a == nullptr)
            continue;
        a->systemSlot = static_cast<int>(kept);
        animators[kept++] = a;
    }
    animators.resize(kept);
    holes = 0;
}

void AnimationSystem::AfterUpdate() {
    const Time& time = engine.time();
    iterating = true;
    // Animators enabled by a callback in this pass are appended and wait for the next frame.
    const std::size_t count = animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators[i];
        if (a == nullptr || !a->HasStarted())
            continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime
                                                                     : time.deltaTime);
    }
    iterating = false;
    if (holes > 0)
        Compact();
}

}  // namespace Platform
