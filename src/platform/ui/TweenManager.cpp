/*
 * Keeps top-level tweens in creation order, with an index by id beside them, and moves them on
 * once a frame. Advance hands each due record to Step, which lets the record apply the time passed
 * and runs its update callback; at the end of the span Finish runs the completion callback and
 * kills the record. Killing only sets a flag and drops ids, because a callback may still be
 * running on the record; the outermost Advance frees it as it ends. Adding a tween to a sequence
 * moves its ownership out of the top-level list, while the index still finds it.
 */
#include "platform/ui/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/TweenRecord.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

TweenManager::TweenManager(Engine& engine) : engine(engine) {}
TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (e == nullptr)
        return nullptr;
    UiSystem* ui = e->FindSystem<UiSystem>();
    return ui != nullptr ? &ui->Tweening() : nullptr;
}

std::uint64_t TweenManager::Add(std::unique_ptr<TweenRecord> record) {
    // Ids count up from 1, which leaves 0 to mean an empty handle.
    record->id = ++lastId;
    // Advance compares this with the current frame to leave out tweens made in it.
    record->createdFrame = engine.time().frameCount;
    byId[record->id] = record.get();
    records.push_back(std::move(record));
    return lastId;
}

TweenRecord* TweenManager::Find(std::uint64_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

void TweenManager::Advance(float scaledSeconds, float unscaledSeconds) {
    const long long frame = engine.time().frameCount;
    // Counts nested passes, so an Advance called from a callback frees no record that the outer
    // pass still uses.
    ++advancing;
    // Tweens made during this pass sit beyond `count` and, like those made earlier in the frame,
    // wait for the next one.
    const std::size_t count = records.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may add tweens and make the list reallocate, so this points to the record
        // itself, which stays put, and not to its slot.
        TweenRecord* r = records[i].get();
        if (r == nullptr || r->killed || !r->playing || r->createdFrame == frame)
            continue;
        Step(*r, r->unscaled ? unscaledSeconds : scaledSeconds);
    }
    --advancing;
    // Null slots are those whose tween was moved into a sequence.
    if (advancing == 0)
        std::erase_if(records,
                      [](const std::unique_ptr<TweenRecord>& r) { return r == nullptr || r->killed; });
}

void TweenManager::Step(TweenRecord& r, double seconds) {
    const double span = r.Span();
    const double from = r.elapsed;
    // Negative time counts as none, so a top-level step does not run backwards.
    double to = from + std::max(seconds, 0.0);
    // The last step is cut to the span: with a span of 2, 1.9 elapsed and a step of 0.3, the
    // record goes to 2 and not 2.2, then finishes below.
    const bool done = r.loops >= 0 && to >= span;
    if (done)
        to = span;
    // The first step runs even when no time passed, so a tween frozen by time scale 0 still reads
    // its start value and a sequence's callbacks at 0 run.
    if (r.started && to == from && !done)
        return;
    r.started = true;
    r.elapsed = to;
    // While this is set, Complete only leaves a request, so a callback inside Goto cannot start a
    // second Goto on the same record.
    r.busy = true;
    r.Goto(from, to);
    r.busy = false;
    if (r.killed)
        return;
    if (r.targetLost) {
        Log::Debug("tween {} stopped: the object it drives is gone", r.id);
        KillRecord(r);
        return;
    }
    if (r.onUpdate) {
        // Called through a copy, since the callback may replace the record's own function while it
        // runs. The record is no longer busy here, so a Complete from the callback acts at once
        // and shows up as killed afterwards.
        const auto callback = r.onUpdate;
        callback();
        if (r.killed)
            return;
    }
    // Carries out a request left during Goto, starting from the elapsed time just reached.
    if (r.completeRequested) {
        r.completeRequested = false;
        Complete(r.id);
        return;
    }
    if (done)
        Finish(r);
}

void TweenManager::Finish(TweenRecord& r) {
    if (r.onComplete) {
        const auto callback = r.onComplete;  // the callback may replace or drop its own record's
        callback();
    }
    if (!r.killed)
        KillRecord(r);
}

void TweenManager::KillRecord(TweenRecord& r) {
    r.killed = true;
    Forget(r);
}

void TweenManager::Forget(TweenRecord& r) {
    byId.erase(r.id);
    // Nested ids go as well, so handles to tweens on a killed sequence turn inactive with it.
    for (auto& item : r.items)
        if (item.tween)
            Forget(*item.tween);
}

void TweenManager::Kill(std::uint64_t id, bool complete) {
    if (complete) {
        Complete(id);
        return;
    }
    TweenRecord* r = Find(id);
    if (r == nullptr)
        return;
    if (r->parent != nullptr) {
        Log::Warning("tween {} is part of a sequence; kill the sequence instead", id);
        return;
    }
    KillRecord(*r);
}

