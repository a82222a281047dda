#pragma once
// The timed routines of one engine (see Routine.h for how a routine is written).
//
// A routine belongs to the component that started it: the owner is only a key here, never touched,
// so the engine decides when a component may start routines and stops them when it goes away.
// Routines are resumed once per frame in the order they were started; one started while others run
// waits for the next frame. A routine may stop itself or start others while it runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace Platform {

class Component;
struct Time;

class RoutineScheduler {
public:
    RoutineScheduler();
    /// Destroys the frames of routines still running.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` for `owner` to its first wait now; an empty handle when `routine` is empty. The
    /// handle of a routine that ended at once reads as not running.
    RoutineHandle Start(const Component& owner, Routine routine);
    /// Stops one routine of `owner` (at its next wait when it is the one running); stale or foreign
    /// handles are ignored.
    void Stop(const Component& owner, RoutineHandle handle);
    /// Stops every routine of `owner`, in start order.
    void StopAll(const Component& owner);
    /// True from Start until the routine returns or is stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines started and not yet finished.
    std::size_t RunningCount() const;

    /// Resumes, in start order, each routine whose wait `clock` has reached; never one that waited
    /// in this same frame.
    void ResumeDue(const Time& clock);
    /// Ends every routine without resuming it (engine tear-down, before the systems go).
    void Clear();

private:
    struct Record;

    void Finish(Record& r);

    std::vector<std::unique_ptr<Record>> records;  // start order; finished ones swept after each pass
    std::uint64_t lastId = 0;
    // Lookups by handle and by owner, so stopping or querying a routine (done for every component that is
    // disabled or destroyed) costs the same with ten routines alive or ten thousand.
    std::unordered_map<std::uint64_t, Record*> byId;
    std::unordered_map<const Component*, std::vector<Record*>> byOwner;
};

}  // namespace Platform
