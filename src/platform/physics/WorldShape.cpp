/*
 * Answers geometric questions about spheres, capsules and boxes in world space: bounds, overlap,
 * closest point, separation from a capsule, and ray or sphere casts. Round shapes share one path,
 * as a core segment from center - halfSegment to center + halfSegment with a radius around it; a
 * segment of no length makes a sphere. A point, ray or segment is tested against a box in the
 * box's own frame, reached with the conjugate rotation, so rotations must be unit quaternions. The
 * WorldShape methods choose by kind, and the helpers in the unnamed namespace do the arithmetic.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

// Compared with squared lengths, so segments shorter than about 1e-6 count as points. These checks
// keep the divisions below away from zero.
constexpr float kTiny = 1e-12f;

struct SegmentPoints {
    glm::vec3 onFirst;
    glm::vec3 onSecond;
};

// Closest points of segments p1-q1 and p2-q2. Parallel segments that overlap along their direction meet
// in the middle of the overlap, so two upright capsules side by side touch at mid-height rather than at
// an arbitrary end.
SegmentPoints ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                    const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0;
    float t = 0;
    // Segments of no length are sorted out first, because the general case divides by both a and
    // e. If one of them is a point, it is simply projected onto the other.
    if (a <= kTiny && e <= kTiny) {
        return {p1, p2};
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom equals a * e times the squared sine of the angle between the segments, so the
            // relative limit depends on the angle and not on the lengths.
            if (denom > 1e-6f * a * e) {
                s = std::clamp((b * f - c * e) / denom, 0.0f, 1.0f);
            } else {
                // Parallel: the middle of the part of the first segment facing the second.
                float s0 = glm::dot(p2 - p1, d1) / a;
                // With the first segment from y = 0 to 2 and the second from 1 to 3, s0 = 0.5 and
                // s1 = 1.5. Cut to 0.5..1 the middle is s = 0.75, which is y = 1.5, and t becomes
                // 0.25. Without an overlap the nearer end is taken.
                float s1 = glm::dot(q2 - p1, d1) / a;
                if (s0 > s1)
                    std::swap(s0, s1);
                const float lo = std::max(s0, 0.0f);
                const float hi = std::min(s1, 1.0f);
                s = lo <= hi ? 0.5f * (lo + hi) : (s1 < 0.0f ? 0.0f : 1.0f);
            }
            // This t is the best match for s on the second line. If it has to be cut to an end of
            // the segment, s no longer fits and is worked out again for that end.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 d = b - a;
    const float len2 = glm::dot(d, d);
    if (len2 <= kTiny)
        return a;
    return a + d * std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
}

float SquaredOutside(float x, float h) {
    const float o = std::abs(x) - h;
    return o > 0.0f ? o * o : 0.0f;
}

// An axis adds only what sticks out past its face, so the result is zero for a point inside the
// box.
float SquaredDistanceToBox(const glm::vec3& p, const glm::vec3& h) {
    return SquaredOutside(p.x, h.x) + SquaredOutside(p.y, h.y) + SquaredOutside(p.z, h.z);
}

// The parameter t in [0, 1] of the point of segment a + t d closest to the box [-h, h] (box space).
// The squared distance is convex and piecewise quadratic in t, with breaks where the segment crosses a
// face plane; minimising each piece is exact. Where the minimum is flat (a segment parallel to a face,
// or running through the box) the middle of the flat part is taken.
float ClosestSegmentBoxParameter(const glm::vec3& a, const glm::vec3& d, const glm::vec3& h) {
    // Room for the two ends and at most two face crossings on each of three axes: 2 + 6 = 8.
    float breaks[8];
    int n = 0;
    breaks[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) <= 1e-9f)
            continue;
        for (float side : {-1.0f, 1.0f}) {
            const float t = (side * h[i] - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f)
                breaks[n++] = t;
        }
    }
    breaks[n++] = 1.0f;
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j)
            std::swap(breaks[j - 1], breaks[j]);

    float best = std::numeric_limits<float>::infinity();
    float lo = 0;
    float hi = 0;
    // Keeps the range lo..hi of parameters that tie for the smallest distance. The tolerance stops
    // rounding from breaking a tie, which would pull the result from the middle of a flat stretch
    // toward one end.
    auto consider = [&](float t) {
        const float f = SquaredDistanceToBox(a + d * t, h);
        if (f < best * (1.0f - 1e-5f) - 1e-12f) {
            best = f;
            lo = hi = t;
        } else if (f <= best * (1.0f + 1e-5f) + 1e-12f) {
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
    };
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = breaks[k];
        const float t1 = breaks[k + 1];
        if (t1 < t0)
            continue;
        // No face plane is crossed inside a piece, so its midpoint shows which axes are outside
        // and on which side. Those axes add (d t + offset)², and their sum is smallest at t =
        // -beta / (2 alpha).
        const float tm = 0.5f * (t0 + t1);
        float alpha = 0;
        float beta = 0;
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + tm * d[i];
            float offset;
            if (x > h[i])
                offset = a[i] - h[i];
            else if (x < -h[i])
                offset = a[i] + h[i];
            else
                continue;
            alpha += d[i] * d[i];
            beta += 2.0f * d[i] * offset;
        }
        if (alpha > 1e-12f) {
            // For a = (-3, 2, 0), d = (6, 0, 0) and h = (1, 1, 1) the breaks are 1/3 and 2/3. The
            // first piece gives 24 / 72 = 1/3, the middle one is flat, the last gives 2/3, and the
            // result is 0.5.
            consider(std::clamp(-beta / (2.0f * alpha), t0, t1));
        } else {
            consider(t0);
            consider(t1);
        }
    }
    return 0.5f * (lo + hi);
}

glm::mat3 Axes(const glm::quat& q) {
    return glm::mat3_cast(q);
}

// The round shape meets the box when its core segment a-b comes within r of it. Touching counts as
// overlap, and a equal to b tests a sphere.
bool RoundOverlapsBox(const glm::vec3& a, const glm::vec3& b, float r, const WorldShape& box) {
    const glm::quat inv = glm::conjugate(box.rotation);
    const glm::vec3 la = inv * (a - box.center);
    const glm::vec3 lb = inv * (b - box.center);
    const glm::vec3 d = lb - la;
    const float t = ClosestSegmentBoxParameter(la, d, box.halfExtents);
    return SquaredDistanceToBox(la + d * t, box.halfExtents) <= r * r;
}

// Separating-axis test of two oriented boxes (the 15 axes of face normals and edge crossings).
bool BoxOverlapsBox(const WorldShape& A, const WorldShape& B) {
    const glm::mat3 ua = Axes(A.rotation);
    const glm::mat3 ub = Axes(B.rotation);
    const glm::vec3 ea = A.halfExtents;
    const glm::vec3 eb = B.halfExtents;
    float R[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(ua[i], ub[j]);
            // When two edges are almost parallel their crossing axis shrinks to nearly nothing,
            // and rounding alone could show a gap there. The small addition tips such cases toward
            // overlap.
            absR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    }
    const glm::vec3 tw = B.center - A.center;
    // The centre offset is expressed along A's axes, so the first three tests read it directly and
    // the later ones combine its components through R. A gap on one axis is enough to return
    // false.
    const glm::vec3 t{glm::dot(tw, ua[0]), glm::dot(tw, ua[1]), glm::dot(tw, ua[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // On the axis ua[i] × ub[j] the extents along i and j drop out, leaving two terms per
            // box. The axis is not normalised, which does no harm because both sides of the
            // comparison scale alike.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb)
                return false;
        }
    }
    return true;
}

// Ray from o along unit d against a sphere; false when it starts inside or misses.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    // A unit direction makes the leading coefficient of the quadratic 1. Head on from distance 5
    // at radius 1, b = -5, cc = 24 and disc = 1, so t = 4. A positive b means the ray is moving
    // away.
    const glm::vec3 oc = o - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f)
        return false;
    const float b = glm::dot(oc, d);
    const float disc = b * b - cc;
    if (disc < 0.0f || b > 0.0f)
        return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Ray from o along unit d against the capsule pa-pb of radius r; false when it starts inside or misses.
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& pa, const glm::vec3& pb, float r,
                float& t) {
    const glm::vec3 toCore = o - ClosestOnSegment(pa, pb, o);
    if (glm::dot(toCore, toCore) <= r * r)
        return false;
    const glm::vec3 ba = pb - pa;
    const glm::vec3 oa = o - pa;
    const float baba = glm::dot(ba, ba);
    const float bard = glm::dot(ba, d);
    const float baoa = glm::dot(ba, oa);
    // This is baba times the squared sine of the angle between ray and axis. Near zero the ray
    // runs along the capsule, the division by a is unusable, and the caps decide.
    const float a = baba - bard * bard;
    if (baba > kTiny && a > 1e-7f * baba) {
        const float b = baba * glm::dot(d, oa) - baoa * bard;
        const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
        const float h = b * b - a * c;
        // A ray that misses the endless cylinder misses the caps too, since they lie inside it.
        if (h < 0.0f)
            return false;
        const float tc = (-b - std::sqrt(h)) / a;
        // Position of the hit along the axis, scaled so that 0 is pa and baba is pb; outside that
        // range the cylinder hit is not on the capsule.
        const float y = baoa + tc * bard;
        if (y > 0.0f && y < baba && tc >= 0.0f) {
            t = tc;
            return true;
        }
    }
    // Along the axis, or beyond the cylinder's ends: one of the caps.
    float ta = 0;
    float tb = 0;
    const bool hitA = RaySphere(o, d, pa, r, ta);
    const bool hitB = RaySphere(o, d, pb, r, tb);
    if (!hitA && !hitB)
        return false;
    t = hitA && hitB ? std::min(ta, tb) : (hitA ? ta : tb);
    return true;
}

// Ray against the box [-h, h] (box space); tEnter is where it enters. False when it starts inside.
bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float& tEnter) {
    // Starting at 0 rejects a box behind the ray, whose exit distance is negative and so falls
    // below lo.
    float lo = 0.0f;
    float hi = std::numeric_limits<float>::infinity();
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(o[i]) > h[i])
            inside = false;
        // A ray parallel to a pair of faces cannot cross them, so what counts is whether it starts
        // between them; this also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > h[i])
                return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi)
            return false;
    }
    if (inside)
        return false;
    tEnter = lo;
    return true;
}

}  // namespace

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& center, const glm::quat& rotation, int axis, float halfHeight,
                               float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.rotation = rotation;
    // The axis indexes a vector below, so it is clamped to a valid component. halfHeight reaches
    // to the cap centre and leaves out the radius. halfSegment is worked out once here, so a new
    // rotation calls for a new shape.
    s.axis = std::clamp(axis, 0, 2);
    s.halfHeight = std::max(0.0f, halfHeight);
    s.radius = radius;
    glm::vec3 local{0.0f};
    local[s.axis] = s.halfHeight;
    s.halfSegment = rotation * local;
    return s;
}

WorldShape WorldShape::Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = rotation;
    // The clamps between -halfExtents and halfExtents need extents that are not negative.
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

void WorldShape::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (kind == Kind::Box) {
        const glm::mat3 u = Axes(rotation);
        // A world axis collects the absolute components of the three box axes. Half extents of 1
        // turned 45° about z reach 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
        const glm::vec3 reach =
            glm::abs(u[0]) * halfExtents.x + glm::abs(u[1]) * halfExtents.y + glm::abs(u[2]) * halfExtents.z;
        min = center - reach;
        max = center + reach;
        return;
    }
    const glm::vec3 reach = glm::abs(halfSegment) + glm::vec3(radius);
    min = center - reach;
    max = center + reach;
}

bool WorldShape::Overlaps(const WorldShape& other) const {
    if (kind == Kind::Box && other.kind == Kind::Box)
        return BoxOverlapsBox(*this, other);
    if (kind == Kind::Box)
        return RoundOverlapsBox(other.center - other.halfSegment, other.center + other.halfSegment,
                                other.radius, *this);
    if (other.kind == Kind::Box)
        return RoundOverlapsBox(center - halfSegment, center + halfSegment, radius, other);
    const SegmentPoints c =
        ClosestSegmentSegment(center - halfSegment, center + halfSegment, other.center - other.halfSegment,
                              other.center + other.halfSegment);
    const glm::vec3 d = c.onFirst - c.onSecond;
    const float reach = radius + other.radius;
    return glm::dot(d, d) <= reach * reach;
}

bool WorldShape::OverlapsSphere(const glm::vec3& sphereCenter, float sphereRadius) const {
    // For a centre inside the shape ClosestPoint returns the centre itself, so the distance is
    // zero and the test passes.
    const glm::vec3 d = ClosestPoint(sphereCenter) - sphereCenter;
    return glm::dot(d, d) <= sphereRadius * sphereRadius;
}

glm::vec3 WorldShape::ClosestPoint(const glm::vec3& point) const {
    if (kind == Kind::Box) {
        const glm::vec3 local = glm::conjugate(rotation) * (point - center);
        return center + rotation * glm::clamp(local, -halfExtents, halfExtents);
    }
    const glm::vec3 core = ClosestOnSegment(center - halfSegment, center + halfSegment, point);
    const glm::vec3 d = point - core;
    const float len2 = glm::dot(d, d);
    if (len2 <= radius * radius)
        return point;
    return core + d * (radius / std::sqrt(len2));
}

WorldShape::Separation WorldShape::SeparationFromCapsuleOther(const glm::vec3& a, const glm::vec3& b,
                                                              float r) const {
    Separation out;
    const bool upright = a.x == b.x && a.z == b.z;
    if (kind != Kind::Box) {
        if (upright && halfSegment.x == 0.0f && halfSegment.z == 0.0f)
            return UprightSeparation(a, b, r);
        const SegmentPoints c = ClosestSegmentSegment(a, b, center - halfSegment, center + halfSegment);
        return RoundSeparation(c.onFirst, c.onSecond, a, b, r, center, radius);
    }
    // Compared exactly, so a box with the slightest turn takes the general path, while an unturned
    // one avoids the rounding of the rotation.
    const bool unturned =
        rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
    const glm::quat inv = glm::conjugate(rotation);
    const glm::vec3 la = unturned ? a - center : inv * (a - center);
    const glm::vec3 lb = unturned ? b - center : inv * (b - center);
    const glm::vec3 d = lb - la;
    glm::vec3 onSegment;
    if (unturned && upright) {
        const float lo = std::min(la.y, lb.y);
        const float hi = std::max(la.y, lb.y);
        const float h = halfExtents.y;
        // With h = 1 and a segment from y = -0.5 to 3, the shared part is -0.5..1 and its middle
        // 0.25, the same choice ClosestSegmentBoxParameter makes on a flat stretch. A segment
        // wholly above or below uses its nearer end.
        const float y = hi < -h ? hi : (lo > h ? lo : 0.5f * (std::max(lo, -h) + std::min(hi, h)));
        onSegment = {la.x, y, la.z};
    } else {
        onSegment = la + d * ClosestSegmentBoxParameter(la, d, halfExtents);
    }
    const glm::vec3 onBox = glm::clamp(onSegment, -halfExtents, halfExtents);
    const glm::vec3 gap = onSegment - onBox;
    const float len = glm::length(gap);
    if (len > 1e-6f) {
        // The gap runs from the box to the core segment, so the normal points toward the capsule,
        // and the distance turns negative once the gap is smaller than r.
        out.distance = len - r;
        out.normal = rotation * (gap / len);
        out.point = center + rotation * onBox;
        return out;
    }
    // The core segment reaches into the box: leave along the face that needs the shortest push.
    float bestPush = std::numeric_limits<float>::infinity();
    glm::vec3 localNormal{0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(la[i], lb[i]);
        const float hi = std::max(la[i], lb[i]);
        // plus is the push that lifts the lower end to the positive face, minus the push that
        // takes the upper end to the negative one. With extent 1 and a segment from -0.5 to 1.5
        // they are 1.5 and 2.5, so the normal is positive and the distance -1.5 - r. On a tie the
        // earlier candidate stays.
        const float plus = halfExtents[i] - lo;
        const float minus = hi + halfExtents[i];
        if (plus < bestPush) {
            bestPush = plus;
            localNormal = glm::vec3(0);
            localNormal[i] = 1;
        }
        if (minus < bestPush) {
            bestPush = minus;
            localNormal = glm::vec3(0);
            localNormal[i] = -1;
        }
    }
    out.distance = -bestPush - r;
    out.normal = rotation * localNormal;
    out.point = center + rotation * onBox;
    return out;
}

bool WorldShape::Cast(const glm::vec3& origin, const glm::vec3& direction, float sweepRadius,
                      float maxDistance, float& t) const {
    bool hit = false;
    // A swept sphere is treated as a ray from its centre against a shape grown by the sweep
    // radius. The direction must be of unit length, because the helpers assume it and t is
    // compared with maxDistance as a distance. A cast that starts in overlap reports no hit.
    const float grow = std::max(0.0f, sweepRadius);
    if (kind != Kind::Box) {
        hit = RayCapsule(origin, direction, center - halfSegment, center + halfSegment, radius + grow, t);
    } else {
        const glm::quat inv = glm::conjugate(rotation);
        const glm::vec3 o = inv * (origin - center);
        const glm::vec3 d = inv * direction;
        if (grow <= 0.0f) {
            hit = RayBox(o, d, halfExtents, t);
        } else if (SquaredDistanceToBox(o, halfExtents) > grow * grow &&
                   RayBox(o, d, halfExtents + glm::vec3(grow), t)) {
            // The swept sphere meets the box grown by its radius with rounded edges: a face of the grown
            // box, or else one of the edge capsules.
            const glm::vec3 p = o + d * t;
            // Counts the axes on which the entry point lies past the original box. One means a
            // flat face; two or three mean an edge or corner region, where the grown box sticks
            // out beyond the rounded shape.
            int outside = 0;
            for (int i = 0; i < 3; ++i)
                if (std::abs(p[i]) > halfExtents[i] + 1e-6f)
                    ++outside;
            if (outside > 1) {
                hit = false;
                const glm::vec3& e = halfExtents;
                // Three axes with four sign pairs cover the 12 edges. The round ends of these
                // capsules form the corners, which need no test of their own.
                for (int axis = 0; axis < 3; ++axis) {
                    const int u = (axis + 1) % 3;
                    const int v = (axis + 2) % 3;
                    for (float su : {-1.0f, 1.0f}) {
                        for (float sv : {-1.0f, 1.0f}) {
                            glm::vec3 a{0.0f};
                            a[u] = su * e[u];
                            a[v] = sv * e[v];
                            glm::vec3 b = a;
                            a[axis] = -e[axis];
                            b[axis] = e[axis];
                            float te = 0;
                            // The test of `hit` is needed because t still holds the entry into the
                            // grown box, which comes before an edge hit and would wrongly win the
                            // comparison.
                            if (RayCapsule(o, d, a, b, grow, te) && (!hit || te < t)) {
                                t = te;
                                hit = true;
                            }
                        }
                    }
                }
            } else {
                hit = true;
            }
        }
    }
    return hit && t <= maxDistance;
}

glm::vec3 WorldShape::SurfaceNormal(const glm::vec3& point) const {
    if (kind == Kind::Box) {
        const glm::vec3 local = glm::conjugate(rotation) * (point - center);
        int best = 0;
        float bestGap = -std::numeric_limits<float>::infinity();
        for (int i = 0; i < 3; ++i) {
            const float gap = std::abs(local[i]) - halfExtents[i];
            // The face whose plane is least far inside, or farthest outside, wins. With extents
            // (2, 1, 1) and local point (1.5, 1, 0) the gaps are -0.5, 0 and -1, so the normal
            // lies along y.
            if (gap > bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        glm::vec3 n{0.0f};
        n[best] = local[best] < 0.0f ? -1.0f : 1.0f;
        return rotation * n;
    }
    const glm::vec3 d = point - ClosestOnSegment(center - halfSegment, center + halfSegment, point);
    const float len = glm::length(d);
    // A point on the core segment has no outward direction, so up stands in for it.
    return len > 1e-9f ? d / len : glm::vec3(0, 1, 0);
}

// Compares sizes exactly and leaves out centre and rotation. The axis counts for a capsule because
// MakeShape picks a different Bullet shape for it.
bool WorldShape::SameDimensions(const WorldShape& other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
        case Kind::Sphere:
            return radius == other.radius;
        case Kind::Capsule:
            return radius == other.radius && halfHeight == other.halfHeight && axis == other.axis;
        case Kind::Box:
            return halfExtents == other.halfExtents;
    }
    return false;
}

}  // namespace Platform
