#pragma once
// A handle to a sequence: tweens, pauses and callbacks laid out on one timeline and played as one
// tween (loops, delay, time mode, kill and completion apply to the whole; the timeline itself plays
// linearly, so ease the tweens on it). Build it before it first
// advances; a tween added to it must not have started and stops being a tween of its own.
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::DOScale(card, 1.1f, d));           // at the end of the timeline
//   s.Insert(0, Tweens::DOMove(card, middle, d));        // at a given time
//   s.AppendInterval(d + 1).OnComplete([&] { Close(); });
//
// Each tween on a timeline reads its start value when the timeline first reaches it, so two moves
// of one object appended one after the other chain. On a Restart loop every tween goes back to its
// start value and callbacks run again.
#include <functional>

#include "platform/ui/Tween.h"

namespace Platform {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::uint64_t id) : Tween(id) {}

    /// Adds `tween` at the end of the timeline.
    Sequence Append(const Tween& tween) const;
    /// Adds `tween` at the start time of the item added last, so both run together.
    Sequence Join(const Tween& tween) const;
    /// Adds `tween` at `atSeconds` from the timeline's start.
    Sequence Insert(float atSeconds, const Tween& tween) const;
    /// Adds a pause at the end of the timeline.
    Sequence AppendInterval(float seconds) const;
    /// Adds a call at the end of the timeline.
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

    // The tween settings, returning the sequence for chaining.
    Sequence SetUpdate(bool unscaled) const;
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Sequence SetDelay(float seconds) const;
    Sequence OnComplete(std::function<void()> callback) const;
    Sequence OnUpdate(std::function<void()> callback) const;
};

}  // namespace Platform
