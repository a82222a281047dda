#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/CellGrid.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/DeliverToComponents.h"
#include "platform/physics/RigidBodySimulation.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {
namespace {

using Motion = RigidBodySimulation::Motion;
using Bounds = BroadPhase::Bounds;
using Kind = BroadPhase::Kind;

// A cell about the size of a character: a bullet or a capsule covers one to four cells.
constexpr float kCellSize = 1.0f;

enum class Phase : unsigned char { Enter, Stay, Exit };

// What the per-step passes read for every collider, kept apart from the rest and by slot, so that a
// pass over thousands of colliders reads a few contiguous lines per collider.
struct Hot {
    Transform* transform = nullptr;  // nullptr: free slot
    GameObject* owner = nullptr;
    std::uint64_t syncedVersion = 0;  // transform version the shape was computed from
    std::uint32_t seq = 0;            // registration order: pair keys and the order of notifications
    int layer = 0;
    bool trigger = false;
    bool listed = false;  // a trigger in the world: the trigger pass goes through it
};

// The rest of a collider's state in the world. Its slot is stable while it is in the world;
// `generation` moves on when it leaves, so stale references to the slot are recognised. The fields
// the per-step sync touches for a collider that only moved come first, to share cache lines.
struct Body {
    // Whether `shape` was computed for a root object, and the turns of its transform then: when only
    // its position changed since, the shape and bounds just follow it (no need to ask the collider
    // again).
    bool rootPose = false;
    std::uint64_t shapeStamp = 0;  // moves on whenever `shape` changes
    std::uint32_t poseTurns = 0;   // the transform's OwnTurns() then
    glm::vec3 centerOffset{0.0f};  // shape centre minus the position it was computed at
    glm::vec3 belowCenter{0.0f};   // shape centre minus bounds min
    glm::vec3 aboveCenter{0.0f};   // bounds max minus shape centre
    WorldShape shape;

    // Right after the shape, so that a mover reading the shape of a neighbour finds these with it.
    Collider* collider = nullptr;
    GameObject* owner = nullptr;     // the collider's object (also in Hot, for the per-step passes)
    Ref<Collider> handle;            // the collider's weak reference, for the mover's touched list
    Rigidbody* rigidbody = nullptr;  // the rigid body this collider is the shape of
    std::uint32_t generation = 0;
    Motion motion = Motion::Static;
    bool mover = false;
    bool inSimulation = false;   // solid: Bullet has it
    std::uint64_t simStamp = 0;  // shapeStamp last given to the simulation
};

// A pair of colliders, named by slot and generation; `key` orders pairs by the two registration numbers.
struct PairRef {
    std::uint64_t key;
    int slotA;
    int slotB;
    std::uint32_t genA;
    std::uint32_t genB;
};

struct TriggerEvent {
    PairRef pair;
    Phase phase;
};

struct ContactEvent {
    PairRef pair;
    Phase phase;
    int contact;  // index into the step's contacts, -1 for an exit
};

bool BoxesTouch(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin, const glm::vec3& bmax) {
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}
bool BoxesTouch(const Bounds& a, const Bounds& b) {
    return BoxesTouch(a.min, a.max, b.min, b.max);
}

// Four floats side by side, and what comparing two such gives (all bits set where true).
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

// Bit k set where lane k of `m` is true.
inline unsigned LaneBits(LaneMask m) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Lanes>(m)));
#else
    return (m[0] != 0 ? 1u : 0u) | (m[1] != 0 ? 2u : 0u) | (m[2] != 0 ? 4u : 0u) | (m[3] != 0 ? 8u : 0u);
#endif
}

bool RigidbodyActive(const Rigidbody& rb) {
    return rb.IsActiveAndEnabled() && !rb.IsBeingDestroyed();
}

// Where a ray leaves a box, or -1 when it misses it.
float RayExit(const glm::vec3& o, const glm::vec3& d, const glm::vec3& min, const glm::vec3& max) {
    float lo = 0.0f;
    float hi = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < min[i] || o[i] > max[i])
                return -1.0f;
            continue;
        }
        float t1 = (min[i] - o[i]) / d[i];
        float t2 = (max[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi)
            return -1.0f;
    }
    return hi;
}

int ValidLayer(const GameObject& go) {
    const int layer = go.Layer();
    if (layer >= 0 && layer < 32)
        return layer;
    Log::Warning("'{}' has layer {}, outside 0..31; its colliders use layer 0", go.Name(), layer);
    return 0;
}

}  // namespace

struct PhysicsWorld::Impl {
    RigidBodySimulation simulation;
    BroadPhase broad{kCellSize};
    std::vector<Hot> hot;  // by slot
    std::vector<Body> bodies;
    std::vector<int> freeSlots;
    std::size_t triggerCount = 0;  // listed triggers
    // Dynamic bodies moved here, not by Bullet (no solid collider), in the order they came; one that
    // leaves is nulled in place and the list is closed up once a quarter are gaps, so that bullets
    // coming and going by the hundred cost the same per bullet however many fly.
    std::vector<Rigidbody*> looseBodies;
    std::unordered_map<const Rigidbody*, std::size_t> looseIndex;  // where each is in looseBodies
    std::size_t looseGaps = 0;

    void AddLoose(Rigidbody& rb) {
        looseIndex[&rb] = looseBodies.size();
        looseBodies.push_back(&rb);
    }
    void RemoveLoose(const Rigidbody& rb) {
        const auto it = looseIndex.find(&rb);
        if (it == looseIndex.end())
            return;
        looseBodies[it->second] = nullptr;
        looseIndex.erase(it);
        ++looseGaps;
    }
    void CloseLooseGaps() {
        if (looseGaps * 4 <= looseBodies.size())
            return;
        std::size_t out = 0;
        for (Rigidbody* rb : looseBodies) {
            if (rb == nullptr)
                continue;
            looseIndex[rb] = out;
            looseBodies[out++] = rb;
        }
        looseBodies.resize(out);
        looseGaps = 0;
    }
    std::size_t liveCount = 0;
    std::uint32_t lastSeq = 0;
    bool filtersDirty = false;
    std::uint64_t layerChangesSeen = 0;  // GameObject::LayerChanges() at the last sync

