#include "flow/TimeManager.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

Platform::Event<TimeManager, float> TimeManager::OnChangeTimeScale{nullptr};

void TimeManager::SetTimeScale(float value) {
    // A negative scale would run scaled time backwards and NaN would poison every timer.
    if (!(value >= 0.0f)) {
        Platform::Log::Warning("time scale {} refused: it must be 0 or more; the game is frozen (0) instead",
                               value);
        value = 0.0f;
    }
    Platform::Engine::Current().time().timeScale = value;
    OnChangeTimeScale.Raise(NowTimeScale());
}

float TimeManager::NowTimeScale() {
    return Platform::Engine::Current().time().timeScale;
}
