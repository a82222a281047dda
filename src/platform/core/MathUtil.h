#pragma once
// Vector helpers in the engine's conventions: y is up, +z is forward, +x is right; angles in degrees
// where designers see them. Euler angles apply z, then x, then y (roll, pitch, yaw), so a yaw of 90
// turns +z forward into +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform::Math {

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
glm::quat Euler(const glm::vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
glm::vec3 EulerAngles(const glm::quat& q);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
/// Identity when `forward` is (almost) zero.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
/// Rotates `from` toward `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);
/// Angle in degrees between two vectors (0 when either is zero).
float Angle(const glm::vec3& a, const glm::vec3& b);
/// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
/// Moves `current` toward `target` by at most `maxDelta`.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
/// Normalised vector, or zero for a (near) zero vector.
glm::vec3 SafeNormalize(const glm::vec3& v);
/// The vector with y set to 0.
inline glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);

}  // namespace Platform::Math
