/*
 * Converts between Euler angles and quaternions and provides tolerant versions of common vector
 * and scalar steps. Near-zero lengths, parallel directions and rounding just outside the range of
 * acos or asin are caught before they could yield NaN. Euler and EulerAngles rely on the same
 * rotation order, and RotateTowards builds on the quaternion Angle.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace Platform::Math {

glm::quat Euler(const glm::vec3& degrees) {
    const glm::vec3 r = degrees * Deg2Rad;
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. EulerAngles reads its matrix entries for exactly this
    // product, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 EulerAngles(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Beyond about 89 degrees of pitch, yaw and roll turn about nearly the same axis and the
        // entries used above approach zero. Roll is set to 0 and yaw takes up the rest: pitch 90,
        // yaw 30, roll 10 reads back as yaw 20, roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.0f);
        if (d < 0)
            d += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0; -30
        // simply becomes 330.
        if (d >= 360.0f)
            d -= 360.0f;
        return d;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

glm::quat LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    if (glm::dot(forwardIn, forwardIn) < 1e-12f)
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forwardIn);
    glm::vec3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-12f) {
        // forward parallel to up: pick any right vector
        r = glm::cross(glm::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Both inputs are unit length and perpendicular, so this needs no normalising.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 1e-4f || angle <= maxDegrees)
        return to;
    // With 90 degrees between them and a limit of 30, t is 1/3. A negative limit clamps to 0 and
    // stays at `from`.
    return glm::slerp(from, to, std::clamp(maxDegrees / angle, 0.0f, 1.0f));
}

float Angle(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f)
        return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float a = Angle(from, to);
    // From +z to +x about +y gives +90, and the reverse gives -90.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f)
        return target;
    return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float l2 = glm::dot(v, v);
    return l2 < 1e-12f ? glm::vec3(0) : v / std::sqrt(l2);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    // Also works for a falling range: a = 10, b = 0, v = 4 gives 0.6.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

}  // namespace Platform::Math
