#include "flow/CameraController.h"

#include "platform/core/GameObject.h"

void CameraController::Describe(Platform::TypeBuilder<CameraController>& t) {
    t.Field("target", &CameraController::target);
}

void CameraController::Awake() {
    startPos = transform().Position();
}

void CameraController::ResetCameraPos() {
    transform().SetPosition(startPos);
}

GA_REGISTER_COMPONENT(CameraController)