    std::vector<PairRef> triggerPairs;  // overlapping at the last step, by key
    std::vector<PairRef> currentPairs;
    std::vector<PairRef> contactPairs;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<ContactEvent> contactEvents;
    std::vector<RigidBodySimulation::Contact> contacts;
    std::vector<RigidBodySimulation::Pose> poses;
    std::vector<int> gatherScratch;  // GatherObstacles' candidates

    // The trigger pass's view of the short layers (BroadPhase::ShortLayers) a trigger layer meets:
    // their colliders copied once per step into one flat list, which each trigger of the layer reads
    // straight through. Most triggers (shots) meet only a few walls and a character, and would
    // otherwise ask the broad phase layer by layer for the same handful every time.
    struct Nearby {
        Bounds box;
        std::uint32_t owner;
        std::uint32_t seq;
        int slot;
        bool trigger;
    };
    // The bounds of four of `nearby` side by side, by coordinate, so that a trigger tests its box
    // against four at once (most triggers touch none of them); unused places never touch.
    struct NearbyFour {
        Lanes min[3];
        Lanes max[3];
    };
    struct TriggerLayerView {
        long long step = -1;         // the step the view was made in
        std::uint32_t rest[2] = {};  // by kind: the layers met that are searched as usual
        std::vector<Nearby> nearby;
        std::vector<NearbyFour> fours;  // nearby's bounds, four to a record

        void MakeFours() {
            fours.assign((nearby.size() + 3) / 4, {});
            const float inf = std::numeric_limits<float>::infinity();
            for (NearbyFour& f : fours)
                for (int axis = 0; axis < 3; ++axis) {
                    f.min[axis] = Lanes{} + inf;
                    f.max[axis] = Lanes{} - inf;
                }
            for (std::size_t i = 0; i < nearby.size(); ++i) {
                NearbyFour& f = fours[i / 4];
                const int lane = static_cast<int>(i % 4);
                for (int axis = 0; axis < 3; ++axis) {
                    f.min[axis][lane] = nearby[i].box.min[axis];
                    f.max[axis][lane] = nearby[i].box.max[axis];
                }
            }
        }
        // Bit k set: the box touches the bounds in place k of `f`.
        static unsigned Touching(const NearbyFour& f, const Bounds& box) {
            const auto all = [](float v) { return Lanes{v, v, v, v}; };
            LaneMask m = (all(box.min.x) <= f.max[0]) & (f.min[0] <= all(box.max.x));
            m &= (all(box.min.y) <= f.max[1]) & (f.min[1] <= all(box.max.y));
            m &= (all(box.min.z) <= f.max[2]) & (f.min[2] <= all(box.max.z));
            return LaneBits(m);
        }
    };
    TriggerLayerView triggerViews[32];

    Body& At(int slot) { return bodies[static_cast<std::size_t>(slot)]; }
    const Body& At(int slot) const { return bodies[static_cast<std::size_t>(slot)]; }
    Hot& HotOf(int slot) { return hot[static_cast<std::size_t>(slot)]; }
    const Hot& HotOf(int slot) const { return hot[static_cast<std::size_t>(slot)]; }
    static Kind KindOf(const Hot& h) { return h.trigger ? Kind::Trigger : Kind::Solid; }

    // Computes the shape from the collider and remembers the pose it came from; returns its bounds.
    Bounds ComputeShape(int slot) {
        Body& b = At(slot);
        const Transform& t = *HotOf(slot).transform;
        b.shape = b.collider->ComputeWorldShape();
        Bounds box;
        b.shape.Bounds(box.min, box.max);
        b.rootPose = t.Parent() == nullptr;
        b.poseTurns = t.OwnTurns();
        b.centerOffset = b.shape.center - t.LocalPosition();
        b.belowCenter = b.shape.center - box.min;
        b.aboveCenter = box.max - b.shape.center;
        ++b.shapeStamp;
        return box;
    }

    // The shape and its bounds (`box`) after its transform changed; false when it only moved (same
    // size and turn). That case, by far the most common, is inline with its caller: its figures stay
    // in registers on their way to the broad phase, rather than being stored piecewise and read back
    // whole.
    [[gnu::always_inline]] bool Reshape(int slot, Bounds& box) {
        return MovedOnly(slot, box) ? false : Recompute(slot, box);
    }
    // Reshape's common case: true, with the shape and `box` moved along, when the transform only
    // moved; false, touching nothing, otherwise.
    [[gnu::always_inline]] bool MovedOnly(int slot, Bounds& box) {
        Body& b = At(slot);
        const Hot& h = HotOf(slot);
        const Transform& t = *h.transform;
        if (b.rootPose && h.owner->Parent() == nullptr && t.OwnTurns() == b.poseTurns) {
            // Written out by coordinate: glm's vec3 arithmetic goes by way of the stack here.
            const glm::vec3& position = t.LocalPosition();
            const float x = position.x;
            const float y = position.y;
            const float z = position.z;
            const float cx = x + b.centerOffset.x;
            const float cy = y + b.centerOffset.y;
            const float cz = z + b.centerOffset.z;
            b.shape.center.x = cx;
            b.shape.center.y = cy;
            b.shape.center.z = cz;
            box.min.x = cx - b.belowCenter.x;
            box.min.y = cy - b.belowCenter.y;
            box.min.z = cz - b.belowCenter.z;
            box.max.x = cx + b.aboveCenter.x;
            box.max.y = cy + b.aboveCenter.y;
            box.max.z = cz + b.aboveCenter.z;
            ++b.shapeStamp;
            return true;
        }
        return false;
    }
    bool Recompute(int slot, Bounds& box) {
        Body& b = At(slot);
        const WorldShape before = b.shape;
        box = ComputeShape(slot);
        return !before.SameDimensions(b.shape);
    }

    // Lists the collider in the broad phase under its current kind and layer.
    void Place(int slot, const Bounds& box) {
        const Hot& h = HotOf(slot);
        broad.Insert(slot, KindOf(h), h.layer, h.owner->HandleSlot(), box);
    }

