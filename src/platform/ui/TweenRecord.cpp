/*
 * Turns a move between two record-local times into applied values and callbacks. A single tween
 * looks only at the time it arrives at: it captures its start value once the delay is over, then
 * applies an eased fraction. A sequence splits the move into loops and passes each part to its
 * items in their own local time, and those may be sequences again. Between Restart loops the items
 * are rewound or fast-forwarded without callbacks. A callback may kill the sequence midway, so the
 * walk checks for that after each item and each loop.
 */
#include "platform/ui/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {
// A frame that spans more loops than this (an endless tiny loop after a hitch) skips the middle ones.
constexpr long long MaxLoopsPerStep = 1000;
}  // namespace

double TweenRecord::Span() const {
    if (loops < 0)
        return std::numeric_limits<double>::infinity();
    // The delay is counted once: 0.5 s of delay and 3 loops of 2 s make 6.5.
    return delay + duration * std::max(loops, 1);
}

bool TweenRecord::Aborted() const {
    // A kill flags only the top-level record, so nested ones have to look upwards.
    for (const TweenRecord* r = this; r != nullptr; r = r->parent)
        if (r->killed)
            return true;
    return false;
}

void TweenRecord::Lock() {
    if (locked)
        return;
    locked = true;
    // Stable, so items with equal start times keep the order they were added in.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
    for (auto& item : items)
        if (item.tween && item.tween->isSequence)
            item.tween->Lock();
}

long long TweenRecord::LoopIndex(double activeTime) const {
    const double d = LoopDuration();
    if (d <= 0)
        return 0;
    auto k = static_cast<long long>(std::floor(activeTime / d));
    // Keeps the exact end inside the last loop: with 3 loops of 2 s, time 6 would give loop 3 and
    // is held to 2.
    if (loops >= 0)
        k = std::min<long long>(k, std::max(loops, 1) - 1);
    return std::max<long long>(k, 0);
}

float TweenRecord::TweenerFraction(double activeTime) const {
    const double d = LoopDuration();
    if (d <= 0)
        return EaseValue(ease, 1.0f);
    const long long k = LoopIndex(activeTime);
    double inLoop = std::min(activeTime - static_cast<double>(k) * d, d);
    // Odd loops run back: 0.5 s into a 2 s loop becomes 1.5, so the fraction before easing is
    // 0.75.
    if (loopType == LoopType::Yoyo && (k % 2) == 1)
        inLoop = d - inLoop;
    return EaseValue(ease, static_cast<float>(inLoop / d));
}

void TweenRecord::GotoTweener(double to) {
    if (hasTarget && target.Get() == nullptr) {
        // Step reads this flag on top-level records only; a nested tween that lost its target
        // applies nothing while its sequence plays on.
        targetLost = true;
        return;
    }
    const double active = to - delay;
    // Still in the delay, so the start value is not read yet. Once captured, a move back into the
    // delay goes on and applies fraction 0.
    if (active < 0 && !captured)
        return;
    if (!captured) {
        captured = true;
        if (capture)
            capture();
    }
    if (apply)
        apply(TweenerFraction(std::max(active, 0.0)));
    // Top-level records get this call from Finish. A nested one makes it here, once until Rewind
    // clears the flag.
    if (parent != nullptr && to >= Span() && !completedInLoop) {
        completedInLoop = true;
        if (onComplete)
            onComplete();
    }
}

