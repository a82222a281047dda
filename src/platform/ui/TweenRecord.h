#pragma once
// The state of one tween or sequence. Engine-private: the TweenManager owns top-level records and a
// sequence owns the records on its timeline; game code holds Tween / Sequence handles.
//
// Times are record-local seconds from 0 (the delay comes first) to Span(). Goto moves between two
// such times in either direction (backwards only when a yoyo sequence plays its items back) and
// applies and calls exactly what lies between them, so an item is not re-applied once the timeline
// has passed it and code may change its target afterwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Ease.h"
#include "platform/ui/Tween.h"

namespace Platform {

struct TweenRecord {
    struct Item {
        double at = 0;                       ///< start on the owning sequence's timeline
        std::unique_ptr<TweenRecord> tween;  ///< set for tween items
        std::function<void()> callback;      ///< set for callback items
        double Span() const { return tween ? tween->Span() : 0.0; }
    };

    std::uint64_t id = 0;
    bool isSequence = false;
    double duration = 0;  ///< one loop; for a sequence the end of its timeline
    double delay = 0;
    int loops = 1;  ///< -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // A tweener: reads the start value from its target, then applies an eased fraction (may
    // overshoot 0..1). Both are only called while `target` (when set) is alive.
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> capture;
    std::function<void(float)> apply;

    // A sequence: items in the order added until it starts, then by start time.
    std::vector<Item> items;
    double lastAddedAt = 0;

    TweenRecord* parent = nullptr;  ///< the sequence holding this record, if any
    long long createdFrame = 0;
    double elapsed = 0;  ///< top-level records: time played
    bool started = false;
    bool playing = true;
    bool killed = false;
    bool busy = false;
    bool completeRequested = false;
    bool captured = false;
    bool targetLost = false;
    bool locked = false;           // a sequence that has started: its timeline is fixed
    bool completedInLoop = false;  // a nested record's OnComplete ran in the owner's current loop
    long long enteredLoop = -1;    // a sequence's loop entered last (-1: none yet)

    /// Delay plus all loops; infinity for endless loops.
    double Span() const;
    /// Applies and calls what lies between two record-local times.
    void Goto(double from, double to);
    /// Back to start values (no callbacks), ready to be played again.
    void Rewind();
    /// To end values (no callbacks).
    void FastForward();
    /// True when this record or a sequence holding it was killed.
    bool Aborted() const;
    /// Sorts the timeline and fixes the sequence's duration; called when it first plays.
    void Lock();

private:
    double LoopDuration() const { return duration; }
    long long LoopIndex(double activeTime) const;
    float TweenerFraction(double activeTime) const;
    void GotoTweener(double to);
    void GotoLoop(double a, double b, bool entering);
};

}  // namespace Platform
