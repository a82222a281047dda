#pragma once
// Stand-in for the timer bar of a timed power-up until power-ups are built: it remembers what it
// was told to show.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class PowerUpProgressBar : public Platform::Component {
    GA_COMPONENT(PowerUpProgressBar, Platform::Component)
public:
    /// Shows the bar in `color`, full, counting down from `seconds`.
    void Show(float seconds, const glm::vec4& color);
    /// Hides the bar and forgets its time.
    void Clear();

    bool IsShown() const { return shown; }
    float TotalTime() const { return totalTime; }
    float RemainingTime() const { return remainingTime; }

private:
    bool shown = false;
    float totalTime = 0;
    float remainingTime = 0;
    glm::vec4 color{1.0f};
};
