/*
 * Keeps solid colliders and rigid bodies in a Bullet world, with one Entry per occupied collider
 * slot that owns the Bullet shape and object. Add builds and attaches an entry, the pose, force
 * and velocity calls change it between steps, Step advances the world, and MovedBodies and
 * Contacts read the results back. The slot is stored as Bullet's user index, which is how a
 * contact leads back to its two colliders. Add and Remove keep dynamicCount, and at zero Step,
 * MovedBodies and Contacts have nothing to do. Calls for an empty slot do nothing or return zero
 * or false.
 */
#include "platform/physics/RigidBodySimulation.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm's constructor takes w first while Bullet's takes it last, so the two conversions list the
// components in different orders.
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Contacts farther apart than this are Bullet's look-ahead, not a touch.
constexpr float kContactOffset = 0.01f;

// Builds the shape in the collider's own frame; centre and rotation go into the object's transform
// in Add. Sizes are raised to a small minimum, so a collider scaled to zero still gives Bullet a
// shape with some volume.
std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            // Half extents of (2, 0.02, 2) lead to a margin of 0.02 and (1, 1, 1) to 0.04; the
            // floor of 0.001 keeps the margin above zero for a flat box.
            const glm::vec3 half = glm::max(s.halfExtents, glm::vec3(1e-3f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps its margin inside the box; a thin box needs a thinner margin to keep its size.
            box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z))));
            return box;
        }
        case WorldShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case WorldShape::Kind::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // Bullet measures a capsule's height between the cap centres: halfHeight 0.5 and
            // radius 0.3 give h = 1 and a total length of 1.6.
            const float h = 2.0f * s.halfHeight;
            if (s.axis == 0)
                return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return std::make_unique<btSphereShape>(1e-4f);
}

// Bullet asks for narrow-phase contacts only on pairs that can make a dynamic body react; pairs of
// shapes that are all moved by hand (static colliders, movers, kinematic bodies) are left alone, as
// nothing would come of their contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Returning here creates no contact manifold, so such a pair is absent from Contacts too.
    // Movers count as kinematic through the flag Add gives them.
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject())
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

struct RigidBodySimulation::Impl {
    // The shape is declared before the object, so the object, which points at it, is destroyed
    // first.
    struct Entry {
        Motion motion = Motion::Static;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody for kinematic and dynamic bodies
        // Points into `object` and owns nothing. It is null for static colliders and movers, which
        // is how Attach, Detach and the velocity calls tell them from rigid bodies.
        btRigidBody* body = nullptr;
    };

    // Order matters: the world is built from the four objects declared before it and must be
    // destroyed ahead of them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<Entry>> entries;  // by collider slot

    Impl() {
        dispatcher.setNearCallback(NearCallback);
        // Only bodies that move by themselves need their bounds recomputed each step; everything else
        // is moved through SetPose, which updates its bounds there.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        // The world holds raw pointers to the objects, and `entries`, declared last, is destroyed
        // before it. Taking the objects out here keeps the world's own destructor from visiting
        // freed memory.
        for (auto& e : entries)
            if (e)
                Detach(*e);
    }

    Entry* Find(int slot) const {
        if (slot < 0 || static_cast<std::size_t>(slot) >= entries.size())
            return nullptr;
        return entries[static_cast<std::size_t>(slot)].get();
    }

    void Detach(Entry& e) {
        if (!e.object)
            return;
        if (e.body != nullptr)
            world.removeRigidBody(e.body);
        else
            world.removeCollisionObject(e.object.get());
    }

    void Attach(Entry& e, int group, int mask) {
        if (e.body != nullptr) {
            world.addRigidBody(e.body, group, mask);
        } else {
            world.addCollisionObject(e.object.get(), group, mask);
        }
    }
};

RigidBodySimulation::RigidBodySimulation() : impl(std::make_unique<Impl>()) {}
RigidBodySimulation::~RigidBodySimulation() = default;

void RigidBodySimulation::SetGravity(const glm::vec3& gravity) {
    impl->world.setGravity(ToBt(gravity));
}

