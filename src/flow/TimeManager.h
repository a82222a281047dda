#pragma once
// The one place through which the game changes the global time scale (1 normal speed, 0 frozen), so
// that every interested component hears each change. Screens that freeze play (the talent offer, the
// weapon upgrade screen) go through it.
#include "platform/core/Event.h"

class TimeManager {
public:
    TimeManager() = delete;

    /// Sets the engine's time scale, then raises OnChangeTimeScale with the scale now in force.
    /// A handler may call SetTimeScale again: that call sets and raises before this one returns.
    /// Negative or non-numeric values are refused with a warning and freeze the game (0) instead.
    static void SetTimeScale(float value);
    /// The engine's current time scale.
    static float NowTimeScale();

    /// Raised after every SetTimeScale; the argument is the new scale. There is no instance, so the
    /// sender is null.
    static Platform::Event<TimeManager, float> OnChangeTimeScale;
};
