#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/DeliverToComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

GA_REGISTER_COMPONENT(CharacterMover)

namespace {

// Float noise in a separation that was just set to the skin width must not count as a touch.
constexpr float kTolerance = 1e-4f;
constexpr int kIterations = 4;
// Rounding allowance when a distance is known to be at least a bound: far above float noise at the
// sizes of characters, far below the skin width.
constexpr float kBoundMargin = 1e-4f;
// Pushes smaller than this share of the skin width in one pass end the solving (see Resolve).
constexpr float kSettledFraction = 0.5f;
// A capsule wedged between two neighbours goes straight to where it leans on both when that is at most
// this many times the push it needs from the second (see Solver::Crease).
constexpr float kCreaseReach = 4.0f;

struct Hit {
    Collider* collider;
    GameObject* owner;
    Ref<Collider> handle;
    glm::vec3 point;
    glm::vec3 normal;
};

// Kept between moves (one set per thread) so that a move allocates nothing once they have grown.
struct Attempt {
    glm::vec3 position{0.0f};
    CollisionFlags flags = CollisionFlags::None;
    std::vector<Hit> hits;          // the first hit of each obstacle, in the order they were met
    std::vector<std::uint8_t> met;  // by obstacle: already in `hits`
    bool blockedLow = false;        // a side hit by something low enough to step onto
    bool steepLanding = false;      // came down onto ground too steep to stand on

    void Reset(std::size_t obstacleCount) {
        position = glm::vec3(0.0f);
        flags = CollisionFlags::None;
        hits.clear();
        met.assign(obstacleCount, 0);
        blockedLow = false;
        steepLanding = false;
    }
};

// Moves the capsule in small steps and pushes it out of whatever it leans on after each: what remains
// of a step after the push is the part along the obstacle, which is the slide.
class Solver {
public:
    Solver(const std::vector<PhysicsWorld::Obstacle>& obstacles, float radius, float halfHeight, float skin,
           float cosSlope, float stepOffset)
        : obstacles(obstacles),
          radius(radius),
          halfHeight(halfHeight),
          skin(skin),
          cosSlope(cosSlope),
          stepOffset(stepOffset) {}

    void Slide(const glm::vec3& start, const glm::vec3& motion, Attempt& a) const {
        glm::vec3 p = start;
        // Steps of at most half the radius, so nothing thinner than that is jumped over. Most moves
        // are one step, told by the squared length well inside the bound: the whole solve waits on
        // `delta`, and a root, a division and a rounding up would stand in its way every time.
        const float limit = 0.5f * radius;
        int steps = 1;
        glm::vec3 delta = motion;
        if (!(glm::dot(motion, motion) < 0.98f * limit * limit)) {
            steps = std::clamp(static_cast<int>(std::ceil(glm::length(motion) / limit)), 1, 64);
            delta = motion / static_cast<float>(steps);
        }
        for (int s = 0; s < steps; ++s) {
            p += delta;
            Resolve(p, a);
        }
        a.position = p;
    }

    // Moves straight along `motion` until the capsule is about to touch something, never into it: how
    // a step is climbed and landed on, where a discrete move could sink past an edge and slip off it.
    void Sweep(const glm::vec3& start, const glm::vec3& motion, Attempt& a) const {
        glm::vec3 p = start;
        float remaining = glm::length(motion);
        const glm::vec3 direction = remaining > 0 ? motion / remaining : glm::vec3(0.0f);
        for (int iteration = 0; iteration < 16 && remaining > 1e-5f; ++iteration) {
            const float free = Nearest(p) - skin;
            if (free <= 1e-4f)
                break;
            const float advance = std::min(remaining, free);
            p += direction * advance;
            remaining -= advance;
        }
        Resolve(p, a);
        // What it came to rest against counts as touched even without any push.
        for (const auto& o : obstacles) {
            const WorldShape::Separation s = SeparationAt(p, o);
            if (s.distance < skin + 1e-3f && glm::dot(s.normal, direction) < -1e-3f)
                Record(p, o, s, a);
        }
        a.position = p;
    }

private:
    WorldShape::Separation SeparationAt(const glm::vec3& p, const PhysicsWorld::Obstacle& o) const {
        const glm::vec3 up(0.0f, halfHeight, 0.0f);
        return o.shape->SeparationFromCapsule(p - up, p + up, radius);
    }

