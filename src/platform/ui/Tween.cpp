/*
 * Turns calls on a tween handle into a lookup by id and a read or edit of the record found, so the
 * handle itself holds nothing but the id. Setters return a copy of the handle for chaining, also
 * when the record is gone or refuses the change. Loops, delay, pause and play use a stricter
 * lookup that turns away tweens already on a sequence. Killing and completing are left to the
 * manager.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/TweenRecord.h"

namespace Platform {

namespace {

TweenRecord* Live(std::uint64_t id) {
    if (id == 0)
        return nullptr;
    TweenManager* m = TweenManager::Current();
    return m != nullptr ? m->Find(id) : nullptr;
}

// Settings that move a tween's place on a sequence's timeline must be made before it is added.
TweenRecord* Adjustable(std::uint64_t id, const char* what) {
    TweenRecord* r = Live(id);
    // The sequence counted this record's span into its own duration when it was added; a later
    // change would not reach that total.
    if (r != nullptr && r->parent != nullptr) {
        Log::Warning("tween {}: {} ignored, set it before adding the tween to a sequence", id, what);
        return nullptr;
    }
    return r;
}

}  // namespace

bool Tween::IsActive() const {
    return Live(id) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = Live(id);
    return r != nullptr && r->playing;
}

float Tween::Duration() const {
    const TweenRecord* r = Live(id);
    return r != nullptr ? static_cast<float>(r->duration) : 0.0f;
}

float Tween::Elapsed() const {
    const TweenRecord* r = Live(id);
    return r != nullptr ? static_cast<float>(r->elapsed) : 0.0f;
}

Tween Tween::SetEase(Ease ease) const {
    TweenRecord* r = Live(id);
    if (r == nullptr)
        return *this;
    if (r->isSequence)
        Log::Warning("sequence {}: SetEase ignored, a sequence plays its timeline linearly", id);
    else
        r->ease = ease;
    return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
    if (TweenRecord* r = Live(id))
        r->unscaled = unscaled;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenRecord* r = Adjustable(id, "SetLoops")) {
        // Any negative count becomes -1 and 0 becomes 1: -5 gives -1, 3 stays 3.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenRecord* r = Adjustable(id, "SetDelay")) {
        // The negated comparison also refuses NaN, for which >= is false; infinity needs the
        // second test.
        if (!(seconds >= 0) || !std::isfinite(seconds)) {
            Log::Warning("tween {}: delay of {} seconds ignored", id, seconds);
            return *this;
        }
        r->delay = seconds;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    // A second call replaces the earlier callback.
    if (TweenRecord* r = Live(id))
        r->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenRecord* r = Live(id))
        r->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenManager* m = TweenManager::Current(); m != nullptr && id != 0)
        m->Kill(id, complete);
}

void Tween::Complete() const {
    if (TweenManager* m = TweenManager::Current(); m != nullptr && id != 0)
        m->Complete(id);
}

void Tween::Pause() const {
    if (TweenRecord* r = Adjustable(id, "Pause"))
        r->playing = false;
}

void Tween::Play() const {
    if (TweenRecord* r = Adjustable(id, "Play"))
        r->playing = true;
}

}  // namespace Platform