    Collider* Live(int slot, std::uint32_t generation) const {
        if (slot < 0 || static_cast<std::size_t>(slot) >= bodies.size())
            return nullptr;
        const Body& b = bodies[static_cast<std::size_t>(slot)];
        return b.generation == generation ? b.collider : nullptr;
    }
    // A collider that may be named in, or hear, a notification now.
    Collider* Deliverable(int slot, std::uint32_t generation) const {
        Collider* c = Live(slot, generation);
        return c != nullptr && !c->IsBeingDestroyed() ? c : nullptr;
    }
    bool Deliverable(const PairRef& p) const {
        return Deliverable(p.slotA, p.genA) != nullptr && Deliverable(p.slotB, p.genB) != nullptr;
    }

    // Calls hear(self, other) for each side of a pair in turn, the lower-registered first, while both
    // are deliverable, skipping a side whose object has no component that listens (`hook`): most pairs
    // have one side that nothing hears (an enemy's body against an attack volume). `hear` returns false
    // when the notification stopped part way (DeliverToComponents), and the other side is not told.
    template <typename Hear>
    void DeliverToPair(const PairRef& p, unsigned hook, Hear&& hear) const {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? Deliverable(p.slotA, p.genA) : Deliverable(p.slotB, p.genB);
            Collider* other = side == 0 ? Deliverable(p.slotB, p.genB) : Deliverable(p.slotA, p.genA);
            if (self == nullptr || other == nullptr)
                return;
            if ((self->gameObject().ComponentHooks() & hook) == 0)
                continue;
            if (!hear(*self, *other))
                return;
        }
    }

    PairRef MakePair(int a, int b) const {
        const std::uint32_t sa = HotOf(a).seq;
        const std::uint32_t sb = HotOf(b).seq;
        if (sa > sb)
            return MakePair(b, a);
        return {(static_cast<std::uint64_t>(sa) << 32) | sb, a, b, At(a).generation, At(b).generation};
    }
};

// ---------------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(Engine& e) : engine(e), impl(std::make_unique<Impl>()) {
    std::fill(std::begin(collides), std::end(collides), AllLayers);
    impl->simulation.SetGravity(gravity);

    const nlohmann::json* section = engine.Project().Section("physics");
    if (section == nullptr)
        return;
    if (!section->is_object()) {
        Log::Error("project.json: \"physics\" must be an object; the physics defaults are used");
        return;
    }
    if (auto g = section->find("gravity"); g != section->end()) {
        if (g->is_array() && g->size() == 3 && (*g)[0].is_number() && (*g)[1].is_number() &&
            (*g)[2].is_number())
            SetGravity({(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()});
        else
            Log::Error("project.json: physics.gravity must be [x, y, z]; keeping ({}, {}, {})", gravity.x,
                       gravity.y, gravity.z);
    }
    if (auto ignore = section->find("ignore"); ignore != section->end()) {
        if (!ignore->is_array()) {
            Log::Error("project.json: physics.ignore must be a list of layer pairs; no pair ignored");
            return;
        }
        auto layerOf = [&](const nlohmann::json& j) {
            if (j.is_number_integer())
                return j.get<int>();
            if (j.is_string())
                return engine.Project().LayerFromName(j.get<std::string>());
            return -1;
        };
        for (std::size_t i = 0; i < ignore->size(); ++i) {
            const nlohmann::json& pair = (*ignore)[i];
            const int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
            const int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
            if (a < 0 || a > 31 || b < 0 || b > 31) {
                Log::Error("project.json: physics.ignore[{}] = {} is not a pair of known layers; skipped", i,
                           pair.dump());
                continue;
            }
            IgnoreLayerCollision(a, b, true);
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world only at engine tear-down; leave them pointing at nothing.
    for (Body& b : impl->bodies) {
        if (b.collider != nullptr) {
            b.collider->bodySlot = -1;
            b.collider->world = nullptr;
        }
        if (b.rigidbody != nullptr)
            b.rigidbody->bodySlot = -1;
    }
    for (Rigidbody* rb : impl->looseBodies)
        if (rb != nullptr)
            rb->loose = false;
}

// ---- settings -------------------------------------------------------------------------------------
void PhysicsWorld::SetGravity(const glm::vec3& value) {
    gravity = value;
    impl->simulation.SetGravity(value);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision({}, {}): layers are 0..31; nothing changed", a, b);
        return;
    }
    if (ignore) {
        collides[a] &= ~LayerBit(b);
        collides[b] &= ~LayerBit(a);
    } else {
        collides[a] |= LayerBit(b);
        collides[b] |= LayerBit(a);
    }
    impl->filtersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (collides[a] & LayerBit(b)) == 0;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? collides[layer] : 0u;
}

std::uint32_t PhysicsWorld::GetMask(std::initializer_list<std::string_view> layerNames) const {
    std::uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = engine.Content().LayerFromName(name);
        if (layer < 0 || layer > 31) {
            Log::Warning("layer mask: unknown layer '{}' left out", name);
            continue;
        }
        mask |= LayerBit(layer);
    }
    return mask;
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl->liveCount;
}

// ---- colliders ------------------------------------------------------------------------------------
namespace {

RigidBodySimulation::Settings SettingsOf(const Body& b) {
    RigidBodySimulation::Settings s;
    s.motion = b.motion;
    if (const Rigidbody* rb = b.rigidbody) {
        s.mass = rb->Mass();
        s.drag = rb->Drag();
        s.angularDrag = rb->AngularDrag();
        s.useGravity = rb->UseGravity();
        s.freezeRotation = rb->FreezeRotation();
    }
    return s;
}

}  // namespace

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.bodySlot >= 0)
        return;
    Impl& w = *impl;
    int slot;
    if (!w.freeSlots.empty()) {
        slot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        slot = static_cast<int>(w.bodies.size());
        w.bodies.emplace_back();
        w.hot.emplace_back();
    }
    Body& b = w.At(slot);
    Hot& h = w.HotOf(slot);
    b.collider = &collider;
    b.handle = Ref<Collider>(&collider);
    b.mover = dynamic_cast<CharacterMover*>(&collider) != nullptr;
    b.rigidbody = nullptr;
    h.owner = &collider.gameObject();
    h.transform = &h.owner->transform();
    b.owner = h.owner;
    h.seq = ++w.lastSeq;
    collider.bodySlot = slot;
    ++w.liveCount;
    if (!b.mover) {
        Rigidbody* rb = h.owner->GetComponent<Rigidbody>();
        if (rb != nullptr && rb->bodySlot < 0 && RigidbodyActive(*rb)) {
            rb->bodySlot = slot;
            b.rigidbody = rb;
        }
    }
    Build(slot);
    if (b.rigidbody != nullptr)
        UpdateLoose(*b.rigidbody);
}

