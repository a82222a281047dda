/*
 * Moves an object between two layout points by tweening a plain number from 0 to 1 and turning it
 * into a position at each step. Play checks the three designer-set references and keeps the tween,
 * while Slide builds it and can be used without a record. Because only the fraction is tweened,
 * the end points may move while the slide runs.
 */
#include "ui/MoveToTweenAnimation.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Tweens.h"

void MoveToTweenAnimation::Describe(Platform::TypeBuilder<MoveToTweenAnimation>& t) {
    t.Field("moveObject", &MoveToTweenAnimation::moveObject);
    t.Field("startPos", &MoveToTweenAnimation::startPos);
    t.Field("targetPos", &MoveToTweenAnimation::targetPos);
    t.Field("duration", &MoveToTweenAnimation::duration);
}

Platform::Tween MoveToTweenAnimation::Slide(Platform::GameObject& moved, Platform::GameObject& from,
                                            Platform::GameObject& to, float seconds) {
    // Placed at the start at once, so the object is not seen at its old place before the first
    // step.
    moved.transform().SetPosition(from.transform().Position());
    // Shared by the getter and the setter below, which outlive this call, so the value cannot be a
    // local variable.
    auto progress = std::make_shared<float>(0.0f);
    Platform::Ref<Platform::GameObject> movedRef = &moved;
    Platform::Ref<Platform::GameObject> fromRef = &from;
    Platform::Ref<Platform::GameObject> toRef = &to;
    return Platform::Tweens::To(
               &moved, [progress] { return *progress; },
               [progress, movedRef, fromRef, toRef](float t) {
                   *progress = t;
                   Platform::GameObject* m = movedRef.Get();
                   Platform::GameObject* a = fromRef.Get();
                   Platform::GameObject* b = toRef.Get();
                   if (m == nullptr || a == nullptr || b == nullptr)
                       return;
                   // With the points at x 100 and x 300, a fraction of 0.25 gives x 150.
                   m->transform().SetPosition(
                       glm::mix(a->transform().Position(), b->transform().Position(), t));
               },
               1.0f, std::max(seconds, 0.0f))
        .SetEase(Platform::Ease::Linear);
}

void MoveToTweenAnimation::Play(std::function<void()> onCompleted) {
    // Killed before the checks, so an old slide stops even when no new one can start, and two
    // slides never move the object at once.
    tween.Kill();
    Platform::GameObject* object = moveObject.Get();
    Platform::GameObject* from = startPos.Get();
    Platform::GameObject* to = targetPos.Get();
    if (object == nullptr || from == nullptr || to == nullptr) {
        // WasSet separates a reference that was left empty from one whose object is gone: with all
        // three left empty the return is silent, otherwise the warning follows. On both returns
        // onCompleted is not called.
        if (!moveObject.WasSet() && !startPos.WasSet() && !targetPos.WasSet())
            return;  // a layout without this slide
        Platform::Log::Warning(
            "MoveToTweenAnimation: moveObject, startPos or targetPos is not set; "
            "set all three in the layout");
        return;
    }
    tween = Slide(*object, *from, *to, duration);
    if (onCompleted)
        tween.OnComplete(std::move(onCompleted));
}
