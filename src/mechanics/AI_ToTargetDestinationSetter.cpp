/*
 * Sends an agent after a moving target by raising its position as a destination. Enabling the
 * setter starts a routine that waits, calls FindPath and repeats; disabling it stops that routine.
 * FindPath can also be called directly and checks enablement, target and agent itself, so both
 * ways in obey the same conditions.
 */
#include "mechanics/AI_ToTargetDestinationSetter.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace Mechanics::Move {

GA_REGISTER_COMPONENT(AI_ToTargetDestinationSetter)

AI_ToTargetDestinationSetter::AI_ToTargetDestinationSetter() = default;
AI_ToTargetDestinationSetter::~AI_ToTargetDestinationSetter() = default;

void AI_ToTargetDestinationSetter::Awake() {
    // Written as a negated comparison so that NaN is caught too: `delayUpdatePath < 0` would be
    // false for NaN and let it reach WaitSeconds.
    if (!(delayUpdatePath >= 0)) {
        Platform::Log::Warning(
            "'{}': delayUpdatePath {} is not a duration; the target is re-sent every frame",
            gameObject().Name(), delayUpdatePath);
        delayUpdatePath = 0;
    }
    updatePathRoutine =
        std::make_unique<CoroutineHandler::CoroutineObject<>>(*this, [this] { return UpdatePath(); });
}

Platform::SubscriptionId AI_ToTargetDestinationSetter::SubscribeOnUpdateDestinationPoint(
    DestinationHandler handler) {
    return OnUpdateDestinationPoint.Subscribe(std::move(handler));
}

void AI_ToTargetDestinationSetter::UnsubscribeOnUpdateDestinationPoint(Platform::SubscriptionId id) {
    OnUpdateDestinationPoint.Unsubscribe(id);
}

void AI_ToTargetDestinationSetter::SetIsEnabled(bool value) {
    if (value == isEnabled)
        return;
    // Must precede Start: UpdatePath tests isEnabled before its first wait, and a routine that
    // still saw false would end at once.
    DestinationSetter_Base::SetIsEnabled(value);
    // The routine object exists once the setter has woken up; a setter enabled while still asleep
    // (its object inactive) has nothing to run yet.
    if (updatePathRoutine == nullptr)
        return;
    if (value)
        updatePathRoutine->Start();
    else
        updatePathRoutine->Stop();
}

void AI_ToTargetDestinationSetter::FindPath() {
    Platform::GameObject* followed = target.Get();
    if (!isEnabled || followed == nullptr || AI() == nullptr)
        return;
    OnUpdateDestinationPoint.Raise(followed->transform().Position());
}

void AI_ToTargetDestinationSetter::SetTarget(Platform::Transform* value) {
    target = value != nullptr ? &value->gameObject() : nullptr;
}

Platform::Transform* AI_ToTargetDestinationSetter::Target() const {
    Platform::GameObject* followed = target.Get();
    return followed != nullptr ? &followed->transform() : nullptr;
}

bool AI_ToTargetDestinationSetter::IsUpdating() const {
    return updatePathRoutine != nullptr && updatePathRoutine->IsProcessing();
}

Platform::Routine AI_ToTargetDestinationSetter::UpdatePath() {
    // The wait comes first, so with a delay of 0.1 the sends fall at about 0.1 s, 0.2 s and so on
    // after the start. Clearing isUpdate during a wait still lets one more send through, and
    // setting it again does not revive an ended loop; the setter must be disabled and enabled
    // again.
    while (isEnabled && isUpdate) {
        co_await Platform::WaitSeconds{delayUpdatePath};
        FindPath();
    }
}

}  // namespace Mechanics::Move