    // How far the capsule at `p` is from obstacle `o`, in `s` when it must be pushed out (closer than
    // `threshold`); the distance in any case. A sphere or an upright capsule is measured here, inline,
    // as its shape would measure it, and only a push needs its normal and contact point.
    [[gnu::always_inline]] float Measure(const glm::vec3& p, const PhysicsWorld::Obstacle& o, float threshold,
                                         WorldShape::Separation& s) const {
        const glm::vec3 up(0.0f, halfHeight, 0.0f);
        const glm::vec3 a = p - up;
        const glm::vec3 b = p + up;
        if (!o.round) {
            s = o.shape->SeparationFromCapsule(a, b, radius);
            return s.distance;
        }
        glm::vec3 onCapsule;
        glm::vec3 onShape;
        WorldShape::UprightCores(a, b, o.center, o.span, onCapsule, onShape);
        const float len = glm::length(onCapsule - onShape);
        const float distance = (len > 1e-6f ? len : 0.0f) - radius - o.radius;
        if (distance < threshold)
            s = WorldShape::RoundSeparation(onCapsule, onShape, a, b, radius, o.center, o.radius);
        return distance;
    }

    float Nearest(const glm::vec3& p) const {
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& o : obstacles)
            nearest = std::min(nearest, SeparationAt(p, o).distance);
        return nearest;
    }

    void Record(const glm::vec3& p, const PhysicsWorld::Obstacle& o, const WorldShape::Separation& s,
                Attempt& a) const {
        const float bottom = p.y - halfHeight;
        const float top = p.y + halfHeight;
        CollisionFlags where = CollisionFlags::Sides;
        if (s.point.y < bottom - 1e-4f)
            where = CollisionFlags::Below;
        else if (s.point.y > top + 1e-4f)
            where = CollisionFlags::Above;
        a.flags = a.flags | where;
        if (where == CollisionFlags::Below && s.normal.y < cosSlope)
            a.steepLanding = true;
        const float foot = bottom - radius;
        if (where != CollisionFlags::Above && s.normal.y < cosSlope && o.max.y > foot &&
            o.max.y <= foot + stepOffset)
            a.blockedLow = true;
        // A capsule pressed into a crowd meets the same neighbour in every push; only the first
        // meeting is reported, so later ones need not be kept.
        std::uint8_t& met = a.met[static_cast<std::size_t>(&o - obstacles.data())];
        if (met == 0) {
            met = 1;
            a.hits.push_back({o.collider, o.owner, o.handle, s.point, s.normal});
        }
    }