void TweenManager::Complete(std::uint64_t id) {
    TweenRecord* r = Find(id);
    if (r == nullptr)
        return;
    if (r->parent != nullptr) {
        Log::Warning("tween {} is part of a sequence; complete the sequence instead", id);
        return;
    }
    if (r->busy) {
        r->completeRequested = true;  // finished by Step once the current pass returns
        return;
    }
    // The span is infinite here, so there is no end to jump to and OnComplete is not called.
    if (r->loops < 0) {
        KillRecord(*r);
        return;
    }
    // One move covers all the time left, delay included; a paused tween is completed too, as the
    // playing flag is not consulted.
    const double from = r->elapsed;
    const double to = r->Span();
    r->started = true;
    r->elapsed = to;
    r->busy = true;
    r->Goto(from, to);
    r->busy = false;
    if (r->killed)
        return;
    if (r->targetLost) {
        KillRecord(*r);
        return;
    }
    Finish(*r);
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    const Ref<Object> wanted(const_cast<Object*>(&target));
    int count = 0;
    // Goes by index and reads the size each round, because completion callbacks may add tweens and
    // move the list.
    for (std::size_t i = 0; i < records.size(); ++i) {
        TweenRecord* r = records[i].get();
        if (r == nullptr || r->killed || !r->hasTarget || !(r->target == wanted))
            continue;
        ++count;
        if (complete)
            Complete(r->id);
        else
            KillRecord(*r);
    }
    return count;
}

bool TweenManager::IsTweening(const Object& target) const {
    const Ref<Object> wanted(const_cast<Object*>(&target));
    return std::any_of(records.begin(), records.end(), [&](const std::unique_ptr<TweenRecord>& r) {
        return r != nullptr && !r->killed && r->hasTarget && r->target == wanted;
    });
}

void TweenManager::KillAll() {
    for (auto& r : records)
        if (r != nullptr && !r->killed)
            KillRecord(*r);
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                  [](const auto& r) { return r != nullptr && !r->killed; }));
}

TweenRecord* TweenManager::EditableSequence(std::uint64_t id, const char* what) const {
    TweenRecord* s = Find(id);
    if (s == nullptr) {
        Log::Warning("sequence {}: {} ignored, the sequence is no longer active", id, what);
        return nullptr;
    }
    if (!s->isSequence) {
        Log::Warning("tween {}: {} ignored, it is not a sequence", id, what);
        return nullptr;
    }
    // Playing sorts the items and divides time by a fixed duration, so nothing may join the
    // timeline after that.
    if (s->started || s->locked) {
        Log::Warning("sequence {}: {} ignored, the sequence has started playing", id, what);
        return nullptr;
    }
    // The outer sequence has already counted this one's span into its own duration.
    if (s->parent != nullptr) {
        Log::Warning("sequence {}: {} ignored, add items before putting it into another sequence", id, what);
        return nullptr;
    }
    return s;
}

bool TweenManager::AddToSequence(std::uint64_t sequence, std::uint64_t tween, Placement placement,
                                 float atSeconds) {
    TweenRecord* s = EditableSequence(sequence, "adding a tween");
    if (s == nullptr)
        return false;
    // No cycle can form: the sequence has no parent at this point, so it cannot already lie inside
    // the tween being added.
    TweenRecord* t = Find(tween);
    const char* problem = nullptr;
    if (t == nullptr)
        problem = "the tween is no longer active";
    else if (t == s)
        problem = "a sequence cannot hold itself";
    else if (t->parent != nullptr)
        problem = "the tween is already in a sequence";
    else if (t->started)
        problem = "the tween has already started";
    if (problem != nullptr) {
        Log::Warning("sequence {}: tween {} not added: {}", sequence, tween, problem);
        return false;
    }
    // An endless span is infinite and would make the sequence's duration infinite too, leaving no
    // end to append behind.
    if (t->loops < 0) {
        Log::Warning("sequence {}: tween {} loops for ever; inside a sequence it plays once", sequence,
                     tween);
        t->loops = 1;
    }
    auto slot = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == t; });
    if (slot == records.end())
        return false;
    double at = 0;
    // Append starts at the current end, Join together with the item added last, Insert at the
    // given second. After appending tweens of 2 s and 1 s, a third one starts at 3 when appended
    // and at 2 when joined.
    switch (placement) {
        case Placement::Append:
            at = s->duration;
            break;
        case Placement::Join:
            at = s->lastAddedAt;
            break;
        case Placement::Insert:
            at = std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0f;
            break;
    }
    t->parent = s;
    TweenRecord::Item item;
    item.at = at;
    // The emptied slot stays in the list as null until Advance clears it; erasing it here would
    // shift the records under a running pass.
    item.tween = std::move(*slot);
    // An item that overlaps others lengthens the timeline only if it ends after them.
    s->duration = std::max(s->duration, at + item.Span());
    s->lastAddedAt = at;
    s->items.push_back(std::move(item));
    return true;
}

bool TweenManager::AddCallbackToSequence(std::uint64_t sequence, std::function<void()> callback,
                                         Placement placement, float atSeconds) {
    TweenRecord* s = EditableSequence(sequence, "adding a callback");
    if (s == nullptr)
        return false;
    double at = s->duration;
    if (placement == Placement::Join)
        at = s->lastAddedAt;
    if (placement == Placement::Insert)
        at = std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0f;
    TweenRecord::Item item;
    item.at = at;
    item.callback = std::move(callback);
    // A callback takes no time, so it lengthens the timeline only when inserted past the end.
    s->duration = std::max(s->duration, at);
    s->lastAddedAt = at;
    s->items.push_back(std::move(item));
    return true;
}

bool TweenManager::AddIntervalToSequence(std::uint64_t sequence, float seconds) {
    TweenRecord* s = EditableSequence(sequence, "adding an interval");
    if (s == nullptr)
        return false;
    if (!(seconds >= 0)) {
        Log::Warning("sequence {}: interval of {} seconds ignored", sequence, seconds);
        return false;
    }
    // A tween joined next starts along with the interval; one appended next starts when the
    // interval is over.
    s->lastAddedAt = s->duration;
    s->duration += seconds;
    return true;
}

}  // namespace Platform
