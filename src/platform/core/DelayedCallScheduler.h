#pragma once
// Delayed calls of one engine: a component's operation called by name after some scaled time, once
// or repeatedly (Component::Invoke).
//
// Calls that come due in the same frame run earliest first, ties in the order they were scheduled.
// A call may schedule or cancel others while it runs; one cancelled earlier in the same pass does not
// run. A call whose component is gone (deleted or destroyed) is dropped when it comes due.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;

class DelayedCallScheduler {
public:
    DelayedCallScheduler();
    ~DelayedCallScheduler();
    DelayedCallScheduler(const DelayedCallScheduler&) = delete;
    DelayedCallScheduler& operator=(const DelayedCallScheduler&) = delete;

    /// Calls `operation` of `owner` at scaled time `now + seconds` (`seconds` below 0 counts as 0),
    /// then every `repeatSeconds` when that is above 0. Refused with a warning when `owner`'s kind has
    /// no such operation.
    void Schedule(Component& owner, std::string_view operation, double now, float seconds,
                  float repeatSeconds);
    /// Cancels `owner`'s calls to `operation`, or all of them when `operation` is empty.
    void Cancel(const Component& owner, std::string_view operation);
    /// True while `owner` has a call to `operation` (any, when empty) waiting.
    bool IsScheduled(const Component& owner, std::string_view operation) const;
    /// Makes every call due by scaled time `now`; once per frame, after the components' updates.
    void RunDue(double now);

private:
    struct Record;

    std::vector<std::unique_ptr<Record>> records;  // dead ones are swept after each pass
    std::uint64_t lastSeq = 0;
    // Records per owner, dead ones included until they are swept; lets Cancel skip the scan for the
    // many components that never schedule a call.
    std::unordered_map<const Component*, int> byOwner;
};

}  // namespace Platform