    void Resolve(glm::vec3& p, Attempt& a) const {
        const glm::vec3 reach(radius + skin, halfHeight + radius + skin, radius + skin);
        // In a crowd every push sends the capsule round all its neighbours again. The distance to a
        // convex shape shrinks by at most as much as the capsule has moved since it was measured, so a
        // neighbour that was clear by more than that need not be measured again: it cannot push. (Only
        // turned boxes are left out: their distance from a capsule is found by a search, not exactly.)
        thread_local std::vector<float> clearBy;  // by obstacle: distance minus `moved` when measured
        clearBy.assign(obstacles.size(), -std::numeric_limits<float>::infinity());
        const float threshold = skin - kTolerance;
        // Once the pushes of a pass add up to less than this, nothing can be closer than skin minus
        // this at the end of it (each was measured clear, pushed clear or kept clear by the bound,
        // and has come closer since by at most the pushes that followed): the capsule has settled.
        // In a jam the neighbours pass a small push round and round; this ends that early.
        const float settled = kSettledFraction * skin;
        float moved = 0;
        // The obstacle of the last push when it was round and pushed sideways (the capsule is then on
        // the circle at skin from it), or none.
        const PhysicsWorld::Obstacle* last = nullptr;
        for (int iteration = 0; iteration < kIterations; ++iteration) {
            bool pushed = false;
            const float movedBefore = moved;
            glm::vec3 lo = p - reach;
            glm::vec3 hi = p + reach;
            for (std::size_t i = 0; i < obstacles.size(); ++i) {
                const PhysicsWorld::Obstacle& o = obstacles[i];
                if (lo.x > o.max.x || hi.x < o.min.x || lo.y > o.max.y || hi.y < o.min.y || lo.z > o.max.z ||
                    hi.z < o.min.z)
                    continue;
                if (clearBy[i] - moved > threshold + kBoundMargin)
                    continue;
                WorldShape::Separation s;
                const float distance = Measure(p, o, threshold, s);
                if (o.exact)
                    clearBy[i] = distance + moved;
                if (distance >= threshold)
                    continue;
                Record(p, o, s, a);
                const float depth = skin - s.distance;
                const glm::vec3 n = s.normal;
                const bool sideways = o.round && n.y == 0.0f;
                glm::vec3 crease;
                if (sideways && last != nullptr && last != &o && Crease(p, *last, o, depth, crease)) {
                    // Wedged between the last neighbour and this one: straight to where it leans on
                    // both, where pushing out of each in turn would only lead after many passes.
                    moved += glm::length(crease - p);
                    p = crease;
                    lo = p - reach;
                    hi = p + reach;
                    last = &o;
                    pushed = true;
                    continue;
                }
                last = sideways ? &o : nullptr;
                glm::vec3 push = n * depth;
                if (n.y > 0.0f && n.y < cosSlope) {
                    // Too steep to stand on: pushed sideways only, so the mover cannot walk up it.
                    const glm::vec3 flat(n.x, 0.0f, n.z);
                    const float flatLength = glm::length(flat);
                    if (flatLength > 1e-4f)
                        push = flat / flatLength * std::min(depth / flatLength, 4.0f * depth);
                }
                p += push;
                lo = p - reach;
                hi = p + reach;
                moved += glm::length(push);
                pushed = true;
            }
            if (!pushed || moved - movedBefore < settled)
                break;
        }
    }

    // Where a capsule at `p`, at skin from the round obstacle `a` and `depth` too close to the round
    // obstacle `b` (both level with it), is at skin from both: the meeting point of the two circles
    // it may stand on, the one nearer `p`. False when there is none, or when it lies further than a
    // few times `depth` away (the capsule is not in the angle between the two).
    bool Crease(const glm::vec3& p, const PhysicsWorld::Obstacle& a, const PhysicsWorld::Obstacle& b,
                float depth, glm::vec3& out) const {
        const glm::vec2 ca(a.center.x, a.center.z);
        const glm::vec2 cb(b.center.x, b.center.z);
        const float ra = radius + a.radius + skin;
        const float rb = radius + b.radius + skin;
        const glm::vec2 e = cb - ca;
        const float d = glm::length(e);
        if (!(d > 1e-6f) || d > ra + rb || d < std::abs(ra - rb))
            return false;
        const float along = (ra * ra - rb * rb + d * d) / (2.0f * d);
        const float across2 = ra * ra - along * along;
        if (!(across2 >= 0.0f))
            return false;
        const glm::vec2 unit = e / d;
        const glm::vec2 mid = ca + unit * along;
        const glm::vec2 side = glm::vec2(-unit.y, unit.x) * std::sqrt(across2);
        const glm::vec2 at(p.x, p.z);
        const glm::vec2 one = mid + side;
        const glm::vec2 other = mid - side;
        const glm::vec2 best = glm::dot(one - at, one - at) <= glm::dot(other - at, other - at) ? one : other;
        if (glm::length(best - at) > kCreaseReach * depth)
            return false;
        out = glm::vec3(best.x, p.y, best.y);
        return true;
    }

