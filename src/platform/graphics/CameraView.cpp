#include "platform/graphics/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/MathUtil.h"

namespace Platform {

namespace {
// Engine space looks down +z, OpenGL eye space down -z: flipping z maps one onto the other without
// mirroring the image, since +x stays right and +y stays up.
const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
constexpr float minimumDepth = 1e-6f;
}  // namespace

float CameraView::Aspect() const {
    return pixelSize.x / std::max(pixelSize.y, 1.0f);
}

glm::mat4 CameraView::ViewMatrix() const {
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 CameraView::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * Aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Math::Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * eye;
    const float depth = -eye.z;
    // A point in the camera's own plane has no screen position; nudging w keeps the result finite
    // (far off screen) instead of infinite, which callers clamping to the screen edge handle.
    float w = clip.w;
    if (std::abs(w) < minimumDepth)
        w = w < 0 ? -minimumDepth : minimumDepth;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * pixelSize.x, (ndc.y * 0.5f + 0.5f) * pixelSize.y, depth};
}

Ray CameraView::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    Ray ray;
    ray.origin = nearPoint;
    if (orthographic) {
        ray.direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    } else {
        ray.direction = glm::normalize(nearPoint - position);
    }
    return ray;
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 ndc{screen.x / pixelSize.x * 2.0f - 1.0f, screen.y / pixelSize.y * 2.0f - 1.0f};
    glm::vec3 local;
    if (orthographic) {
        local = {ndc.x * orthographicSize * Aspect(), ndc.y * orthographicSize, screen.z};
    } else {
        const float halfHeight = std::tan(fieldOfView * Math::Deg2Rad * 0.5f) * screen.z;
        local = {ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, screen.z};
    }
    return position + rotation * local;
}

CameraView CameraView::Sanitized() const {
    CameraView v = *this;
    if (!(v.fieldOfView > 0.01f && v.fieldOfView < 179.0f))
        v.fieldOfView = 60;
    if (!(v.nearClipPlane > 0))
        v.nearClipPlane = 0.01f;
    if (!(v.farClipPlane > v.nearClipPlane))
        v.farClipPlane = v.nearClipPlane + 1000;
    if (!(v.orthographicSize > 0))
        v.orthographicSize = 5;
    v.pixelSize = glm::max(v.pixelSize, glm::vec2(1.0f));
    const float len = glm::length(v.rotation);
    v.rotation = len > 1e-6f ? v.rotation / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return v;
}

}  // namespace Platform