void RigidBodySimulation::Add(int slot, const WorldShape& shape, const Settings& settings,
                              std::uint32_t group, std::uint32_t mask) {
    if (slot < 0)
        return;
    // Dropping the old entry first keeps dynamicCount right when a dynamic body is replaced, and
    // takes its object out of the world before the slot is overwritten.
    Remove(slot);
    if (static_cast<std::size_t>(slot) >= impl->entries.size())
        impl->entries.resize(static_cast<std::size_t>(slot) + 1);
    auto entry = std::make_unique<Impl::Entry>();
    Impl::Entry& e = *entry;
    e.motion = settings.motion;
    e.shape = MakeShape(shape);
    const btTransform pose(ToBt(shape.rotation), ToBt(shape.center));

    if (settings.motion == Motion::Static || settings.motion == Motion::Mover) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setWorldTransform(pose);
        e.object->setCollisionFlags(settings.motion == Motion::Static
                                        ? btCollisionObject::CF_STATIC_OBJECT
                                        : btCollisionObject::CF_KINEMATIC_OBJECT);
        // Asleep: the world leaves its bounds alone and it never wakes by itself.
        e.object->setActivationState(ISLAND_SLEEPING);
    } else {
        const bool dynamic = settings.motion == Motion::Dynamic;
        // Zero mass means immovable to Bullet, as a kinematic body needs. A dynamic body given
        // zero is raised to 0.001 so that it still reacts to forces.
        const float mass = dynamic ? std::max(settings.mass, 0.001f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic)
            e.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        // Drag is a rate per second; Bullet's damping is the fraction of speed lost per second.
        info.m_linearDamping = 1.0f - std::exp(-std::max(settings.drag, 0.0f));
        // Bullet scales speed by (1 - damping)^dt, which becomes exp(-drag * dt), so the decay
        // over a second does not depend on the step length. A drag of 1 gives a damping of about
        // 0.63.
        info.m_angularDamping = 1.0f - std::exp(-std::max(settings.angularDrag, 0.0f));
        auto body = std::make_unique<btRigidBody>(info);
        e.body = body.get();
        if (dynamic) {
            body->setLinearVelocity(ToBt(settings.velocity));
            body->setAngularVelocity(
                ToBt(settings.freezeRotation ? glm::vec3(0.0f) : settings.angularVelocity));
            // A zero angular factor stops torques and contacts from turning the body but leaves an
            // existing spin alone, which is why the starting angular velocity is replaced by zero
            // above.
            if (settings.freezeRotation)
                body->setAngularFactor(0);
            // The flag keeps the world from handing its gravity to this body, on entry and in a
            // later SetGravity.
            if (!settings.useGravity)
                body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            ++dynamicCount;
        } else {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        e.object = std::move(body);
    }
    e.object->setUserIndex(slot);
    impl->Attach(e, static_cast<int>(group), static_cast<int>(mask));
    if (e.body != nullptr && settings.motion == Motion::Dynamic && !settings.useGravity)
        e.body->setGravity(btVector3(0, 0, 0));
    impl->entries[static_cast<std::size_t>(slot)] = std::move(entry);
}

void RigidBodySimulation::Remove(int slot) {
    Impl::Entry* e = impl->Find(slot);
    if (e == nullptr)
        return;
    if (e->motion == Motion::Dynamic)
        --dynamicCount;
    // The world must let go of the object before the entry that owns it is freed.
    impl->Detach(*e);
    impl->entries[static_cast<std::size_t>(slot)].reset();
}

bool RigidBodySimulation::Has(int slot) const {
    return impl->Find(slot) != nullptr;
}

void RigidBodySimulation::SetPose(int slot, const glm::vec3& center, const glm::quat& rotation) {
    Impl::Entry* e = impl->Find(slot);
    if (e == nullptr)
        return;
    const btTransform pose(ToBt(rotation), ToBt(center));
    e->object->setWorldTransform(pose);
    if (e->body != nullptr) {
        // With both transforms equal the move is a jump: no difference is left from which a
        // velocity could be derived.
        e->body->setInterpolationWorldTransform(pose);
        if (e->motion == Motion::Dynamic)
            e->body->activate(true);
    }
    impl->world.updateSingleAabb(e->object.get());
}

void RigidBodySimulation::SetFilter(int slot, std::uint32_t group, std::uint32_t mask) {
    Impl::Entry* e = impl->Find(slot);
    if (e == nullptr)
        return;
    // An unchanged filter returns early because re-entering the world drops the cached contacts,
    // and with them the impulses Bullet starts its next solve from.
    const btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
    if (proxy != nullptr && proxy->m_collisionFilterGroup == static_cast<int>(group) &&
        proxy->m_collisionFilterMask == static_cast<int>(mask))
        return;
    // Bullet keeps the pairs a filter made; leaving and re-entering the world rebuilds them.
    impl->Detach(*e);
    impl->Attach(*e, static_cast<int>(group), static_cast<int>(mask));
    if (e->body != nullptr && e->motion == Motion::Dynamic &&
        (e->body->getFlags() & BT_DISABLE_WORLD_GRAVITY))
        e->body->setGravity(btVector3(0, 0, 0));
}

