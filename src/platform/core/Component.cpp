/*
 * Forwards a component's calls to the engine its owning object belongs to, passing the component
 * along as the key for its routines and delayed calls. The engine is reached through the owner, so
 * these calls need a component already attached to an object. Enabling, the two state queries and
 * the warning for an unknown operation also cope with having no owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

const TypeInfo& Component::StaticType() {
    // Built on first use, so static initialisers in other source files can ask for it in whatever
    // order they run.
    static TypeInfo info("Component", TypeKind::Component, nullptr);
    return info;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}
Engine& Component::engine() const {
    return owner->engine();
}

void Component::SetEnabled(bool value) {
    // Before the object is live there is no callback to run, so just the flag changes; Awaken acts
    // on it later.
    if (owner != nullptr && owner->IsLive()) {
        owner->engine().SetEnabledInternal(*this, value);
    } else {
        enabled = value;
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner != nullptr && owner->ActiveInHierarchy();
}

bool Component::IsBeingDestroyed() const {
    return destroyRequested || (owner && owner->IsBeingDestroyed());
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    engine().StopRoutine(*this, handle);
}
void Component::StopAllRoutines() {
    engine().StopAllRoutines(*this);
}
bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return engine().IsRoutineRunning(handle);
}

void Component::Invoke(std::string_view operation, float seconds) {
    // A repeat of 0 makes this a single call.
    engine().Invoke(*this, operation, seconds, 0);
}
void Component::InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds) {
    engine().Invoke(*this, operation, seconds, repeatSeconds);
}
void Component::CancelInvoke(std::string_view operation) {
    // The engine takes an empty name to mean all operations, so it must not get through here.
    if (!operation.empty())
        engine().CancelInvoke(*this, operation);
}
void Component::CancelInvoke() {
    engine().CancelInvoke(*this, {});
}
bool Component::IsInvoking(std::string_view operation) const {
    return engine().IsInvoking(*this, operation);
}
bool Component::IsInvoking() const {
    return engine().IsInvoking(*this, {});
}

bool Component::CallOperation(std::string_view operation, const OperationArg& arg) {
    const OperationInfo* op = Type().FindOperation(operation);
    if (op == nullptr) {
        Log::Warning("'{}' ({}) has no operation '{}'", owner ? owner->Name() : std::string("?"),
                     Type().Name(), operation);
        return false;
    }
    op->call(this, arg);
    return true;
}

}  // namespace Platform