void PhysicsWorld::Build(int slot) {
    Impl& w = *impl;
    Body& b = w.At(slot);
    Hot& h = w.HotOf(slot);
    Collider& c = *b.collider;
    h.layer = ValidLayer(*h.owner);
    h.trigger = c.isTrigger && !b.mover;
    if (b.mover)
        b.motion = Motion::Mover;
    else if (b.rigidbody != nullptr)
        b.motion = b.rigidbody->IsKinematic() ? Motion::Kinematic : Motion::Dynamic;
    else
        b.motion = Motion::Static;
    const Bounds box = w.ComputeShape(slot);
    h.syncedVersion = h.transform->Version();
    if (!h.trigger && b.motion == Motion::Static)
        ++staticVersions[h.layer];
    w.Place(slot, box);
    if (h.trigger) {
        h.listed = true;
        ++w.triggerCount;
    } else {
        RigidBodySimulation::Settings s = SettingsOf(b);
        if (b.rigidbody != nullptr) {
            s.velocity = b.rigidbody->velocity;
            s.angularVelocity = b.rigidbody->angularVelocity;
        }
        w.simulation.Add(slot, b.shape, s, LayerBit(h.layer), collides[h.layer]);
        b.inSimulation = true;
        b.simStamp = b.shapeStamp;
    }
}

void PhysicsWorld::Unbuild(int slot) {
    Impl& w = *impl;
    Body& b = w.At(slot);
    KeepVelocity(slot);
    if (b.inSimulation)
        w.simulation.Remove(slot);
    b.inSimulation = false;
    if (w.HotOf(slot).listed) {
        w.HotOf(slot).listed = false;
        --w.triggerCount;
    }
    if (!w.HotOf(slot).trigger && b.motion == Motion::Static)
        ++staticVersions[w.HotOf(slot).layer];
    w.broad.Remove(slot);
}

