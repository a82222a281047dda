#pragma once
// A handle to a tween: a value of a widget or transform animated from what it is when the tween
// starts to an end value over a duration, made by the verbs of Tweens.h.
//
//   Tween t = Tweens::DOFillAmount(mask, 1, reloadSeconds).SetEase(Ease::Linear).OnComplete([&] { ... });
//   t.Kill();   // stops it where it is, no completion
//
// Timing: a tween first advances in the frame after the one it was made in (made between frames,
// in the next one), after the components' updates and routines; it reads its start value then, or
// when its delay has passed. Scaled tweens follow the game's time and stand still under time scale
// 0; SetUpdate(true) makes a tween follow real time, for screens that animate while the game is
// frozen. The default ease is OutQuad; loops count whole plays (-1 repeats for ever) and the
// delay is waited once.
//
// Handles are plain values and never dangle: once a tween has completed or was killed, or the thing
// it drives was destroyed (the tween then stops silently), every call on its handle does nothing and
// IsActive() is false. A tween inside a sequence is driven by the sequence: kill or pause that.
#include <cstdint>
#include <functional>

#include "platform/ui/Ease.h"

namespace Platform {

enum class LoopType {
    Restart,  ///< each loop starts over from the start value
    Yoyo,     ///< every other loop plays backwards
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::uint64_t id) : id(id) {}

    /// 0 for an empty handle.
    std::uint64_t Id() const { return id; }
    /// True until the tween completes or is killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// Seconds of one loop, without the delay; 0 when inactive.
    float Duration() const;
    /// Seconds played so far, delay included; 0 when inactive.
    float Elapsed() const;

    /// The curve of a tween (not of a sequence: ease the tweens on its timeline).
    Tween SetEase(Ease ease) const;
    /// true: follows real time (runs under time scale 0); false (default): game time.
    Tween SetUpdate(bool unscaled) const;
    /// Plays `loops` times (-1: for ever; 0 counts as 1).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    /// Called once when the tween reaches its end (not when it is killed).
    Tween OnComplete(std::function<void()> callback) const;
    /// Called after every step of the tween.
    Tween OnUpdate(std::function<void()> callback) const;

    /// Stops the tween; with `complete` it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false) const;
    /// Jumps to the end, calls OnComplete and ends the tween (an endless one is only killed).
    void Complete() const;
    void Pause() const;
    void Play() const;

    friend bool operator==(const Tween& a, const Tween& b) { return a.id == b.id; }

protected:
    std::uint64_t id = 0;
};

}  // namespace Platform