glm::vec3 RigidBodySimulation::Velocity(int slot) const {
    const Impl::Entry* e = impl->Find(slot);
    return e != nullptr && e->body != nullptr ? ToGlm(e->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBodySimulation::SetVelocity(int slot, const glm::vec3& value) {
    Impl::Entry* e = impl->Find(slot);
    // A kinematic body has a btRigidBody as well, so testing `body` alone would let it through.
    if (e == nullptr || e->body == nullptr || e->motion != Motion::Dynamic)
        return;
    e->body->setLinearVelocity(ToBt(value));
    e->body->activate(true);
}

glm::vec3 RigidBodySimulation::AngularVelocity(int slot) const {
    const Impl::Entry* e = impl->Find(slot);
    return e != nullptr && e->body != nullptr ? ToGlm(e->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBodySimulation::SetAngularVelocity(int slot, const glm::vec3& value) {
    Impl::Entry* e = impl->Find(slot);
    if (e == nullptr || e->body == nullptr || e->motion != Motion::Dynamic)
        return;
    e->body->setAngularVelocity(ToBt(value));
    e->body->activate(true);
}

void RigidBodySimulation::ApplyForce(int slot, const glm::vec3& force, int mode) {
    Impl::Entry* e = impl->Find(slot);
    if (e == nullptr || e->body == nullptr || e->motion != Motion::Dynamic)
        return;
    btRigidBody& b = *e->body;
    // Bullet stores the inverse mass. With 0.5 the mass is 2, so in mode 1 an acceleration of 3
    // becomes a force of 6, which Bullet divides by the mass again.
    const float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    switch (mode) {
        case 0:
            b.applyCentralForce(ToBt(force));
            break;
        case 1:
            b.applyCentralForce(ToBt(force * mass));
            break;
        case 2:
            b.applyCentralImpulse(ToBt(force));
            break;
        default:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
    b.activate(true);
}

bool RigidBodySimulation::Sleeping(int slot) const {
    const Impl::Entry* e = impl->Find(slot);
    // The motion is tested first because Add leaves static colliders and movers in the sleeping
    // state, and they would otherwise be reported as resting bodies.
    return e != nullptr && e->motion == Motion::Dynamic && !e->object->isActive();
}

void RigidBodySimulation::Wake(int slot) {
    Impl::Entry* e = impl->Find(slot);
    if (e != nullptr && e->motion == Motion::Dynamic)
        e->object->activate(true);
}

void RigidBodySimulation::Step(float dt) {
    if (dynamicCount == 0 || dt <= 0)
        return;
    // One fixed step of exactly dt: no sub-stepping, no interpolation, so a run replays identically.
    impl->world.stepSimulation(dt, 0, dt);
}

void RigidBodySimulation::MovedBodies(std::vector<Pose>& out) const {
    out.clear();
    if (dynamicCount == 0)
        return;
    for (std::size_t i = 0; i < impl->entries.size(); ++i) {
        const Impl::Entry* e = impl->entries[i].get();
        // A step leaves a sleeping body's pose alone, so it is skipped. A body teleported by
        // SetPose has been woken and is reported.
        if (e == nullptr || e->motion != Motion::Dynamic || !e->object->isActive())
            continue;
        const btTransform& t = e->object->getWorldTransform();
        out.push_back({static_cast<int>(i), ToGlm(t.getOrigin()), glm::normalize(ToGlm(t.getRotation()))});
    }
}

void RigidBodySimulation::Contacts(std::vector<Contact>& out) const {
    out.clear();
    // Without dynamic bodies Step does not run, so manifolds still held by the dispatcher would
    // belong to an earlier step.
    if (dynamicCount == 0)
        return;
    const int count = impl->dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = impl->dispatcher.getManifoldByIndexInternal(i);
        Contact c;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // A point at distance 0.02 is dropped and an overlapping one at -0.005 is kept. A
            // manifold left without points yields no contact.
            if (p.getDistance() > kContactOffset)
                continue;
            c.points.push_back({ToGlm(p.getPositionWorldOnA()), ToGlm(p.getPositionWorldOnB()),
                                ToGlm(p.m_normalWorldOnB), p.getDistance(), p.getAppliedImpulse()});
        }
        if (c.points.empty())
            continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        c.slotA = a->getUserIndex();
        c.slotB = b->getUserIndex();
        // The upcast gives null for plain collision objects, so static colliders and movers report
        // zero velocity. Velocities read after a step already include the solver's response to the
        // contact.
        const btRigidBody* ra = btRigidBody::upcast(a);
        const btRigidBody* rb = btRigidBody::upcast(b);
        c.velocityA = ra != nullptr ? ToGlm(ra->getLinearVelocity()) : glm::vec3(0.0f);
        c.velocityB = rb != nullptr ? ToGlm(rb->getLinearVelocity()) : glm::vec3(0.0f);
        out.push_back(std::move(c));
    }
}

}  // namespace Platform