void PhysicsWorld::KeepVelocity(int slot) {
    Body& b = impl->At(slot);
    if (b.rigidbody == nullptr || !b.inSimulation || b.motion != Motion::Dynamic)
        return;
    b.rigidbody->velocity = impl->simulation.Velocity(slot);
    b.rigidbody->angularVelocity = impl->simulation.AngularVelocity(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    const int slot = collider.bodySlot;
    if (slot < 0)
        return;
    Impl& w = *impl;
    Body& b = w.At(slot);
    Rigidbody* rb = b.rigidbody;
    Unbuild(slot);
    if (rb != nullptr)
        rb->bodySlot = -1;
    b.collider = nullptr;
    b.owner = nullptr;
    b.handle.Reset();
    b.rigidbody = nullptr;
    ++b.generation;  // pairs naming this slot now end silently
    w.HotOf(slot) = Hot{};
    collider.bodySlot = -1;
    w.freeSlots.push_back(slot);
    --w.liveCount;
    if (rb != nullptr)
        RigidbodyChanged(*rb);  // another collider may take over, or the body goes loose
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    const int slot = collider.bodySlot;
    if (slot < 0)
        return;
    Unbuild(slot);
    Build(slot);
    if (Rigidbody* rb = impl->At(slot).rigidbody)
        UpdateLoose(*rb);
}

// ---- rigid bodies ---------------------------------------------------------------------------------
void PhysicsWorld::RigidbodyChanged(Rigidbody& rb) {
    if (!RigidbodyActive(rb)) {
        RemoveRigidbody(rb);
        return;
    }
    if (rb.bodySlot < 0) {
        // The first collider of the object that is in the world and not a mover becomes the body.
        for (const auto& component : rb.gameObject().Components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (c == nullptr || c->bodySlot < 0)
                continue;
            Body& b = impl->At(c->bodySlot);
            if (b.mover || b.rigidbody != nullptr)
                continue;
            rb.bodySlot = c->bodySlot;
            b.rigidbody = &rb;
            break;
        }
    }
    if (rb.bodySlot >= 0) {
        Unbuild(rb.bodySlot);
        Build(rb.bodySlot);
    }
    UpdateLoose(rb);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    if (rb.bodySlot >= 0) {
        const int slot = rb.bodySlot;
        KeepVelocity(slot);
        impl->At(slot).rigidbody = nullptr;
        rb.bodySlot = -1;
        Unbuild(slot);
        Build(slot);
    }
    if (rb.loose) {
        impl->RemoveLoose(rb);
        rb.loose = false;
    }
}

void PhysicsWorld::UpdateLoose(Rigidbody& rb) {
    const bool simulated = rb.bodySlot >= 0 && impl->At(rb.bodySlot).inSimulation;
    const bool loose = RigidbodyActive(rb) && !rb.IsKinematic() && !simulated;
    if (loose == rb.loose)
        return;
    rb.loose = loose;
    if (loose)
        impl->AddLoose(rb);
    else
        impl->RemoveLoose(rb);
}

bool PhysicsWorld::Simulated(const Rigidbody& rb) const {
    return rb.bodySlot >= 0 && impl->At(rb.bodySlot).inSimulation &&
           impl->At(rb.bodySlot).motion == Motion::Dynamic;
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
    if (Simulated(rb))
        return angular ? impl->simulation.AngularVelocity(rb.bodySlot)
                       : impl->simulation.Velocity(rb.bodySlot);
    return angular ? rb.angularVelocity : rb.velocity;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& value, bool angular) {
    (angular ? rb.angularVelocity : rb.velocity) = value;
    if (!Simulated(rb))
        return;
    if (angular)
        impl->simulation.SetAngularVelocity(rb.bodySlot, value);
    else
        impl->simulation.SetVelocity(rb.bodySlot, value);
}

void PhysicsWorld::ApplyForce(Rigidbody& rb, const glm::vec3& force, int mode) {
    if (rb.IsKinematic())
        return;
    if (Simulated(rb)) {
        impl->simulation.ApplyForce(rb.bodySlot, force, mode);
        return;
    }
    const float mass = std::max(rb.Mass(), 0.001f);
    switch (static_cast<ForceMode>(mode)) {
        case ForceMode::Force:
            rb.pendingForce += force / mass;
            break;
        case ForceMode::Acceleration:
            rb.pendingForce += force;
            break;
        case ForceMode::Impulse:
            rb.velocity += force / mass;
            break;
        case ForceMode::VelocityChange:
            rb.velocity += force;
            break;
    }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    return Simulated(rb) && impl->simulation.Sleeping(rb.bodySlot);
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    if (Simulated(rb))
        impl->simulation.Wake(rb.bodySlot);
}

WorldShape PhysicsWorld::BodyShape(const Rigidbody& rb) const {
    if (rb.bodySlot >= 0)
        return impl->At(rb.bodySlot).collider->ComputeWorldShape();
    return WorldShape::Sphere(rb.transform().Position(), 0.0f);
}

Rigidbody* PhysicsWorld::RigidbodyOf(const Collider& collider) const {
    return collider.bodySlot >= 0 ? impl->At(collider.bodySlot).rigidbody : nullptr;
}

// ---- character movers -----------------------------------------------------------------------------
void PhysicsWorld::GatherObstacles(const CharacterMover& mover, const glm::vec3& min, const glm::vec3& max,
                                   std::vector<Obstacle>& out) {
    out.clear();
    const int self = mover.bodySlot;
    if (self < 0)
        return;
    Impl& w = *impl;
    // The mover's own slot has its own owner, so skipping the owner turns down both.
    std::vector<int>& found = w.gatherScratch;
    const std::size_t kept =
        w.broad.Gather(Kind::Solid, collides[w.HotOf(self).layer], {min, max}, w.broad.OwnerOf(self), found);
    out.reserve(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        const int slot = found[k];
        Body& b = w.At(slot);
        const Bounds& box = w.broad.BoundsOf(slot);
        const WorldShape& shape = b.shape;
        Obstacle& o = out.emplace_back();
        o.collider = b.collider;
        o.shape = &shape;
        o.min = box.min;
        o.max = box.max;
        o.owner = b.owner;
        o.handle = b.handle;
        if (shape.kind != WorldShape::Kind::Box) {
            o.round = shape.halfSegment.x == 0.0f && shape.halfSegment.z == 0.0f;
            o.span = std::abs(shape.halfSegment.y);
            o.radius = shape.radius;
            o.center = shape.center;
        } else {
            o.exact = shape.rotation.w == 1.0f && shape.rotation.x == 0.0f && shape.rotation.y == 0.0f &&
                      shape.rotation.z == 0.0f;
        }
    }
}

void PhysicsWorld::MoverMoved(CharacterMover& mover) {
    if (mover.bodySlot >= 0)
        Resync(mover.bodySlot, mover.transform().Version());
}

// ---- the step -------------------------------------------------------------------------------------
void PhysicsWorld::Resync(int slot, std::uint64_t version) {
    Impl& w = *impl;
    Body& b = w.At(slot);
    Hot& h = w.HotOf(slot);
    Bounds box;
    const bool reshaped = w.Reshape(slot, box);
    h.syncedVersion = version;
    w.broad.Move(slot, box);
    if (reshaped && b.inSimulation) {  // `reshaped` first: most moves are not, and the flag is a line away
        // A new size (a scaled transform) needs a new Bullet shape; the body keeps its velocity.
        KeepVelocity(slot);
        RigidBodySimulation::Settings s = SettingsOf(b);
        if (b.rigidbody != nullptr) {
            s.velocity = b.rigidbody->velocity;
            s.angularVelocity = b.rigidbody->angularVelocity;
        }
        w.simulation.Add(slot, b.shape, s, LayerBit(h.layer), collides[h.layer]);
        b.simStamp = b.shapeStamp;
    }
}

void PhysicsWorld::SyncTransforms() {
    Impl& w = *impl;
    // A layer change is rare: the objects' layers are compared only in a step after one.
    const std::uint64_t layerChanges = GameObject::LayerChanges();
    const bool layersMayDiffer = layerChanges != w.layerChangesSeen;
    w.layerChangesSeen = layerChanges;
    constexpr std::size_t kAhead = 8;  // colliders' objects are scattered: fetch a few ahead
    for (std::size_t i = 0; i < w.hot.size(); ++i) {
        if (i + kAhead < w.hot.size()) {
            if (const Transform* t = w.hot[i + kAhead].transform) {
                __builtin_prefetch(t);
                __builtin_prefetch(reinterpret_cast<const char*>(t) + sizeof(Transform));
            }
        }
        Hot& h = w.hot[i];
        if (h.transform == nullptr)
            continue;
        const int slot = static_cast<int>(i);
        if (layersMayDiffer && h.owner->Layer() != h.layer) {
            const bool level = !h.trigger && w.At(slot).motion == Motion::Static;
            if (level)
                ++staticVersions[h.layer];
            const Bounds box = w.broad.BoundsOf(slot);
            w.broad.Remove(slot);
            h.layer = ValidLayer(*h.owner);
            w.Place(slot, box);
            if (level)
                ++staticVersions[h.layer];
            if (w.At(slot).inSimulation)
                w.simulation.SetFilter(slot, LayerBit(h.layer), collides[h.layer]);
        }
        const std::uint64_t version =
            h.owner->Parent() == nullptr ? h.transform->OwnVersion() : h.transform->Version();
        if (version == h.syncedVersion)
            continue;
        // A collider that only moved (thousands of shots a step) is synced here, without a call.
        Bounds box;
        if (w.MovedOnly(slot, box)) {
            h.syncedVersion = version;
            w.broad.Move(slot, box);
        } else {
            Resync(slot, version);
        }
    }
}

void PhysicsWorld::IntegrateLooseBodies(float dt) {
    impl->CloseLooseGaps();
    for (std::size_t i = 0; i < impl->looseBodies.size(); ++i) {
        if (impl->looseBodies[i] == nullptr)
            continue;
        Rigidbody& rb = *impl->looseBodies[i];
        glm::vec3 v = rb.velocity + ((rb.UseGravity() ? gravity : glm::vec3(0.0f)) + rb.pendingForce) * dt;
        rb.pendingForce = glm::vec3(0.0f);
        if (rb.Drag() > 0)
            v *= std::exp(-rb.Drag() * dt);
        rb.velocity = v;
        Transform& t = rb.transform();
        if (v != glm::vec3(0.0f))
            t.SetPosition(t.Position() + v * dt);
        const float spin = glm::length(rb.angularVelocity);
        if (spin > 1e-6f && !rb.FreezeRotation())
            t.SetRotation(glm::angleAxis(spin * dt, rb.angularVelocity / spin) * t.Rotation());
    }
}

void PhysicsWorld::StepSimulation(float dt) {
    Impl& w = *impl;
    RigidBodySimulation& sim = w.simulation;
    w.contacts.clear();
    if (sim.DynamicCount() == 0)
        return;
    for (std::size_t i = 0; i < w.bodies.size(); ++i) {
        Body& b = w.bodies[i];
        if (b.collider == nullptr || !b.inSimulation)
            continue;
        const int slot = static_cast<int>(i);
        if (w.filtersDirty)
            sim.SetFilter(slot, LayerBit(w.HotOf(slot).layer), collides[w.HotOf(slot).layer]);
        if (b.simStamp != b.shapeStamp) {
            sim.SetPose(slot, b.shape.center, b.shape.rotation);
            b.simStamp = b.shapeStamp;
        }
    }
    w.filtersDirty = false;
    sim.Step(dt);
    // Dynamic bodies hand their new pose to their transforms.
    sim.MovedBodies(w.poses);
    for (const auto& pose : w.poses) {
        Body& b = w.At(pose.slot);
        if (b.collider == nullptr || b.motion != Motion::Dynamic)
            continue;
        Hot& h = w.HotOf(pose.slot);
        Transform& t = *h.transform;
        const glm::vec3 offset = pose.rotation * (b.collider->Center() * t.LossyScale());
        t.SetPositionAndRotation(pose.center - offset, pose.rotation);
        const Bounds box = w.ComputeShape(pose.slot);
        h.syncedVersion = t.Version();
        b.simStamp = b.shapeStamp;
        w.broad.Move(pose.slot, box);
    }
    sim.Contacts(w.contacts);
}

void PhysicsWorld::FindTriggerPairs() {
    Impl& w = *impl;
    w.currentPairs.clear();
    // In slot order: the records of a trigger (most are bullets, which meet nothing) are read as they
    // lie, a stream rather than a scattered read each.
    const std::uint32_t shortLayers[2] = {w.broad.ShortLayers(Kind::Solid),
                                          w.broad.ShortLayers(Kind::Trigger)};
    for (std::size_t k = 0; k < w.hot.size() && w.triggerCount > 0; ++k) {
        const Hot& T = w.hot[k];
        if (!T.listed)
            continue;
        const int slotT = static_cast<int>(k);
        const Bounds& tb = w.broad.BoundsOf(slotT);
        const std::uint32_t ownerT = w.broad.OwnerOf(slotT);
        Impl::TriggerLayerView& view = w.triggerViews[T.layer];
        if (view.step != stepCount) {
            view.step = stepCount;
            view.nearby.clear();
            for (Kind kind : {Kind::Solid, Kind::Trigger}) {
                const std::uint32_t mask = collides[T.layer] & w.broad.UsedLayers(kind);
                view.rest[static_cast<int>(kind)] = mask & ~shortLayers[static_cast<int>(kind)];
                w.broad.Search(kind, mask & shortLayers[static_cast<int>(kind)], {}, [&](int slotX) {
                    const Hot& X = w.HotOf(slotX);
                    view.nearby.push_back(
                        {w.broad.BoundsOf(slotX), w.broad.OwnerOf(slotX), X.seq, slotX, X.trigger});
                });
            }
            view.MakeFours();
        }
        for (std::size_t f = 0; f < view.fours.size(); ++f) {
            for (unsigned touching = Impl::TriggerLayerView::Touching(view.fours[f], tb); touching != 0;
                 touching &= touching - 1) {
                const Impl::Nearby& x =
                    view.nearby[4 * f + static_cast<std::size_t>(std::countr_zero(touching))];
                if (x.owner == ownerT || (x.trigger && x.seq < T.seq))
                    continue;
                if (w.At(slotT).shape.Overlaps(w.At(x.slot).shape))
                    w.currentPairs.push_back(w.MakePair(slotT, x.slot));
            }
        }
        if ((view.rest[0] | view.rest[1]) == 0)
            continue;
        w.broad.NextScan();
        auto meet = [&](int slotX) {
            // Bounds and owner first (the search has just read them): most candidates are turned down
            // there, without a look at their other records. Pairs are sorted below, so the order of
            // the tests changes nothing.
            if (w.broad.OwnerOf(slotX) == ownerT || !BoxesTouch(tb, w.broad.BoundsOf(slotX)))
                return;
            const Hot& X = w.HotOf(slotX);
            // Two triggers meet in the search of the one registered first.
            if (X.trigger && X.seq < T.seq)
                return;
            if (!w.At(slotT).shape.Overlaps(w.At(slotX).shape))
                return;
            w.currentPairs.push_back(w.MakePair(slotT, slotX));
        };
        // A large trigger has no cells: the empty range reads the layers' whole lists.
        const CellGrid::Range cells = w.broad.CellsOf(slotT);
        for (Kind kind : {Kind::Solid, Kind::Trigger})
            w.broad.Search(kind, view.rest[static_cast<int>(kind)], cells, meet);
    }
    std::sort(w.currentPairs.begin(), w.currentPairs.end(),
              [](const PairRef& a, const PairRef& b) { return a.key < b.key; });

    // Merge with the last step's pairs: both sorted by key, so this is one pass.
    w.triggerEvents.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    const auto& before = w.triggerPairs;
    const auto& now = w.currentPairs;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
            const PairRef& p = before[i++];
            if (w.Live(p.slotA, p.genA) != nullptr && w.Live(p.slotB, p.genB) != nullptr)
                w.triggerEvents.push_back({p, Phase::Exit});
        } else if (i == before.size() || now[j].key < before[i].key) {
            w.triggerEvents.push_back({now[j++], Phase::Enter});
        } else {
            w.triggerEvents.push_back({now[j++], Phase::Stay});
            ++i;
        }
    }
    w.triggerPairs.swap(w.currentPairs);
}

