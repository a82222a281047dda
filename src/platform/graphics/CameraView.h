#pragma once
// Where a camera stands and how it projects, as plain values: the Camera component builds one each
// time it is asked, and the window builds one for a scene that has no camera component.
//
// Conventions: the camera looks along its own +z with +y up (the engine's frame). Screen points are
// pixels with the origin at the bottom-left and y up; their z is the depth in world units along the
// camera's forward axis, negative for points behind the camera. The matrices are OpenGL's
// (right-handed eye space looking down -z, clip depth -1..1).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/graphics/Ray.h"

namespace Platform {

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60;      ///< vertical, degrees (perspective)
    float nearClipPlane = 0.3f;  ///< world units, > 0
    float farClipPlane = 1000;   ///< world units, > near
    bool orthographic = false;
    float orthographicSize = 5;            ///< half the visible height in world units (orthographic)
    glm::vec2 pixelSize{1280.0f, 720.0f};  ///< viewport in pixels, both >= 1

    /// Width over height of the viewport.
    float Aspect() const;
    /// World to OpenGL eye space; scale of the camera object plays no part.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    /// Projection times view.
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    /// A world point as (x, y) pixels from the bottom-left and z depth along forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The ray from the near plane through a screen point (pixels, bottom-left origin).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    /// The world point at `screen` (x, y pixels) and depth `screen.z` along forward.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The same view with nonsensical values (zero field of view, far before near, empty viewport)
    /// replaced by usable ones, so a bad camera in content never produces a singular matrix.
    CameraView Sanitized() const;
};

}  // namespace Platform
