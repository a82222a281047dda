/*
 * Records what a timer bar shows; Show replaces any earlier bar, and Clear leaves the colour as it
 * was.
 */
#include "pickups/PowerUpProgressBar.h"

void PowerUpProgressBar::Show(float seconds, const glm::vec4& value) {
    shown = true;
    color = value;
    totalTime = remainingTime = seconds;
}

void PowerUpProgressBar::Clear() {
    shown = false;
    totalTime = remainingTime = 0;
}

GA_REGISTER_COMPONENT(PowerUpProgressBar)