void PhysicsWorld::FindContactPairs() {
    Impl& w = *impl;
    struct Found {
        PairRef pair;
        int contact;
    };
    std::vector<Found> found;
    for (std::size_t k = 0; k < w.contacts.size(); ++k) {
        const auto& c = w.contacts[k];
        if (w.At(c.slotA).collider == nullptr || w.At(c.slotB).collider == nullptr)
            continue;
        if (w.HotOf(c.slotA).owner == w.HotOf(c.slotB).owner)
            continue;
        found.push_back({w.MakePair(c.slotA, c.slotB), static_cast<int>(k)});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.pair.key < b.pair.key; });

    w.contactEvents.clear();
    std::vector<PairRef> now;
    now.reserve(found.size());
    std::size_t i = 0;
    std::size_t j = 0;
    const auto& before = w.contactPairs;
    while (i < before.size() || j < found.size()) {
        if (j == found.size() || (i < before.size() && before[i].key < found[j].pair.key)) {
            const PairRef& p = before[i++];
            if (w.Live(p.slotA, p.genA) != nullptr && w.Live(p.slotB, p.genB) != nullptr)
                w.contactEvents.push_back({p, Phase::Exit, -1});
        } else {
            const bool stays = i < before.size() && before[i].key == found[j].pair.key;
            w.contactEvents.push_back({found[j].pair, stays ? Phase::Stay : Phase::Enter, found[j].contact});
            now.push_back(found[j].pair);
            ++j;
            if (stays)
                ++i;
        }
    }
    w.contactPairs = std::move(now);
}