    const std::vector<PhysicsWorld::Obstacle>& obstacles;
    float radius;
    float halfHeight;
    float skin;
    float cosSlope;
    float stepOffset;
};

float Flat(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// A collider a hit may still be reported for.
bool InPlay(const Collider* c) {
    return c != nullptr && c->IsInWorld() && !c->IsBeingDestroyed();
}

}  // namespace

void CharacterMover::Describe(TypeBuilder<CharacterMover>& t) {
    t.Field("radius", &CharacterMover::radius);
    t.Field("height", &CharacterMover::height);
    t.Field("stepOffset", &CharacterMover::stepOffset);
    t.Field("slopeLimit", &CharacterMover::slopeLimit);
    t.Field("skinWidth", &CharacterMover::skinWidth);
    t.Field("minMoveDistance", &CharacterMover::minMoveDistance);
}

void CharacterMover::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CharacterMover::SetHeight(float value) {
    height = value;
    ShapeChanged();
}

WorldShape CharacterMover::ComputeWorldShape() const {
    const float r = std::max(std::abs(radius), 1e-3f);
    return WorldShape::Capsule(transform().Position() + Center(), glm::quat(1, 0, 0, 0), 1,
                               std::max(0.0f, 0.5f * std::abs(height) - r), r);
}

CollisionFlags CharacterMover::Move(const glm::vec3& asked) {
    collisionFlags = CollisionFlags::None;
    touched.clear();
    if (!IsActiveAndEnabled() || !IsInWorld()) {
        Log::Warning("Move on the character mover of '{}', which is disabled; it stays put",
                     gameObject().Name());
        return collisionFlags;
    }
    if (!std::isfinite(asked.x + asked.y + asked.z)) {
        Log::Warning("Move on the character mover of '{}' by ({}, {}, {}): not a displacement; it stays put",
                     gameObject().Name(), asked.x, asked.y, asked.z);
        return collisionFlags;
    }
    // The squared length settles all but the moves within a hair of the least distance: the whole
    // move waits on `motion`, and a root would stand in its way every time.
    glm::vec3 motion = asked;
    if (glm::dot(asked, asked) < 1.02f * minMoveDistance * minMoveDistance &&
        glm::length(asked) < minMoveDistance)
        motion = glm::vec3(0.0f);
    PhysicsWorld& world = *World();

    const WorldShape shape = ComputeWorldShape();
    const glm::vec3 start = shape.center;
    const float r = shape.radius;
    const float half = shape.halfHeight;
    const float skin = std::max(skinWidth, 0.0f);
    const float step = std::max(stepOffset, 0.0f);
    const glm::vec3 reach(r + skin + 0.01f, half + r + skin + step + 0.01f, r + skin + 0.01f);
    const glm::vec3 end = start + motion;
    // Obstacles are gathered once for the whole move; a nested Move (from a hit handler) starts over.
    thread_local std::vector<PhysicsWorld::Obstacle> obstacles;
    world.GatherObstacles(*this, glm::min(start, end) - reach, glm::max(start, end) + reach, obstacles);

    const float cosSlope = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * 0.017453292519943295f);
    const Solver solver(obstacles, r, half, skin, cosSlope, step);
    // Scratch attempts: they are read only before the hit handlers run, so a nested Move from a
    // handler may reuse them.
    thread_local Attempt plain;
    thread_local Attempt stepped;
    thread_local Attempt up;
    thread_local Attempt down;
    plain.Reset(obstacles.size());
    solver.Slide(start, motion, plain);
    Attempt* result = &plain;

    const glm::vec3 across(motion.x, 0.0f, motion.z);
    if (step > 0 && plain.blockedLow && Flat(across) > 1e-6f) {
        // Up by the step height, across, then down again: a low obstacle is climbed if that gets further.
        up.Reset(obstacles.size());
        stepped.Reset(obstacles.size());
        down.Reset(obstacles.size());
        solver.Sweep(start, glm::vec3(0.0f, step, 0.0f), up);
        const float raised = up.position.y - start.y;
        solver.Slide(up.position, across + glm::vec3(0.0f, std::max(motion.y, 0.0f), 0.0f), stepped);
        solver.Sweep(stepped.position, glm::vec3(0.0f, -raised + std::min(motion.y, 0.0f), 0.0f), down);
        stepped.position = down.position;
        stepped.flags = stepped.flags | down.flags | (up.flags & CollisionFlags::Above);
        stepped.hits.insert(stepped.hits.end(), down.hits.begin(), down.hits.end());
        if (!down.steepLanding && Flat(stepped.position - start) > Flat(plain.position - start) + 1e-4f)
            result = &stepped;
    }

    transform().SetPosition(result->position - Center());
    world.MoverMoved(*this);
    const Time& time = engine().time();
    const float dt = time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
    velocity = dt > 0 ? (result->position - start) / dt : glm::vec3(0.0f);
    collisionFlags = result->flags;

    // One report per collider, in the order they were met. An attempt lists each obstacle once (and
    // each obstacle is a different collider); only a climb joins two attempts that may share one. The
    // scratch lists are the mover's own, so a move allocates nothing once they have grown; a nested
    // Move of this mover from a handler is caught by the serial number and ends this one's reports.
    const bool mayRepeat = result != &plain;
    reports.clear();
    touched.clear();
    for (const Hit& h : result->hits) {
        const bool seen = mayRepeat && std::any_of(touched.begin(), touched.end(),
                                                   [&](const Ref<Collider>& o) { return o == h.handle; });
        if (!seen)
            touched.push_back(h.handle);
    }
    // Most objects have no component that hears controller hits (the engine knows by kind): then
    // there is nothing to call, however crowded the move was.
    if ((gameObject().ComponentHooks() & TypeInfo::ControllerHitHook) == 0)
        return collisionFlags;
    for (const Hit& h : result->hits) {
        const bool seen =
            mayRepeat && std::any_of(reports.begin(), reports.end(), [&](const ControllerColliderHit& o) {
                return o.collider == h.collider;
            });
        if (seen)
            continue;
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = h.collider;
        hit.gameObject = h.owner;
        hit.point = h.point;
        hit.normal = h.normal;
        reports.push_back(hit);
    }
    const float moveLength = glm::length(motion);
    const glm::vec3 moveDirection = moveLength > 0 ? motion / moveLength : glm::vec3(0.0f);
    const CollisionFlags flags = collisionFlags;
    const std::uint64_t serial = ++moveSerial;
    const Ref<CharacterMover> self(this);
    // A nested Move of this mover from a handler ends this one's reports (it has its own), as does
    // losing the mover; each is asked before anything of this mover is read again.
    const auto moverInPlay = [&] {
        return self.Get() != nullptr && moveSerial == serial && IsInWorld() && !IsBeingDestroyed();
    };
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (!InPlay(touched[i].Get()))
            continue;
        const auto deliverable = [&] { return moverInPlay() && InPlay(touched[i].Get()); };
        const bool heard = DeliverToComponents(gameObject(), deliverable, [&](Component& receiver) {
            ControllerColliderHit hit = reports[i];
            hit.rigidbody = touched[i].Get()->AttachedRigidbody();
            hit.moveDirection = moveDirection;
            hit.moveLength = moveLength;
            receiver.OnControllerColliderHit(hit);
        });
        if (!heard && !moverInPlay())
            return flags;
    }
    return flags;
}

bool CharacterMover::SimpleMove(const glm::vec3& speed) {
    const Time& time = engine().time();
    const float dt = time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
    if (IsGrounded())
        fallSpeed = 0;
    const PhysicsWorld* world = World();
    fallSpeed += (world != nullptr ? world->Gravity().y : 0.0f) * dt;
    Move(glm::vec3(speed.x * dt, fallSpeed * dt, speed.z * dt));
    if (IsGrounded())
        fallSpeed = 0;
    return IsGrounded();
}

}  // namespace Platform
