#pragma once
// Stand-in for the health bar until the bars are built: it remembers what it was told to show.
#include "platform/core/Component.h"

class HealthBar : public Platform::Component {
    GA_COMPONENT(HealthBar, Platform::Component)
public:
    /// The bar's full scale and its height above the owner; `isUpdateBar` shows `total` at once.
    void SetTotalHealth(float total, float yOffset, bool isUpdateBar);
    /// The value shown.
    void SetHealth(float value) { shownHealth = value; }

    float TotalHealth() const { return totalHealth; }
    float ShownHealth() const { return shownHealth; }
    float YOffset() const { return yOffset; }

private:
    float totalHealth = 0;
    float shownHealth = 0;
    float yOffset = 0;
};
