/*
 * Sets the bar's scale; without the flag, the shown value stays unclamped.
 */
#include "ui/HealthBar.h"

void HealthBar::SetTotalHealth(float total, float offset, bool isUpdateBar) {
    totalHealth = total;
    yOffset = offset;
    if (isUpdateBar)
        shownHealth = total;
}

GA_REGISTER_COMPONENT(HealthBar)
