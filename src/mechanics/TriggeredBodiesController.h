#pragma once
// Remembers which bodies an attack (or an attack system) has already touched, so that one swing, one
// contact or one burst of hits hurts a body once. A body is remembered from its first contact; with
// `Delay` in the modes it is forgotten `delayRemoveTriggeredBody` seconds later (further contacts in
// between neither count nor stretch the time), with `End_Attack` all are forgotten when the owner's
// attack ends (ClearOnEndAttack), and with neither it stays remembered for the record's life.
//
// The forgetting runs as timed routines on `owner`: if the owner is disabled or destroyed they stop,
// and the bodies they would have forgotten stay remembered.
//
// Embedded in a component as a designer-set record; copying one copies the designer's settings only
// (a copy starts with no owner, no bodies and no subscribers).
#include <vector>

#include "mechanics/ClearLastTriggeredBodiesMode.h"
#include "mechanics/HitBodyData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Mechanics::Attack {

class TriggeredBodiesController {
public:
    static void Describe(Platform::TypeBuilder<TriggeredBodiesController>& t) {
        t.Field("clearTriggeredBodiesModes", &TriggeredBodiesController::clearTriggeredBodiesModes);
        t.Field("delayRemoveTriggeredBody", &TriggeredBodiesController::delayRemoveTriggeredBody);
    }

    TriggeredBodiesController() = default;
    TriggeredBodiesController(const TriggeredBodiesController& other);
    TriggeredBodiesController& operator=(const TriggeredBodiesController& other);

    /// Sets the component that runs the forgetting routines (the owning component, as a rule).
    void Init(Platform::Component* value) { owner = value; }
    /// Remembers `hitBodyData` and raises OnAddedHitBodyData; nothing when the record names no body
    /// or the body is already remembered.
    void AddTriggeredBody(const HitBodyData& hitBodyData);
    /// True when a remembered record denotes the same body (HitBodyData::IsEquals).
    bool IsContains(const HitBodyData& hitBodyData) const;
    /// Forgets every body at once, without events, when the modes hold `End_Attack`; the owner calls
    /// it when its attack ends.
    void ClearOnEndAttack();
    /// The bodies remembered now, oldest first.
    const std::vector<HitBodyData>& AllTriggeredBodies() const { return allTriggeredBodies; }

    /// A body was remembered.
    Platform::Event<TriggeredBodiesController, const HitBodyData&> OnAddedHitBodyData{this};
    /// A body was forgotten after its delay.
    Platform::Event<TriggeredBodiesController, const HitBodyData&> OnRemovedHitBodyData{this};

    std::vector<ClearLastTriggeredBodiesMode> clearTriggeredBodiesModes;
    /// Seconds a body is remembered in `Delay` mode, 0..120.
    float delayRemoveTriggeredBody = 1;
    /// Runs the forgetting routines; set by the owning component when it is created.
    Platform::Component* owner = nullptr;

private:
    Platform::Routine RemoveAfterDelay(HitBodyData hitBodyData, float seconds);
    void RemoveLastTriggeredBody(const HitBodyData& hitBodyData);
    void ClearLastTriggeredBody();
    bool CheckClearTriggeredBodiesMode(ClearLastTriggeredBodiesMode mode) const;

    std::vector<HitBodyData> allTriggeredBodies;
    // Forgetting routines that may still be waiting; a clear stops them, or a stale one would forget
    // a body touched again after the clear before its own delay is up.
    std::vector<Platform::RoutineHandle> pendingRemovals;
};

}  // namespace Mechanics::Attack
