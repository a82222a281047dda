#include "flow/CameraController.h"

#include "platform/core/GameObject.h"

namespace {
// The camera's z while the hero stands at the arena's near edge (z = -1) or behind it.
constexpr float nearCameraZ = -7.07f;
constexpr float nearEdgeZ = -1.0f;
// Six units of the hero's way forward move the camera four and a half: it eases forward so that
// more of the arena ahead comes into view as he advances.
constexpr float heroSpan = 6.0f;
constexpr float cameraSpan = 4.5f;
}  // namespace

void CameraController::Describe(Platform::TypeBuilder<CameraController>& t) {
    t.Field("target", &CameraController::target);
}

void CameraController::Awake() {
    startPos = transform().Position();
    cameraPos = startPos;
}

void CameraController::ResetCameraPos() {
    transform().SetPosition(startPos);
}

void CameraController::SetTarget(Platform::Transform* value) {
    target = value != nullptr ? &value->gameObject() : nullptr;
}

// After every frame update, so the hero has already moved this frame.
void CameraController::LateUpdate() {
    const Platform::GameObject* hero = target.Get();
    if (hero == nullptr)
        return;
    const glm::vec3 heroPos = hero->transform().Position();
    cameraPos = transform().Position();  // its height stays as it is
    cameraPos.x = heroPos.x;
    if (heroPos.z > nearEdgeZ) {
        z = (heroPos.z - nearEdgeZ) / heroSpan;
        cameraPos.z = z * cameraSpan + nearCameraZ;
    } else {
        cameraPos.z = nearCameraZ;
    }
    transform().SetPosition(cameraPos);
}

GA_REGISTER_COMPONENT(CameraController)
