/*
 * Runs each routine to its first wait in Start, then lets ResumeDue continue those whose wait is
 * over. Finishing destroys the coroutine frame and clears the owner, but the record stays in
 * `records` until the sweep that ends ResumeDue, so routines can start or stop others during a
 * pass. A routine that is executing is only marked when stopped, and the code that resumed it
 * finishes it afterwards.
 */
#include "platform/core/RoutineScheduler.h"

#include <utility>

#include "platform/core/Time.h"

namespace Platform {

struct RoutineScheduler::Record {
    std::uint64_t id = 0;
    const Component* owner = nullptr;  // cleared when the record is finished
    RoutineWait wait;
    // Owned by hand: the handle does not free its frame, so Finish must run before a record is
    // dropped.
    Routine::Handle root;
    bool running = false;  // resumed and not yet suspended again: its frame must not be destroyed
    bool stopRequested = false;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(const Component& owner, Routine routine) {
    if (!routine.Valid())
        return {};
    auto record = std::make_unique<Record>();
    Record& r = *record;
    r.id = ++lastId;
    r.owner = &owner;
    r.root = routine.Release();
    r.root.promise().wait = &r.wait;
    r.wait.current = r.root;
    // Registered before the first resume, so that a stop issued from inside the routine already
    // finds it.
    records.push_back(std::move(record));
    byId[r.id] = &r;
    byOwner[&owner].push_back(&r);
    r.running = true;
    r.wait.current.resume();
    r.running = false;
    const std::uint64_t id = r.id;
    if (r.wait.finished || r.stopRequested)
        Finish(r);
    return {id};
}

void RoutineScheduler::Finish(Record& r) {
    if (r.owner == nullptr)
        return;
    if (auto it = byOwner.find(r.owner); it != byOwner.end()) {
        std::erase(it->second, &r);
        if (it->second.empty())
            byOwner.erase(it);
    }
    r.owner = nullptr;
    // Owner and root are cleared first, so a destructor in the frame that stops this routine again
    // finds nothing to do. Destroying the root also destroys nested routines, since each awaiting
    // frame holds its child.
    auto root = std::exchange(r.root, {});
    r.wait.condition = nullptr;
    if (root)
        root.destroy();
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle) {
    if (!handle)
        return;
    auto it = byId.find(handle.id);
    if (it == byId.end())
        return;
    Record& r = *it->second;
    if (r.owner != &owner)
        return;
    if (r.running)
        r.stopRequested = true;
    else
        Finish(r);
}

void RoutineScheduler::StopAll(const Component& owner) {
    auto it = byOwner.find(&owner);
    if (it == byOwner.end())
        return;
    // Finishing a record edits the owner's list; walk a copy, in start order.
    const std::vector<Record*> owned = it->second;
    for (Record* r : owned) {
        // Destroying an earlier frame may have finished this one too; its record still exists, so
        // the owner can be read.
        if (r->owner != &owner)
            continue;
        if (r->running)
            r->stopRequested = true;
        else
            Finish(*r);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle)
        return false;
    auto it = byId.find(handle.id);
    return it != byId.end() && it->second->owner != nullptr && !it->second->stopRequested;
}

// Still counts a routine whose stop is pending, unlike IsRunning.
std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const auto& r : records)
        if (r->owner != nullptr)
            ++n;
    return n;
}

void RoutineScheduler::ResumeDue(const Time& clock) {
    // Routines started during this pass are appended past `count` and wait for the next frame.
    const std::size_t count = records.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = *records[i];
        if (r.owner == nullptr || r.running)
            continue;
        RoutineWait& w = r.wait;
        if (w.frame >= clock.frameCount)
            continue;  // never resume in the frame it waited in
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                ready = true;
                break;
            case RoutineWait::Kind::ScaledTime:
                // The tolerance absorbs rounding: with `until` at 0.5, a clock 1e-10 short of it
                // counts as there.
                ready = clock.time >= w.until - 1e-9;
                break;
            case RoutineWait::Kind::RealTime:
                ready = clock.unscaledTime >= w.until - 1e-9;
                break;
            case RoutineWait::Kind::Condition:
                ready = !w.condition || w.condition();
                break;
        }
        // The condition call may itself have finished this record, whose frame is then gone.
        if (!ready || r.owner == nullptr)
            continue;
        // Cleared before resuming, because the next co_await stores its new wait in this same
        // record.
        w.kind = RoutineWait::Kind::None;
        w.condition = nullptr;
        r.running = true;
        w.current.resume();
        // `records` may have grown; `r` stays valid because each record has its own address.
        r.running = false;
        if (w.finished || r.stopRequested)
            Finish(r);
    }
    std::erase_if(records, [this](const std::unique_ptr<Record>& r) {
        if (r->owner != nullptr || r->running)
            return false;
        byId.erase(r->id);
        return true;
    });
}

void RoutineScheduler::Clear() {
    for (auto& r : records)
        if (r->owner != nullptr)
            Finish(*r);
    records.clear();
    byId.clear();
    byOwner.clear();
}

}  // namespace Platform
