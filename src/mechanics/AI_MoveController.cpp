/*
 * Moves an enemy by turning destinations into agent settings and a walk that runs as a coroutine.
 * A verb activates a setter; its destination comes back through the setter controller's event, is
 * written to the agent and starts the walk, whose end raises OnReachedEndOfPath and then reports
 * Finish to the pending action. Walk, stay and turn share one slot, singeltonRoutine, so starting
 * one evicts another. Update reads moveState to ramp the speed up or down. Awake has to run before
 * the verbs, since it builds the routines they start.
 */
#include "mechanics/AI_MoveController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mechanics/AI_DestinationSetterController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/navigation/PathAgent.h"

namespace Mechanics::Move {

GA_REGISTER_COMPONENT(AI_MoveController)

namespace {

// The turn closes this fraction of the remaining angle per second, whatever rotateSpeed says.
constexpr float kTurnFactor = 5;
// A turn is done within this many degrees of the target direction.
constexpr float kTurnDoneDegrees = 2;
// Destinations that keep landing within the stop distance would make an enemy that re-orders a move
// on every arrival recurse without end (a one-cell floor, a target standing still next to it). Past
// this depth the arrival goes through a walk, which takes a frame.
constexpr int kMaxNestedArrivals = 8;

const char* ResultName(MoveResult result) {
    for (const auto& e : Platform::EnumNames<MoveResult>::entries)
        if (e.value == result)
            return e.name;
    return "?";
}

// Targets are held as object references instead of raw transforms, so a target destroyed during a
// walk or turn reads as null and does not dangle.
Platform::Ref<Platform::GameObject> ObjectOf(Platform::Transform* t) {
    return t != nullptr ? &t->gameObject() : nullptr;
}

}  // namespace

void AI_MoveController::Describe(Platform::TypeBuilder<AI_MoveController>& t) {
    t.Field("maxMoveSpeed", &AI_MoveController::maxMoveSpeed);
    t.Field("rotateSpeed", &AI_MoveController::rotateSpeed);
    t.Field("defaultStopMoveTargetDistance", &AI_MoveController::defaultStopMoveTargetDistance);
    t.Field("moveState", &AI_MoveController::moveState);
    t.Field("agent", &AI_MoveController::agent);
    t.Field("destinationSetterController", &AI_MoveController::destinationSetterController);
    t.Field("pathMode", &AI_MoveController::pathMode);
    t.Field("nowMoveSpeed", &AI_MoveController::nowMoveSpeed);
}

AI_MoveController::AI_MoveController() = default;
AI_MoveController::~AI_MoveController() = default;

void AI_MoveController::Awake() {
    if (!agent)
        agent = GetComponent<Platform::PathAgent>();
    if (!agent)
        Platform::Log::Warning("'{}': AI_MoveController has no PathAgent to drive; it will not move",
                               gameObject().Name());
    if (!destinationSetterController)
        destinationSetterController =
            gameObject().GetComponentInChildren<AI_DestinationSetterController>(true);
    // The negated comparison also catches NaN, which a plain test for a value below zero would let
    // through into the speed cap.
    if (!(maxMoveSpeed >= 0)) {
        Platform::Log::Warning("'{}': maxMoveSpeed {} is not a speed; using 0", gameObject().Name(),
                               maxMoveSpeed);
        maxMoveSpeed = 0;
    }

    // The routines are made before the setters are subscribed and initialised, because
    // StartWalking drops a destination that arrives while moveUpdateRoutine is still null.
    stayRoutine = std::make_unique<StayRoutine>(*this, [this](float delay, StayAction onFinishStay) {
        return StayProcess(delay, std::move(onFinishStay));
    });
    moveUpdateRoutine = std::make_unique<MoveUpdateRoutine>(*this, [this] { return MoveUpdateProcess(); });
    rotateToRoutine = std::make_unique<RotateToRoutine>(
        *this, [this](Platform::Ref<Platform::GameObject> target, RotateAction onEndRotate) {
            return RotateToProcess(target, std::move(onEndRotate));
        });
    // All three report to the same handler, which compares addresses to tell whether the one that
    // finished is still the current one.
    for (CoroutineHandler::CoroutineObjectBase* r :
         {static_cast<CoroutineHandler::CoroutineObjectBase*>(stayRoutine.get()),
          static_cast<CoroutineHandler::CoroutineObjectBase*>(moveUpdateRoutine.get()),
          static_cast<CoroutineHandler::CoroutineObjectBase*>(rotateToRoutine.get())}) {
        r->OnFinished.Subscribe(
            [this](CoroutineHandler::CoroutineObjectBase& done) { SingletonRoutine_OnFinished(done); });
    }

    if (AI_DestinationSetterController* setters = destinationSetterController.Get()) {
        destinationSubscription = setters->OnUpdateDestinationPoint.Subscribe(
            [this](const glm::vec3& point) { DestinationSetterController_OnUpdateDestinationPoint(point); });
        // Remembered apart from destinationSetterController, a public field that may be reassigned
        // later; OnDestroy must unsubscribe from the controller that issued the id.
        subscribedController = setters;
        setters->Init(Agent());
    } else {
        Platform::Log::Warning(
            "'{}': AI_MoveController has no destination setter controller; it gets no destinations",
            gameObject().Name());
    }
    SetTargetMoveDistance(defaultStopMoveTargetDistance);
    // The agent walks at the ramped speed only; its own designer speed must not leak into the first
    // frame of a walk.
    if (Platform::PathAgent* a = Agent())
        a->maxSpeed = nowMoveSpeed;
}

void AI_MoveController::OnDestroy() {
    if (AI_DestinationSetterController* setters = subscribedController.Get())
        setters->OnUpdateDestinationPoint.Unsubscribe(destinationSubscription);
    subscribedController.Reset();
}

void AI_MoveController::OnDisable() {
    // While the enemy is being torn down its setters' objects go with it: leave them alone.
    Stop(!IsBeingDestroyed());
}

void AI_MoveController::Update() {
    const float cap = GetMaxMoveSpeed();
    const float dt = engine().time().deltaTime;
    if (moveState == MoveState::Move)
        SetNowMoveSpeed(nowMoveSpeed + dt * cap);
    else
        SetNowMoveSpeed(nowMoveSpeed - 3 * dt * cap);
}

// ---- verbs ----------------------------------------------------------------------------------------

void AI_MoveController::Init(Platform::Transform& value) {
    owner = &value.gameObject();
}

void AI_MoveController::RandomMove(MoveResultAction onMoveResult) {
    // The old action hears of its replacement before the new one is stored. SendMoveResult empties
    // the slot before calling, so the two cannot be mixed up.
    if (OnNowMoveResult)
        SendMoveResult(MoveResult::Breack);
    OnNowMoveResult = std::move(onMoveResult);
    if (AI_DestinationSetterController* setters = destinationSetterController.Get())
        setters->RandomMove();
    SetTargetMoveDistance(minMoveTargetDistance);
    pathMode = AI_MovePathMode::Random;
}

void AI_MoveController::MoveTo(Platform::Transform* target, float distance, MoveResultAction onMoveResult) {
    if (OnNowMoveResult)
        SendMoveResult(MoveResult::Breack);
    OnNowMoveResult = std::move(onMoveResult);
    nowTarget = ObjectOf(target);
    // Set before the setter is activated, since its first destination arrives inside that call and
    // is tested against this distance.
    SetTargetMoveDistance(distance);
    if (AI_DestinationSetterController* setters = destinationSetterController.Get())
        setters->MoveTo(target, distance);
    pathMode = AI_MovePathMode::ToTarget;
}

void AI_MoveController::Stay(float delay, StayAction onFinishStay) {
    // Also switches the destination source off; a setter left on could send a new destination,
    // whose walk would take the slot and cut the stay short.
    StopMove();
    if (stayRoutine != nullptr)
        RunSingletonRoutine(*stayRoutine, {}, delay, std::move(onFinishStay));
}

// Unlike Stay, this leaves the setters on, so a destination beyond the stop distance that arrives
// during the turn replaces it with a walk. Rotate counts as not walking in Update, so leftover
// speed ramps down while the enemy turns.
void AI_MoveController::RotateTo(Platform::Transform* target, RotateAction onEndRotate) {
    if (target == nullptr)
        Platform::Log::Warning("'{}': RotateTo without a target; the turn ends at once", gameObject().Name());
    if (rotateToRoutine != nullptr)
        RunSingletonRoutine(*rotateToRoutine, {}, ObjectOf(target), std::move(onEndRotate));
    moveState = MoveState::Rotate;
}

void AI_MoveController::StopMove() {
    Stop(true);
}

void AI_MoveController::Stop(bool switchSetters) {
    // Goes first, so that the evicted routine's finish callback is dropped before any other state
    // changes and a stopped walk cannot report Finish.
    StopSingletonRoutine();
    pathMode = AI_MovePathMode::None;
    moveState = MoveState::Stay;
    if (switchSetters) {
        if (AI_DestinationSetterController* setters = destinationSetterController.Get())
            setters->StopMove();
    }
    nowTarget.Reset();
    if (Platform::PathAgent* a = Agent())
        a->canMove = false;
}

void AI_MoveController::SetEnabled(bool value) {
    // Stops while the agent and this component are still on, so the setters are switched off and
    // the agent's canMove is cleared before either is disabled.
    if (!value)
        StopMove();
    if (Platform::PathAgent* a = Agent())
        a->SetEnabled(value);
    Component::SetEnabled(value);
}

void AI_MoveController::SetMaxMoveSpeed(float value) {
    if (!(value >= 0)) {
        Platform::Log::Warning("'{}': SetMaxMoveSpeed({}) refused; the speed stays {}", gameObject().Name(),
                               value, maxMoveSpeed);
        return;
    }
    maxMoveSpeed = value;
}

void AI_MoveController::SetMultiplineMaxSpeed(float multiplineValue) {
    if (!(multiplineValue >= 0)) {
        Platform::Log::Warning("'{}': SetMultiplineMaxSpeed({}) refused; the multiplier stays {}",
                               gameObject().Name(), multiplineValue, multiplineMaxMoveSpeed);
        return;
    }
    multiplineMaxMoveSpeed = multiplineValue;
}

// Computed afresh on each call, so a change to either factor takes hold at the next Update. A
// maxMoveSpeed of 2 with a multiplier of 1.5 gives 3; dropping the multiplier to 0.5 makes the
// next Update clamp a speed of 3 down to 1.
float AI_MoveController::GetMaxMoveSpeed() const {
    return maxMoveSpeed * multiplineMaxMoveSpeed;
}

float AI_MoveController::GetNowNormolizedSpeed() const {
    if (nowMoveSpeed == 0)
        return 0;
    // The cap may have dropped to 0 while the speed is still above it, hence the guard against
    // dividing by zero. For the same reason the ratio can exceed 1 until the next Update clamps
    // the speed.
    const float cap = GetMaxMoveSpeed();
    return cap > 0 ? nowMoveSpeed / cap : 0;
}

glm::vec3 AI_MoveController::GetNowTargetPoint() const {
    if (Platform::PathAgent* a = Agent())
        return a->destination;
    return OwnerTransform().Position();
}

Platform::Transform* AI_MoveController::NowTarget() const {
    Platform::GameObject* t = nowTarget.Get();
    return t != nullptr ? &t->transform() : nullptr;
}

// ---- helpers --------------------------------------------------------------------------------------

Platform::PathAgent* AI_MoveController::Agent() const {
    return agent.Get();
}

// Falls back to this object's transform both before Init and after the owner's object is gone, so
// callers need no null test.
Platform::Transform& AI_MoveController::OwnerTransform() const {
    Platform::GameObject* o = owner.Get();
    return o != nullptr ? o->transform() : transform();
}

void AI_MoveController::SetTargetMoveDistance(float value) {
    // Written so that a non-number falls back to the minimum too.
    nowTargetMoveDistance = value > minMoveTargetDistance ? value : minMoveTargetDistance;
    if (Platform::PathAgent* a = Agent())
        a->endReachedDistance = nowTargetMoveDistance;
}

void AI_MoveController::SetNowMoveSpeed(float value) {
    // maxMoveSpeed is public and can be set below zero without the setter's check; std::clamp
    // needs its upper bound to be no lower than its lower one.
    const float cap = std::max(GetMaxMoveSpeed(), 0.0f);
    const float clamped = std::clamp(value, 0.0f, cap);
    // Exact comparison is enough here, because the clamp returns the very same bound each frame.
    // An enemy at rest stays at 0, so neither the agent nor the listeners are bothered.
    if (clamped == nowMoveSpeed)
        return;
    nowMoveSpeed = clamped;
    if (Platform::PathAgent* a = Agent())
        a->maxSpeed = nowMoveSpeed;
    OnUpdateMoveSpeed.Raise();
}

// Measures the straight line in three dimensions, height included, and not the length of the path.
// The test is strict: at a stop distance of 1, a point exactly 1 m away is not yet reached.
// Without an agent or a destination there is nothing to measure, and the answer is false.
bool AI_MoveController::CheckDistanceToTarget() const {
    const Platform::PathAgent* a = Agent();
    if (a == nullptr || !a->HasDestination())
        return false;
    return glm::distance(OwnerTransform().Position(), a->destination) < nowTargetMoveDistance;
}

void AI_MoveController::SendMoveResult(MoveResult result) {
    Platform::Log::Debug("'{}': move result {}", gameObject().Name(), ResultName(result));
    if (!OnNowMoveResult)
        return;
    // Reset before the action runs; done afterwards, it would overwrite the distance of a move
    // ordered inside the action, for example turning a requested 3 back into the default.
    SetTargetMoveDistance(defaultStopMoveTargetDistance);
    // Taken before the call: the action may order the next move, and that one must find none pending.
    MoveResultAction action = std::exchange(OnNowMoveResult, {});
    action(result);
}

// Runs for each destination, the repeated ones of a followed target included. Each one beyond the
// stop distance restarts the walk routine, while the result action lives outside the routine and
// so survives the restart. A listener of OnReachedEndOfPath that orders a new move can re-enter
// this method before it returns.
void AI_MoveController::DestinationSetterController_OnUpdateDestinationPoint(const glm::vec3& point) {
    Platform::PathAgent* a = Agent();
    if (a == nullptr)
        return;
    a->destination = point;
    // A target that stands still is re-sent unchanged several times a second; the path to it is
    // kept while it still holds.
    a->RefreshPath();
    if (!CheckDistanceToTarget()) {
        a->canMove = true;
        StartWalking();
        return;
    }
    // Depths 0 to 7 raise the event directly; the ninth nested arrival takes this branch. The walk
    // it starts waits a frame before it ends, which lets the call stack unwind.
    if (arrivalDepth >= kMaxNestedArrivals) {
        Platform::Log::Warning(
            "'{}': destinations keep landing within the stop distance; arriving next frame",
            gameObject().Name());
        StartWalking();
        return;
    }
    ++arrivalDepth;
    // No walk ran here, so only the event is raised and a pending result action goes on waiting.
    OnReachedEndOfPath.Raise();
    --arrivalDepth;
}

void AI_MoveController::StartWalking() {
    if (moveUpdateRoutine == nullptr)
        return;
    // Must be set before the routine starts, because the loop of MoveUpdateProcess runs only while
    // the state is Move.
    moveState = MoveState::Move;
    RunSingletonRoutine(*moveUpdateRoutine, [this] { SendMoveResult(MoveResult::Finish); });
}

// ---- the singleton routine ------------------------------------------------------------------------

void AI_MoveController::StopSingletonRoutine() {
    // Slot and callback are emptied before Stop is called. Should stopping raise OnFinished,
    // SingletonRoutine_OnFinished then finds another value in the slot and ignores it.
    CoroutineHandler::CoroutineObjectBase* running = std::exchange(singeltonRoutine, nullptr);
    singletonOnFinished = {};
    if (running != nullptr)
        running->Stop();
}

template <typename R, typename... Args>
void AI_MoveController::RunSingletonRoutine(R& routine, std::function<void()> onFinished, Args... args) {
    StopSingletonRoutine();
    // The slot and its callback are filled before Start, so a routine that ends without waiting is
    // still recognised as the current one. A turn that already faces its target is such a case.
    singeltonRoutine = &routine;
    singletonOnFinished = std::move(onFinished);
    routine.Start(std::move(args)...);
}

void AI_MoveController::SingletonRoutine_OnFinished(CoroutineHandler::CoroutineObjectBase& routine) {
    if (singeltonRoutine != &routine)
        return;
    // Cleared before the callback is called, because the callback may order the next move and fill
    // the slot again; clearing it afterwards would lose track of that new run.
    singeltonRoutine = nullptr;
    std::function<void()> finished = std::exchange(singletonOnFinished, {});
    if (finished)
        finished();
}

// ---- routines -------------------------------------------------------------------------------------

Platform::Routine AI_MoveController::StayProcess(float delay, StayAction onFinishStay) {
    moveState = MoveState::Stay;
    co_await Platform::WaitSeconds{delay};
    if (onFinishStay)
        onFinishStay(true);
}

Platform::Routine AI_MoveController::MoveUpdateProcess() {
    // Comparing the slot alone would miss a walk replaced by another walk, since both use the same
    // routine object. The number tells them apart: run 5 sees walkRun at 6 and stops.
    const std::uint64_t run = ++walkRun;
    // A handler of OnMove or OnReachedEndOfPath may order something else; this run then stops
    // acting at once (the engine ends it at its next wait).
    const auto replaced = [this, run] {
        return run != walkRun || singeltonRoutine != moveUpdateRoutine.get();
    };
    while (moveState == MoveState::Move) {
        OnMove.Raise();
        if (replaced())
            co_return;
        // Fetched again on every pass, after the listeners have run, so an agent that has gone
        // away ends the walk as stuck.
        const Platform::PathAgent* a = Agent();
        // A failed plan (no walkable floor at all) can never be walked: it ends like a finished one
        // rather than leaving the enemy walking on the spot for good.
        const bool stuck = a == nullptr || (!a->HasPath() && !a->PathPending());
        // Only the state changes here; the wait below still happens, so the end is announced one
        // frame later, and an order given in that frame can still silence it. Update already slows
        // the enemy down meanwhile.
        if (stuck || a->ReachedEndOfPath() || CheckDistanceToTarget())
            moveState = MoveState::Stay;
        co_await Platform::NextFrame{};
    }
    if (Platform::PathAgent* a = Agent())
        a->canMove = false;
    // Listeners hear this before the result action gets Finish, which follows when the routine is
    // reported as finished. A listener that orders a stay takes the slot, so Finish is not sent
    // and the action remains pending.
    OnReachedEndOfPath.Raise();
}

Platform::Routine AI_MoveController::RotateToProcess(Platform::Ref<Platform::GameObject> target,
                                                     RotateAction onEndRotate) {
    // Direction to the target in the horizontal plane; none once the target is gone.
    const auto direction = [this, &target] {
        Platform::GameObject* t = target.Get();
        if (t == nullptr)
            return glm::vec3(0);
        return Platform::Math::Flat(t->transform().Position() - OwnerTransform().Position());
    };
    glm::vec3 d = direction();
    float angle = Platform::Math::Angle(OwnerTransform().Forward(), d);
    // A target within 2 degrees from the start skips the loop, and the action is called without
    // waiting a frame.
    while (angle > kTurnDoneDegrees) {
        Platform::Transform& self = OwnerTransform();
        // A fraction of what remains, so the turn starts fast and eases out: at 0.02 s per frame
        // it is 0.1, taking 90 degrees to 81, then 72.9, and below 2 after 37 frames for a target
        // standing still. The limit of 1 keeps a frame longer than 0.2 s from turning past the
        // target.
        const float fraction = std::min(engine().time().deltaTime * kTurnFactor, 1.0f);
        self.SetRotation(glm::slerp(self.Rotation(), Platform::Math::LookRotation(d), fraction));
        // Measured again after each step, since the target may have moved or vanished; a vanished
        // one gives a zero direction, which ends the turn as if it were faced.
        d = direction();
        angle = Platform::Math::Angle(OwnerTransform().Forward(), d);
        co_await Platform::NextFrame{};
    }
    if (onEndRotate)
        onEndRotate();
}

}  // namespace Mechanics::Move
