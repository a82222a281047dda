/*
 * Builds a CameraView on each request from the object's transform, the designer-set fields and the
 * screen size, so no projection is cached here. Enabling adds the camera to RenderWorld's list,
 * which Main() searches, and disabling removes it.
 */
#include "platform/graphics/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/graphics/Screen.h"

namespace Platform {

GA_REGISTER_COMPONENT(Camera)

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main() {
    Engine* current = Engine::CurrentOrNull();
    if (current == nullptr)
        return nullptr;
    for (Camera* camera : RenderWorld::Cameras()) {
        // Cameras of another engine are skipped; if two match, the one earlier in the list wins.
        if (&camera->engine() == current && camera->gameObject().CompareTag(MainCameraTag))
            return camera;
    }
    return nullptr;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}

CameraView Camera::View() const {
    CameraView v;
    v.position = transform().Position();
    v.rotation = transform().Rotation();
    v.fieldOfView = fieldOfView;
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.pixelSize = Screen::Size();
    // Only the copy is corrected: a fieldOfView of 0 gives a view with 60 while the component
    // keeps its 0.
    return v.Sanitized();
}

void Camera::OnEnable() {
    RenderWorld::Add(*this);
}
void Camera::OnDisable() {
    RenderWorld::Remove(*this);
}

}  // namespace Platform