void TweenRecord::Goto(double from, double to) {
    if (!isSequence) {
        GotoTweener(to);
        return;
    }
    Lock();
    const double d = LoopDuration();
    double a = from - delay;
    double b = to - delay;
    if (a < 0 && b < 0)
        return;
    a = std::max(a, 0.0);
    b = std::max(b, 0.0);
    if (d <= 0) {
        // An empty or instant timeline: everything on it happens at once, the first time it is reached.
        if (enteredLoop < 0 && b >= a) {
            enteredLoop = 0;
            GotoLoop(0, 0, true);
        }
    } else if (b >= a) {
        // With three loops of 2 s, a move from 1 to 5 becomes 1 to 2 in loop 0, 0 to 2 in loop 1
        // and 0 to 1 in loop 2.
        long long ka = LoopIndex(a);
        const long long kb = LoopIndex(b);
        if (kb - ka > MaxLoopsPerStep)
            ka = kb - 1;
        for (long long k = ka; k <= kb; ++k) {
            const double base = static_cast<double>(k) * d;
            const double lf = k == ka ? std::min(a - base, d) : 0.0;
            const double lt = k == kb ? std::min(b - base, d) : d;
            const bool entering = k != enteredLoop;
            if (entering && enteredLoop >= 0 && loopType == LoopType::Restart) {
                // Last item first, so where several tweens drive one value, the earliest one's
                // start value is what remains.
                for (auto it = items.rbegin(); it != items.rend(); ++it)
                    if (it->tween)
                        it->tween->Rewind();
            }
            enteredLoop = k;
            // Mirrored times make items play back: 0 to 1 in a 2 s loop becomes 2 to 1.
            if (loopType == LoopType::Yoyo && (k % 2) == 1)
                GotoLoop(d - lf, d - lt, entering);
            else
                GotoLoop(lf, lt, entering);
            if (Aborted())
                return;
        }
    } else {
        const long long ka = LoopIndex(a);
        const long long kb = LoopIndex(b);
        for (long long k = ka; k >= kb; --k) {
            const double base = static_cast<double>(k) * d;
            const double lf = k == ka ? std::min(a - base, d) : d;
            const double lt = k == kb ? std::min(b - base, d) : 0.0;
            if (k != enteredLoop) {
                // Stepping back into a Restart loop lands at its end.
                if (enteredLoop >= 0 && loopType == LoopType::Restart)
                    for (auto& item : items)
                        if (item.tween)
                            item.tween->FastForward();
                enteredLoop = k;
            }
            if (loopType == LoopType::Yoyo && (k % 2) == 1)
                GotoLoop(d - lf, d - lt, false);
            else
                GotoLoop(lf, lt, false);
            if (Aborted())
                return;
        }
    }
    if (parent != nullptr && to >= Span() && !completedInLoop) {
        completedInLoop = true;
        if (onComplete)
            onComplete();
    }
}

void TweenRecord::GotoLoop(double a, double b, bool entering) {
    if (b > a || (b == a && entering)) {
        // Forward over (a, b]; on entering a loop its very start belongs to it too.
        for (std::size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            const double s = item.at;
            const double e = s + item.Span();
            // The items are sorted by start, so none after this one can be due.
            if (s > b)
                break;
            const bool notPassed = e > a || (entering && e >= a);
            if (item.callback) {
                // A callback at 1 runs in the step from 0.5 to 1 and not again in the one from 1
                // to 1.5.
                if (s > a || (entering && s >= a))
                    item.callback();
            } else if (item.tween && notPassed) {
                const double span = item.Span();
                // An item at 1 with a span of 2 turns a move from 0.5 to 2 into its own 0 to 1.
                item.tween->Goto(std::clamp(a - s, 0.0, span), std::clamp(b - s, 0.0, span));
            }
            if (Aborted())
                return;
        }
    } else if (b < a) {
        // Backward over [b, a), items in reverse.
        for (std::size_t i = items.size(); i-- > 0;) {
            Item& item = items[i];
            const double s = item.at;
            const double e = s + item.Span();
            // Leaving out the start of the move keeps a callback at the turning point, which ran
            // on the way forward, from running again on the way back.
            if (s >= a || e < b)
                continue;
            if (item.callback)
                item.callback();
            else if (item.tween) {
                const double span = item.Span();
                item.tween->Goto(std::clamp(a - s, 0.0, span), std::clamp(b - s, 0.0, span));
            }
            if (Aborted())
                return;
        }
    }
}

void TweenRecord::Rewind() {
    completedInLoop = false;
    if (!isSequence) {
        // The captured start value is kept, so later loops begin from the same place. A tween that
        // captured nothing has not touched its target.
        if (captured && (!hasTarget || target.Get() != nullptr) && apply)
            apply(TweenerFraction(0));
        return;
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->tween)
            it->tween->Rewind();
    // Makes the next Goto enter its loop afresh, so items at the very start run again.
    enteredLoop = -1;
}

void TweenRecord::FastForward() {
    if (!isSequence) {
        // Loops and yoyo count towards the end value: a yoyo of two loops ends at fraction 0
        // before easing.
        if (captured && loops >= 0 && (!hasTarget || target.Get() != nullptr) && apply)
            apply(TweenerFraction(Span() - delay));
        return;
    }
    for (auto& item : items)
        if (item.tween)
            item.tween->FastForward();
}

}  // namespace Platform
