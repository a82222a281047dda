#pragma once
// Components give scene objects their behaviour.
//
// Lifecycle (the engine calls these; each at most once unless noted):
//   Awake      when the component exists on an active object in a live scene (or the object is
//              first activated)
//   OnEnable   after Awake, and each time the component or its object becomes enabled again
//   Start      before the first FixedUpdate/Update, in the frame after the component was created
//   FixedUpdate  every physics step (zero or more per frame; none under time scale 0)
//   Update     every frame
//   (timed routines and delayed calls run here)
//   LateUpdate every frame, after all updates and routines
//   OnDisable  when the component or its object is disabled, and before OnDestroy; stops its routines
//   OnDestroy  when destroyed (at the end of the frame in which Destroy was asked), if it was awoken
// Destroying and creating objects from any callback is safe: destruction waits for the frame's end,
// and objects created during a frame start on the next one.
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace Platform {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Engine& engine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started; }
    /// True once Destroy was asked for this component or its object.
    bool IsBeingDestroyed() const;

    template <typename T>
    T* GetComponent() const;

    // ---- timed routines (see Routine.h) ----
    /// Starts a routine owned by this component; runs it to its first wait now. Empty handle if the
    /// component is not active (the routine is not run).
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component; stale or foreign handles are ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // ---- delayed calls by operation name ----
    /// Calls the named operation once after `seconds` of scaled time.
    void Invoke(std::string_view operation, float seconds);
    /// Calls it after `seconds`, then every `repeatSeconds`.
    void InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;

    /// Calls a named operation of this component now; false (and a log line) when it has none.
    bool CallOperation(std::string_view operation, const OperationArg& arg = {});

    // ---- physics notifications (sent by the physics layer after each step) ----
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// The character mover of this object touched a collider while moving.
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class DelayedCallScheduler;  // drops calls to a component that is destroyed

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool destroyRequested = false;
    bool destroyed = false;  // OnDestroy ran
    int updateIndex = -1;    // slot in the engine's per-frame list
    // Slots in the engine's lists of the kinds that override FixedUpdate, Update and LateUpdate; -1
    // when the kind does not (or the component is not live).
    int hookIndex[3] = {-1, -1, -1};
};

}  // namespace Platform

#include "platform/core/GameObject.h"

namespace Platform {
template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
}  // namespace Platform
