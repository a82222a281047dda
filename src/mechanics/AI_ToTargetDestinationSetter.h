#pragma once
// Destinations that follow a target: the target's position when the setter is activated, then again
// every `delayUpdatePath` seconds while it stays enabled (when `isUpdate`). Each delivery makes the
// agent plan a new path, so the period is what keeps a crowd of chasers cheap.
#include <glm/glm.hpp>
#include <memory>

#include "flow/CoroutineObject.h"
#include "mechanics/DestinationSetter_Base.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Mechanics::Move {

class AI_ToTargetDestinationSetter : public DestinationSetter_Base {
    GA_COMPONENT(AI_ToTargetDestinationSetter, DestinationSetter_Base)
public:
    static void Describe(Platform::TypeBuilder<AI_ToTargetDestinationSetter>& t) {
        t.Field("isUpdate", &AI_ToTargetDestinationSetter::isUpdate);
        t.Field("delayUpdatePath", &AI_ToTargetDestinationSetter::delayUpdatePath);
    }

    AI_ToTargetDestinationSetter();
    ~AI_ToTargetDestinationSetter() override;

    /// True: keep re-sending the target's position while enabled; false: one destination per activation.
    bool isUpdate = true;
    /// Seconds (scaled) between re-sends; negative values count as 0 (every frame).
    float delayUpdatePath = 0.1f;

    Platform::SubscriptionId SubscribeOnUpdateDestinationPoint(DestinationHandler handler) override;
    void UnsubscribeOnUpdateDestinationPoint(Platform::SubscriptionId id) override;
    /// A change starts (true) or stops (false) the re-sending; the same value does nothing.
    void SetIsEnabled(bool value) override;
    /// Raises OnUpdateDestinationPoint with the target's position, only while enabled with a target
    /// and an agent.
    void FindPath() override;

    /// The transform to follow (null: none; the setter then sends nothing).
    void SetTarget(Platform::Transform* target);
    /// The followed transform; null when none or once its object is gone.
    Platform::Transform* Target() const;
    /// True while the re-sending routine runs.
    bool IsUpdating() const;

    /// The chosen destination (a world point).
    Platform::Event<AI_ToTargetDestinationSetter, const glm::vec3&> OnUpdateDestinationPoint{this};

protected:
    void Awake() override;

private:
    Platform::Routine UpdatePath();

    Platform::Ref<Platform::GameObject> target;
    std::unique_ptr<CoroutineHandler::CoroutineObject<>> updatePathRoutine;
};

}  // namespace Mechanics::Move
