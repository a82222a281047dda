#include "pickups/UICoin.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

void UICoin::Describe(Platform::TypeBuilder<UICoin>& t) {
    t.Field("target", &UICoin::target);
    t.Field("reachTime", &UICoin::reachTime);
    t.Field("endReachedDistance", &UICoin::endReachedDistance);
    t.Field("coinWaitTime", &UICoin::coinWaitTime);
    t.Field("rotationSpeed", &UICoin::rotationSpeed);
    t.Operation("EnableUpdate", &UICoin::EnableUpdate);
}

void UICoin::Start() {
    startPos = transform().Position();
    direction = engine().random().Range(0, 2) == 0 ? -1 : 1;
    Invoke("EnableUpdate", coinWaitTime);
}

void UICoin::Update() {
    const float dt = engine().time().deltaTime;
    if (enableUpdateFlag) {
        const Platform::GameObject* goal = target.Get();
        if (goal == nullptr) {
            Platform::Log::Warning("menu coin '{}' has no target to fly to; it is removed",
                                   gameObject().Name());
            engine().Destroy(gameObject());
            return;
        }
        // A zero flight time means "arrive at once", not a division by zero.
        fillPrct = reachTime > 0 ? prct / reachTime : 1.0f;
        const float travelled = std::clamp(fillPrct, 0.0f, 1.0f);
        const glm::vec3 to = goal->transform().Position();
        transform().SetPosition(startPos + (to - startPos) * travelled);
        // Past the end of its flight a coin that has not yet been removed stays at nothing instead of
        // growing again mirrored.
        transform().SetLocalScale(glm::vec3(1.0f - travelled));
        const glm::vec3 left = to - transform().Position();
        // At or within the distance, so that a distance of 0 still removes the coin once it lands.
        if (glm::dot(left, left) <= endReachedDistance * endReachedDistance) {
            engine().Destroy(gameObject());
            return;
        }
        prct += dt;
    }
    const float degrees = rotationSpeed * static_cast<float>(direction) * dt;
    transform().SetLocalRotation(transform().LocalRotation() *
                                 glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

GA_REGISTER_COMPONENT(UICoin)
