#pragma once
// A slide-in: puts an object at a start point and moves it to a target point. The HUD keeps one per
// sliding part (the top bar, the pause button, the coin counter) and plays them each time it shows.
// A plain record held by its owner, not a component: the points are objects of the layout, so the
// slide follows the screen's size.
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Tween.h"

namespace Platform {
class GameObject;
}

class MoveToTweenAnimation {
public:
    static void Describe(Platform::TypeBuilder<MoveToTweenAnimation>& t);

    /// Kills the slide in progress, puts moveObject at startPos and moves it to targetPos over
    /// `duration` seconds of scaled time (linear), then calls `onCompleted` when one is given. Does
    /// nothing when none of the three is set, and logs when only some are (or are gone).
    void Play(std::function<void()> onCompleted = {});
    /// A linear slide of `moved` from `from` to `to` over `seconds` of scaled time. The two points are
    /// read at every step, so a slide that starts before the layout has placed them, or while the
    /// screen changes size, still ends on the target. Stops when `moved` is destroyed.
    static Platform::Tween Slide(Platform::GameObject& moved, Platform::GameObject& from,
                                 Platform::GameObject& to, float seconds);
    /// The slide in progress; an inactive handle when none runs.
    const Platform::Tween& CurrentTween() const { return tween; }

    Platform::Ref<Platform::GameObject> moveObject;
    Platform::Ref<Platform::GameObject> startPos;
    Platform::Ref<Platform::GameObject> targetPos;
    /// Seconds; negative values count as 0.
    float duration = 0.35f;

private:
    Platform::Tween tween;
};
