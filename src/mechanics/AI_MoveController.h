#pragma once
// The one component through which an enemy moves. It drives the path-following agent on its object
// with destinations from its destination setter controller, and offers the enemy four verbs: walk to
// a random point, walk toward a target, stay for a while, turn to face a target.
//
// At most one of its three routines (walk, stay, turn) runs at a time; starting one stops the other
// silently: nothing a stopped run was given is ever called. The speed ramps every frame, up at one
// cap per second while walking and down at three caps per second otherwise, and is pushed to the
// agent (and announced) only when it changes.
//
// A walk ordered with a result action keeps that action pending across the path updates of a moving
// target; it hears Finish when a walk ends by itself, or Breack when a newer RandomMove or MoveTo
// replaces it. StopMove and Stay leave it pending.
//
// Lifecycle: Awake wires the agent (the object's own when the field is empty) and the setter
// controller (the first in the object's tree when empty); disabling stops every move; OnDestroy
// unsubscribes from the setter controller.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "flow/CoroutineObject.h"
#include "mechanics/AI_MovePathMode.h"
#include "mechanics/MoveResult.h"
#include "mechanics/MoveState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
class PathAgent;
class Transform;
}  // namespace Platform

namespace Mechanics::Move {

class AI_DestinationSetterController;

class AI_MoveController : public Platform::Component {
    GA_COMPONENT(AI_MoveController, Platform::Component)
public:
    using MoveResultAction = std::function<void(MoveResult)>;
    using StayAction = std::function<void(bool)>;
    using RotateAction = std::function<void()>;

    static void Describe(Platform::TypeBuilder<AI_MoveController>& t);

    AI_MoveController();
    ~AI_MoveController() override;

    /// No stop distance is ever shorter than this (metres).
    static constexpr float minMoveTargetDistance = 0.4f;

    /// Top walking speed before the level's multiplier (metres per second).
    float maxMoveSpeed = 1;
    /// Carried for designers; turning runs at a fixed rate.
    float rotateSpeed = 360;
    /// Stop distance at start and after each reported move result (metres, 0..100).
    float defaultStopMoveTargetDistance = 1;
    /// What the controller is doing now.
    MoveState moveState = MoveState::Stay;
    /// The agent that is driven; the object's own PathAgent when left empty.
    Platform::Ref<Platform::PathAgent> agent;
    /// Where destinations come from; the first one in the object's tree when left empty.
    Platform::Ref<AI_DestinationSetterController> destinationSetterController;
    /// The destination source chosen last.
    AI_MovePathMode pathMode = AI_MovePathMode::None;
    /// Current speed (metres per second), 0..GetMaxMoveSpeed().
    float nowMoveSpeed = 0;

    /// The transform that is measured from and turned (the enemy's); this object's until set.
    void Init(Platform::Transform& owner);
    /// Walks to a random point; a pending result action hears Breack first.
    void RandomMove(MoveResultAction onMoveResult = {});
    /// Walks toward `target` (followed while it moves) until within `distance` (at least 0.4 m); a
    /// pending result action hears Breack first. A null target orders a walk that never starts.
    void MoveTo(Platform::Transform* target, float distance, MoveResultAction onMoveResult = {});
    /// Stops and stands for `delay` scaled seconds, then calls onFinishStay(true); a stay cut short
    /// calls nothing.
    void Stay(float delay, StayAction onFinishStay = {});
    /// Turns in place until facing `target` within 2 degrees, then calls onEndRotate; a turn cut short
    /// calls nothing. A null or vanished target counts as faced.
    void RotateTo(Platform::Transform* target, RotateAction onEndRotate = {});
    /// Stops walking, staying and turning and switches the destination source off; the speed then
    /// ramps down. A pending result action stays pending.
    void StopMove();
    /// Switches the controller and its agent on or off; off stops every move first. (Hides the plain
    /// component switch on purpose: the agent must follow.)
    void SetEnabled(bool value);
    /// Sets maxMoveSpeed; a negative or non-number value is refused with a log line.
    void SetMaxMoveSpeed(float value);
    /// Sets the level's speed multiplier; a negative or non-number value is refused with a log line.
    void SetMultiplineMaxSpeed(float multiplineValue);
    /// The speed cap: maxMoveSpeed x the multiplier.
    float GetMaxMoveSpeed() const;
    /// Current speed / cap; 0 while standing.
    float GetNowNormolizedSpeed() const;
    /// The agent's current destination; the owner's position without an agent.
    glm::vec3 GetNowTargetPoint() const;
    /// The stop distance in force (metres).
    float NowTargetMoveDistance() const { return nowTargetMoveDistance; }
    /// The target of the last MoveTo; null after StopMove or once it is gone.
    Platform::Transform* NowTarget() const;

    /// Every frame of walking.
    Platform::Event<AI_MoveController> OnMove{this};
    /// Declared for listeners; never raised.
    Platform::Event<AI_MoveController> OnMoveResult{this};
    /// The path was walked to its end, or a new destination was already within the stop distance.
    Platform::Event<AI_MoveController> OnReachedEndOfPath{this};
    /// nowMoveSpeed changed.
    Platform::Event<AI_MoveController> OnUpdateMoveSpeed{this};

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using StayRoutine = CoroutineHandler::CoroutineObject<float, StayAction>;
    using MoveUpdateRoutine = CoroutineHandler::CoroutineObject<>;
    using RotateToRoutine =
        CoroutineHandler::CoroutineObject<Platform::Ref<Platform::GameObject>, RotateAction>;

    Platform::PathAgent* Agent() const;
    Platform::Transform& OwnerTransform() const;
    void SetTargetMoveDistance(float value);
    void SetNowMoveSpeed(float value);
    bool CheckDistanceToTarget() const;
    void SendMoveResult(MoveResult result);
    void DestinationSetterController_OnUpdateDestinationPoint(const glm::vec3& point);
    void StartWalking();
    void StopSingletonRoutine();
    void Stop(bool switchSetters);
    template <typename R, typename... Args>
    void RunSingletonRoutine(R& routine, std::function<void()> onFinished, Args... args);
    void SingletonRoutine_OnFinished(CoroutineHandler::CoroutineObjectBase& routine);

    Platform::Routine StayProcess(float delay, StayAction onFinishStay);
    Platform::Routine MoveUpdateProcess();
    Platform::Routine RotateToProcess(Platform::Ref<Platform::GameObject> target, RotateAction onEndRotate);

    Platform::Ref<Platform::GameObject> owner;
    Platform::Ref<Platform::GameObject> nowTarget;
    float nowTargetMoveDistance = minMoveTargetDistance;
    float multiplineMaxMoveSpeed = 1;
    std::unique_ptr<StayRoutine> stayRoutine;
    std::unique_ptr<MoveUpdateRoutine> moveUpdateRoutine;
    std::unique_ptr<RotateToRoutine> rotateToRoutine;
    CoroutineHandler::CoroutineObjectBase* singeltonRoutine = nullptr;
    std::function<void()> singletonOnFinished;  // belongs to the current run of singeltonRoutine only
    MoveResultAction OnNowMoveResult;
    std::uint64_t walkRun = 0;  // moves on with every walk, so a replaced walk stops acting
    int arrivalDepth = 0;       // nested "already there" notifications, see the destination handler
    Platform::SubscriptionId destinationSubscription = 0;
    Platform::Ref<AI_DestinationSetterController> subscribedController;
};

}  // namespace Mechanics::Move
