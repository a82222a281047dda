#pragma once
// A restartable timed routine that a component runs one at a time: a bullet's self-destruct timer, a
// scene load, a patrol pause. The object remembers its owner and the handle of the run in progress and
// tells subscribers whether a run ended by itself (OnFinished) or was stopped (OnStoped).
//
// Idle --Start--> Running --ends by itself--> Idle (OnFinished)
//                         --Stop-----------> Idle (OnStoped)
// Start while Running goes through Stop first. When the engine stops the owner's routines by itself
// (owner disabled or destroyed) neither event is raised and the stale handle stays, so IsProcessing
// reads true until the next Start or Stop.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace Platform {
class Component;
}

namespace CoroutineHandler {

class CoroutineObjectBase {
public:
    /// `owner` runs the routine and bounds its life; it owns this object and outlives it.
    explicit CoroutineObjectBase(Platform::Component& owner) : Owner(&owner) {}
    virtual ~CoroutineObjectBase() = default;
    CoroutineObjectBase(const CoroutineObjectBase&) = delete;
    CoroutineObjectBase& operator=(const CoroutineObjectBase&) = delete;

    /// The component the routine runs on.
    Platform::Component& GetOwner() const { return *Owner; }
    /// The handle of the run in progress; empty when idle.
    Platform::RoutineHandle Coroutine() const { return coroutine; }
    /// True while a run's handle is held (see the lifecycle above for the stale case).
    bool IsProcessing() const { return static_cast<bool>(coroutine); }

    /// Stops the run in progress on the owner and raises OnStoped; does nothing when idle.
    virtual void Stop();
    /// Forgets every OnStoped subscriber; OnFinished subscribers are kept.
    virtual void Reset();

    /// Raised when a run reaches its end by itself. Subscribers are kept across restarts.
    Platform::Event<CoroutineObjectBase> OnFinished{this};
    /// Raised by Stop when it interrupts a run. Every Start clears its subscribers.
    Platform::Event<CoroutineObjectBase> OnStoped{this};

protected:
    /// Starts `routine` on the owner as the run in progress. A routine that ends before its first
    /// wait leaves the object idle (its OnFinished has been raised by then).
    void Run(Platform::Routine routine);
    /// The wrapper's tail: clears the handle and raises OnFinished, unless `run` was stopped or
    /// replaced meanwhile (a routine may restart or stop its own object from inside).
    void Finish(std::uint64_t run);
    /// Number of the run that Run is about to start.
    std::uint64_t NextRun() const { return currentRun + 1; }

private:
    Platform::Component* Owner;
    Platform::RoutineHandle coroutine;
    std::uint64_t currentRun = 0;  // 0: none; each Run and Stop moves it on
};

}  // namespace CoroutineHandler
