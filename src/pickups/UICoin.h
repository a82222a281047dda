#pragma once
// A coin picture that flies across a menu into a counter (the daily bonus panel makes them). It waits
// `coinWaitTime`, then flies straight to its target in `reachTime`, shrinking as it goes, spinning
// the whole time, and removes its object once it is within `endReachedDistance` of the target.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class UICoin : public Platform::Component {
    GA_COMPONENT(UICoin, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<UICoin>& t);

    /// The point it flies to; a coin with none removes itself once it would fly.
    void SetTarget(Platform::GameObject* value) { target = value; }
    /// Starts the flight (called by name after `coinWaitTime`).
    void EnableUpdate() { enableUpdateFlag = true; }
    /// True once it flies.
    bool UpdateEnabled() const { return enableUpdateFlag; }
    /// Flight fraction of the last frame: 0 at the start, 1 at the target.
    float FillPrct() const { return fillPrct; }
    /// −1 or +1: which way it spins.
    int Direction() const { return direction; }

    // ---- designer-set fields ----
    Platform::Ref<Platform::GameObject> target;
    float reachTime = 0.5f;  ///< seconds
    float endReachedDistance = 0.05f;
    float coinWaitTime = 0;     ///< seconds
    float rotationSpeed = 360;  ///< degrees per second

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 startPos{0.0f};
    float prct = 0;  // seconds flown
    float fillPrct = 0;
    bool enableUpdateFlag = false;
    int direction = 1;
};
