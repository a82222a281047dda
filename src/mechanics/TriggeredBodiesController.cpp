/*
 * Keeps the list of touched bodies and decides when each leaves it. AddTriggeredBody stores a new
 * body, announces it and, in `Delay` mode, starts a routine on `owner` that removes it later with
 * an event. ClearOnEndAttack instead empties the list silently and stops the waiting routines.
 * Init must therefore come before the first contact when `Delay` is used.
 */
#include "mechanics/TriggeredBodiesController.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Mechanics::Attack {

namespace {
constexpr float MaxDelaySeconds = 120;
}

// The events are bound to the object that holds them and the routines to its owner, so neither can
// be taken over from `other`.
TriggeredBodiesController::TriggeredBodiesController(const TriggeredBodiesController& other)
    : clearTriggeredBodiesModes(other.clearTriggeredBodiesModes),
      delayRemoveTriggeredBody(other.delayRemoveTriggeredBody) {}

TriggeredBodiesController& TriggeredBodiesController::operator=(const TriggeredBodiesController& other) {
    // Only the settings change: this object keeps its own owner, remembered bodies, waiting
    // routines and subscribers.
    clearTriggeredBodiesModes = other.clearTriggeredBodiesModes;
    delayRemoveTriggeredBody = other.delayRemoveTriggeredBody;
    return *this;
}

bool TriggeredBodiesController::IsContains(const HitBodyData& hitBodyData) const {
    return std::any_of(allTriggeredBodies.begin(), allTriggeredBodies.end(),
                       [&](const HitBodyData& known) { return known.IsEquals(hitBodyData); });
}

void TriggeredBodiesController::AddTriggeredBody(const HitBodyData& hitBodyData) {
    if (hitBodyData.HitBody() == nullptr || IsContains(hitBodyData))
        return;
    // Stored before the event is raised, so a listener that reports the same body again is turned
    // away by IsContains.
    allTriggeredBodies.push_back(hitBodyData);
    OnAddedHitBodyData.Raise(hitBodyData);
    if (!CheckClearTriggeredBodiesMode(ClearLastTriggeredBodiesMode::Delay))
        return;
    if (owner == nullptr) {
        Platform::Log::Error(
            "TriggeredBodiesController has no owner to forget bodies with; they stay remembered");
        return;
    }
    float seconds = delayRemoveTriggeredBody;
    if (seconds < 0 || seconds > MaxDelaySeconds) {
        Platform::Log::Warning("delayRemoveTriggeredBody {} on '{}' is outside 0..120 s; clamped", seconds,
                               owner->gameObject().Name());
        // For example, -3 becomes 0 and 500 becomes 120.
        seconds = std::clamp(seconds, 0.0f, MaxDelaySeconds);
    }
    // Handles of routines that have ended are dropped at each new contact, so the list does not
    // grow with every body ever touched.
    std::erase_if(pendingRemovals, [this](Platform::RoutineHandle h) { return !owner->IsRoutineRunning(h); });
    if (const Platform::RoutineHandle handle = owner->StartRoutine(RemoveAfterDelay(hitBodyData, seconds)))
        pendingRemovals.push_back(handle);
}

// The record is taken by value: the routine outlives the call that started it, and a reference
// could dangle by the time the wait ends.
Platform::Routine TriggeredBodiesController::RemoveAfterDelay(HitBodyData hitBodyData, float seconds) {
    co_await Platform::WaitSeconds{seconds};
    RemoveLastTriggeredBody(hitBodyData);
}

void TriggeredBodiesController::RemoveLastTriggeredBody(const HitBodyData& hitBodyData) {
    const auto it = std::find_if(allTriggeredBodies.begin(), allTriggeredBodies.end(),
                                 [&](const HitBodyData& known) { return known.IsEquals(hitBodyData); });
    if (it == allTriggeredBodies.end())
        return;
    // The caller's record may be the stored one; raise with a copy that outlives the erase.
    const HitBodyData removed = *it;
    allTriggeredBodies.erase(it);
    OnRemovedHitBodyData.Raise(removed);
}

void TriggeredBodiesController::ClearOnEndAttack() {
    if (CheckClearTriggeredBodiesMode(ClearLastTriggeredBodiesMode::End_Attack))
        ClearLastTriggeredBody();
}

void TriggeredBodiesController::ClearLastTriggeredBody() {
    // With a delay of 1 s, a body touched at 0 s, cleared at 0.4 s and touched again at 0.6 s
    // should last until 1.6 s; the first routine, left running, would drop it at 1 s.
    if (owner != nullptr) {
        for (const Platform::RoutineHandle handle : pendingRemovals)
            owner->StopRoutine(handle);
    }
    pendingRemovals.clear();
    allTriggeredBodies.clear();
}

bool TriggeredBodiesController::CheckClearTriggeredBodiesMode(ClearLastTriggeredBodiesMode mode) const {
    return std::find(clearTriggeredBodiesModes.begin(), clearTriggeredBodiesModes.end(), mode) !=
           clearTriggeredBodiesModes.end();
}

}  // namespace Mechanics::Attack
