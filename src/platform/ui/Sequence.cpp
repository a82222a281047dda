/*
 * Builds a timeline by passing each call, with this handle's id, to the current TweenManager,
 * which does the work on the sequence. The methods are const because they change the manager's
 * data, not the handle, and each returns a handle for chaining.
 */
#include "platform/ui/Sequence.h"

#include "platform/ui/TweenManager.h"

namespace Platform {

namespace {
// An id of 0 means an empty handle. For that, or when there is no current manager, this gives
// nullptr and the building calls do nothing, dropping any callback passed in.
TweenManager* Manager(std::uint64_t id) {
    return id != 0 ? TweenManager::Current() : nullptr;
}
}  // namespace

Sequence Sequence::Append(const Tween& tween) const {
    // The placement decides the position here, so the time is just a filler 0; only the Insert
    // calls pass a real one.
    if (TweenManager* m = Manager(id))
        m->AddToSequence(id, tween.Id(), TweenManager::Placement::Append, 0);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    if (TweenManager* m = Manager(id))
        m->AddToSequence(id, tween.Id(), TweenManager::Placement::Join, 0);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    if (TweenManager* m = Manager(id))
        m->AddToSequence(id, tween.Id(), TweenManager::Placement::Insert, atSeconds);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenManager* m = Manager(id))
        m->AddIntervalToSequence(id, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (TweenManager* m = Manager(id))
        m->AddCallbackToSequence(id, std::move(callback), TweenManager::Placement::Append, 0);
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (TweenManager* m = Manager(id))
        m->AddCallbackToSequence(id, std::move(callback), TweenManager::Placement::Insert, atSeconds);
    return *this;
}

// Hides the Tween setter of the same name so that the chain stays a Sequence and Append or Join
// can still follow.
Sequence Sequence::SetUpdate(bool unscaled) const {
    Tween::SetUpdate(unscaled);
    return *this;
}

Sequence Sequence::SetLoops(int loops, LoopType type) const {
    Tween::SetLoops(loops, type);
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const {
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence Sequence::OnUpdate(std::function<void()> callback) const {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

}  // namespace Platform
