/*
 * Keeps delayed calls by operation name in one list and runs the due ones when RunDue is given the
 * current scaled time. Cancelling or finishing a call only marks its record dead; the sweep at the
 * end of RunDue removes it. The per-owner counts in byOwner let Cancel and IsScheduled return
 * early for components with no records.
 */
#include "platform/core/DelayedCallScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

struct DelayedCallScheduler::Record {
    Ref<Component> owner;                 // reads as missing once the component is deleted
    const Component* ownerRaw = nullptr;  // the key in byOwner, valid or not
    std::string operation;
    double due = 0;  // scaled time
    float repeat = 0;
    std::uint64_t seq = 0;
    bool dead = false;  // ran for the last time or was cancelled; swept after the pass
};

DelayedCallScheduler::DelayedCallScheduler() = default;
DelayedCallScheduler::~DelayedCallScheduler() = default;

void DelayedCallScheduler::Schedule(Component& owner, std::string_view operation, double now, float seconds,
                                    float repeatSeconds) {
    if (owner.Type().FindOperation(operation) == nullptr) {
        Log::Warning("delayed call to '{}' on '{}' ({}) ignored: no such operation", operation,
                     owner.gameObject().Name(), owner.Type().Name());
        return;
    }
    auto rec = std::make_unique<Record>();
    rec->owner = Ref<Component>(&owner);
    rec->ownerRaw = &owner;
    rec->operation = std::string(operation);
    rec->due = now + std::max(0.0f, seconds);
    rec->repeat = repeatSeconds;
    rec->seq = ++lastSeq;
    // Counts records, dead ones included, so it drops only when the sweep erases one.
    ++byOwner[&owner];
    records.push_back(std::move(rec));
}

// An empty operation name matches every call of the owner. Nothing is erased here, because an
// operation run by RunDue may cancel while that pass still holds pointers to records.
void DelayedCallScheduler::Cancel(const Component& owner, std::string_view operation) {
    if (!byOwner.contains(&owner))
        return;
    for (auto& r : records) {
        if (r->ownerRaw == &owner && (operation.empty() || r->operation == operation))
            r->dead = true;
    }
}

bool DelayedCallScheduler::IsScheduled(const Component& owner, std::string_view operation) const {
    if (!byOwner.contains(&owner))
        return false;
    for (const auto& r : records) {
        if (!r->dead && r->ownerRaw == &owner && (operation.empty() || r->operation == operation))
            return true;
    }
    return false;
}

void DelayedCallScheduler::RunDue(double now) {
    if (records.empty())
        return;
    // Calls scheduled during the pass are not in this list, so even a zero delay waits for the
    // next RunDue.
    std::vector<Record*> due;
    for (auto& r : records)
        if (!r->dead && r->due <= now + 1e-9)
            due.push_back(r.get());
    std::sort(due.begin(), due.end(), [](const Record* a, const Record* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    // Records are owned by unique_ptr; new ones appended by the calls do not move these.
    for (Record* r : due) {
        if (r->dead)
            continue;  // cancelled by an earlier call this frame
        Component* c = r->owner.Get();
        if (c == nullptr || c->destroyed) {
            r->dead = true;
            continue;
        }
        // Updated before the call so that an operation can cancel its own repetition. A late
        // repeat runs once per pass: due 1.0, repeat 0.5 and now 2.2 gives one call and a new due
        // of 1.5.
        if (r->repeat > 0)
            r->due += r->repeat;
        else
            r->dead = true;
        c->CallOperation(r->operation);
    }
    std::erase_if(records, [this](const std::unique_ptr<Record>& r) {
        if (!r->dead)
            return false;
        if (auto it = byOwner.find(r->ownerRaw); it != byOwner.end() && --it->second <= 0)
            byOwner.erase(it);
        return true;
    });
}

}  // namespace Platform
