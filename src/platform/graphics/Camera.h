#pragma once
// A camera on a scene object: it looks along the object's forward axis from the object's position.
// The window draws the scene through the main camera, the enabled camera whose object is tagged
// "MainCamera"; health bars and edge arrows use the same projection to place themselves on screen.
//
// Screen points are pixels of the screen (Screen.h), origin bottom-left, y up; their z is the depth
// in world units along the camera's forward axis (negative behind the camera).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/graphics/CameraView.h"
#include "platform/graphics/Ray.h"

namespace Platform {

class Camera : public Component {
    GA_COMPONENT(Camera, Component)
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    static void Describe(TypeBuilder<Camera>& t);

    /// The first enabled camera of the current engine on an object tagged "MainCamera"; nullptr
    /// when there is none.
    static Camera* Main();

    /// Vertical field of view in degrees (perspective cameras).
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float NearClipPlane() const { return nearClipPlane; }
    void SetNearClipPlane(float value) { nearClipPlane = value; }
    float FarClipPlane() const { return farClipPlane; }
    void SetFarClipPlane(float value) { farClipPlane = value; }
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    /// Half the visible height in world units (orthographic cameras).
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }
    /// Colour the window clears to before drawing (linear RGBA 0..1).
    const glm::vec4& BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const glm::vec4& value) { backgroundColor = value; }

    /// A world-space offset the window adds to the drawn view only (a camera shake): projections,
    /// the transform and everything the game reads stay where the camera object is.
    const glm::vec3& ViewOffset() const { return viewOffset; }
    void SetViewOffset(const glm::vec3& value) { viewOffset = value; }

    /// The viewport: the whole screen, in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    /// Pose and projection as they are now (bad field values replaced by usable ones).
    CameraView View() const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreenPoint(world); }
    Ray ScreenPointToRay(const glm::vec2& screen) const { return View().ScreenPointToRay(screen); }
    /// The world point under screen (x, y) at depth z along the camera's forward axis.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return View().ScreenToWorldPoint(screen); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec3 viewOffset{0.0f};
};

}  // namespace Platform