void PhysicsWorld::FixedStep(float dt) {
    ++stepCount;
    impl->broad.SetStep(stepCount);
    IntegrateLooseBodies(dt);
    SyncTransforms();
    StepSimulation(dt);
    FindTriggerPairs();
    FindContactPairs();
    impl->broad.DropIdleGrids();
    DeliverTriggers();
    DeliverContacts();
}

// ---- notifications --------------------------------------------------------------------------------
void PhysicsWorld::DeliverTriggers() {
    Impl& w = *impl;
    // Handlers may add colliders (growing the table) but the event list is only rebuilt by the next step.
    for (std::size_t k = 0; k < w.triggerEvents.size(); ++k) {
        const TriggerEvent ev = w.triggerEvents[k];
        const auto deliverable = [&] { return w.Deliverable(ev.pair); };
        w.DeliverToPair(ev.pair, TypeInfo::TriggerHook, [&](Collider& self, Collider& other) {
            return DeliverToComponents(self.gameObject(), deliverable, [&](Component& receiver) {
                switch (ev.phase) {
                    case Phase::Enter:
                        receiver.OnTriggerEnter(other);
                        break;
                    case Phase::Stay:
                        receiver.OnTriggerStay(other);
                        break;
                    case Phase::Exit:
                        receiver.OnTriggerExit(other);
                        break;
                }
            });
        });
    }
}

void PhysicsWorld::DeliverContacts() {
    Impl& w = *impl;
    for (std::size_t k = 0; k < w.contactEvents.size(); ++k) {
        const ContactEvent ev = w.contactEvents[k];
        const auto deliverable = [&] { return w.Deliverable(ev.pair); };
        w.DeliverToPair(ev.pair, TypeInfo::CollisionHook, [&](Collider& self, Collider& other) {
            const int selfSlot = self.bodySlot;
            Collision collision;
            collision.collider = &other;
            collision.rigidbody = w.At(other.bodySlot).rigidbody;
            collision.gameObject = &other.gameObject();
            if (ev.contact >= 0) {
                const RigidBodySimulation::Contact& raw = w.contacts[static_cast<std::size_t>(ev.contact)];
                // Bullet's normal points from its body B toward its body A.
                const bool selfIsA = raw.slotA == selfSlot;
                const float sign = selfIsA ? 1.0f : -1.0f;
                const glm::vec3 selfVelocity = selfIsA ? raw.velocityA : raw.velocityB;
                const glm::vec3 otherVelocity = selfIsA ? raw.velocityB : raw.velocityA;
                collision.relativeVelocity = otherVelocity - selfVelocity;
                for (const auto& point : raw.points) {
                    ContactPoint cp;
                    cp.point = 0.5f * (point.onA + point.onB);
                    cp.normal = sign * point.normalOnB;
                    cp.separation = point.distance;
                    cp.thisCollider = &self;
                    cp.otherCollider = &other;
                    collision.contacts.push_back(cp);
                    collision.impulse += sign * point.normalOnB * point.impulse;
                }
            }
            return DeliverToComponents(self.gameObject(), deliverable, [&](Component& receiver) {
                switch (ev.phase) {
                    case Phase::Enter:
                        receiver.OnCollisionEnter(collision);
                        break;
                    case Phase::Stay:
                        receiver.OnCollisionStay(collision);
                        break;
                    case Phase::Exit:
                        receiver.OnCollisionExit(collision);
                        break;
                }
            });
        });
    }
}

// ---- queries --------------------------------------------------------------------------------------
bool PhysicsWorld::StaticColliderOverlapsBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             std::uint32_t layerMask) {
    // Shrunk by a hair, so that a wall drawn on a cell border does not block the cell beside it.
    constexpr float kTouch = 1e-4f;
    const glm::vec3 half = glm::max(glm::abs(halfExtents) - glm::vec3(kTouch), glm::vec3(0.0f));
    if (!std::isfinite(center.x + center.y + center.z + half.x + half.y + half.z))
        return false;
    Impl& w = *impl;
    const WorldShape box = WorldShape::Box(center, glm::quat(1, 0, 0, 0), half);
    const glm::vec3 min = center - half;
    const glm::vec3 max = center + half;
    bool found = false;
    w.broad.NextScan();
    const CellGrid::Range range = w.broad.RangeOf(min, max);
    // A layer at a time, so that the search ends with the layer of the first overlap.
    for (std::uint32_t m = layerMask & w.broad.UsedLayers(Kind::Solid); m != 0 && !found; m &= m - 1) {
        w.broad.Search(Kind::Solid, m & (~m + 1), range, [&](int slot) {
            const Body& b = w.At(slot);
            if (found || b.motion != Motion::Static)
                return;
            const Bounds& bb = w.broad.BoundsOf(slot);
            found = BoxesTouch(bb.min, bb.max, min, max) && b.shape.Overlaps(box);
        });
    }
    return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask, bool includeTriggers) {
    std::vector<Collider*> result;
    if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z + radius)) {
        Log::Warning("OverlapSphere at ({}, {}, {}) with radius {}: not a sphere; nothing found", center.x,
                     center.y, center.z, radius);
        return result;
    }
    SyncTransforms();
    Impl& w = *impl;
    const glm::vec3 min = center - glm::vec3(radius);
    const glm::vec3 max = center + glm::vec3(radius);
    std::vector<std::pair<std::uint32_t, Collider*>> found;
    auto test = [&](int slot) {
        const Bounds& box = w.broad.BoundsOf(slot);
        const Body& b = w.At(slot);
        if (!BoxesTouch(box.min, box.max, min, max) || !b.shape.OverlapsSphere(center, radius))
            return;
        found.emplace_back(w.HotOf(slot).seq, b.collider);
    };
    w.broad.NextScan();
    const CellGrid::Range range = w.broad.RangeOf(min, max);
    w.broad.Search(Kind::Solid, layerMask, range, test);
    if (includeTriggers)
        w.broad.Search(Kind::Trigger, layerMask, range, test);
    std::sort(found.begin(), found.end());
    result.reserve(found.size());
    for (const auto& f : found)
        result.push_back(f.second);
    return result;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, bool includeTriggers) {
    return Cast(origin, 0.0f, direction, hit, maxDistance, layerMask, includeTriggers);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                              bool includeTriggers) {
    if (!(radius >= 0)) {
        Log::Warning("SphereCast with radius {}: not a sphere; nothing hit", radius);
        return false;
    }
    return Cast(origin, radius, direction, hit, maxDistance, layerMask, includeTriggers);
}

bool PhysicsWorld::Cast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance, std::uint32_t layerMask, bool includeTriggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-9f) || !std::isfinite(origin.x + origin.y + origin.z + length) || !(maxDistance > 0))
        return false;
    SyncTransforms();
    Impl& w = *impl;
    if (w.liveCount == 0)
        return false;
    const glm::vec3 d = direction / length;
    const float cell = kCellSize;
    // Nothing lies beyond the space colliders have occupied, so an endless ray stops there.
    const glm::vec3 pad(radius + cell);
    const float exit = RayExit(origin, d, w.broad.Reach().min - pad, w.broad.Reach().max + pad);
    if (exit < 0)
        return false;
    const float travel = std::min(maxDistance, exit);

    float bestT = travel;
    int bestSlot = -1;
    auto test = [&](int slot) {
        const Body& b = w.At(slot);
        float t = 0;
        if (!b.shape.Cast(origin, d, radius, bestT, t))
            return;
        if (bestSlot < 0 || t < bestT || (t == bestT && w.HotOf(slot).seq < w.HotOf(bestSlot).seq)) {
            bestT = t;
            bestSlot = slot;
        }
    };
    const int kinds = includeTriggers ? 2 : 1;
    const Kind kindOf[2] = {Kind::Solid, Kind::Trigger};
    w.broad.NextScan();
    // Short layers are tried whole (an empty range); the others cell by cell along the ray below.
    std::uint32_t walked[2] = {0, 0};
    for (int kind = 0; kind < kinds; ++kind) {
        const std::uint32_t whole = layerMask & w.broad.ShortLayers(kindOf[kind]);
        walked[kind] = layerMask & ~whole;
        w.broad.Search(kindOf[kind], whole, {}, test);
    }
    // Walk the cells under the ray in order (widened by the sphere's radius); a hit at t lies in a cell
    // the walk reaches by t, so the walk stops once it is past the best hit.
    const int widen = static_cast<int>(std::ceil(radius / cell));
    int cx = 0;
    int cz = 0;
    w.broad.CellOf(origin, cx, cz);
    const int stepX = d.x > 0 ? 1 : -1;
    const int stepZ = d.z > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const float deltaX = std::abs(d.x) > 1e-9f ? cell / std::abs(d.x) : inf;
    const float deltaZ = std::abs(d.z) > 1e-9f ? cell / std::abs(d.z) : inf;
    float nextX =
        std::abs(d.x) > 1e-9f
            ? ((d.x > 0 ? static_cast<float>(cx + 1) * cell : static_cast<float>(cx) * cell) - origin.x) / d.x
            : inf;
    float nextZ =
        std::abs(d.z) > 1e-9f
            ? ((d.z > 0 ? static_cast<float>(cz + 1) * cell : static_cast<float>(cz) * cell) - origin.z) / d.z
            : inf;
    float t = 0;
    for (int guard = 0; guard < 1000000; ++guard) {
        const CellGrid::Range around{cx - widen, cz - widen, cx + widen, cz + widen};
        for (int kind = 0; kind < kinds; ++kind)
            w.broad.Search(kindOf[kind], walked[kind], around, test, true);
        if (nextX < nextZ) {
            t = nextX;
            nextX += deltaX;
            cx += stepX;
        } else {
            t = nextZ;
            nextZ += deltaZ;
            cz += stepZ;
        }
        if (t > bestT || t > travel)
            break;
    }
    if (bestSlot < 0)
        return false;
    const Body& b = w.At(bestSlot);
    const glm::vec3 at = origin + d * bestT;
    hit.collider = b.collider;
    hit.rigidbody = b.rigidbody;
    hit.distance = bestT;
    if (radius > 0) {
        hit.point = b.shape.ClosestPoint(at);
        const glm::vec3 n = at - hit.point;
        const float nl = glm::length(n);
        hit.normal = nl > 1e-6f ? n / nl : b.shape.SurfaceNormal(hit.point);
    } else {
        hit.point = at;
        hit.normal = b.shape.SurfaceNormal(at);
    }
    return true;
}

}  // namespace Platform
