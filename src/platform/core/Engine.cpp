/*
 * Drives objects through their lives and frames in order. Step advances the clock, then runs
 * Start, fixed steps, updates, delayed calls and routines, and leaves deletion, scene swaps and
 * list compaction to the end, when no pass is walking the lists. An object joins a tree through
 * AddLiveTree, Awaken registers its components, and DestroyTree runs the closing callbacks before
 * any memory is freed. Since callbacks may create, disable or destroy objects, the code sets its
 * flags before calling out, walks growing vectors by index, and nulls list entries instead of
 * erasing them.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "platform/content/ContentFolder.h"
#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
// Per thread, so engines on different threads don't see each other. Engines on one thread form a
// chain through previousCurrent.
thread_local Engine* currentEngine = nullptr;
}

// A scene already built but not yet awake, held between the second and third frame of its load.
// `op` is the key by which AdvanceSceneLoads finds it again.
struct Engine::StagedScene {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
};

// ---------------------------------------------------------------------------------------------------
Engine::Engine(EngineSettings s) : settings(std::move(s)), rng(settings.seed) {
    if (settings.contentDir.empty())
        settings.contentDir = ContentFolder::Current();
    // Remembered so the destructor can hand the thread back to the engine that was current before.
    previousCurrent = currentEngine;
    currentEngine = this;
    // Build index -1 marks a scene that doesn't come from the build list. Both scenes exist from
    // here on, so the code below uses the pointers without null checks.
    pinnedScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    activeScene = std::make_unique<Scene>("Untitled", -1);
    content = std::make_unique<ContentLibrary>(*this, project, settings.contentDir);
    lastFrameStart = std::chrono::steady_clock::now();
}

Engine::~Engine() {
    // Callbacks run during tear-down may ask for Engine::Current(), which must be this engine even
    // if another was stepped last.
    currentEngine = this;
    // Tear down scenes with their callbacks so components can unsubscribe from each other.
    for (auto* scene : {activeScene.get(), pinnedScene.get()}) {
        // Takes the last root until none is left instead of walking a fixed range, so a root that
        // a callback adds to this scene is torn down too.
        while (!scene->roots.empty())
            DestroyImmediate(*scene->roots.back());
    }
    staged.clear();
    loads.clear();
    routines.Clear();
    content.reset();
    // Systems go after the scenes, so OnDisable and OnDestroy callbacks can still reach them.
    systems.clear();
    currentEngine = previousCurrent;
}

Engine& Engine::Current() {
    // Checked only in builds with assertions on; code that may run without an engine uses
    // CurrentOrNull.
    assert(currentEngine != nullptr && "no engine exists");
    return *currentEngine;
}
Engine* Engine::CurrentOrNull() {
    return currentEngine;
}

ContentLibrary& Engine::Content() {
    return *content;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    // The map's raw pointer stays good while the vector grows and is sorted, because only the
    // unique_ptr moves, not the system it owns.
    systemsByType[type] = system.get();
    systems.push_back(std::move(system));
    // Stable, so systems with equal Order() keep the order in which they were first asked for.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---- frames ---------------------------------------------------------------------------------------
void Engine::Step() {
    // With several engines on a thread, the one being stepped becomes current, and stays so after
    // the frame.
    currentEngine = this;
    AdvanceTime();
    RunStarts();
    RunFixedSteps();

    RunHookPass(UpdateSlot);
    delayedCalls.RunDue(clock.time);
    routines.ResumeDue(clock);
    // An index survives the vector growing when a system is made on first use inside the loop; an
    // iterator would not.
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i]->AfterUpdate();
    RunHookPass(LateSlot);
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i]->LateStep();
    // Runs after the last hook pass, so an object destroyed during Update still gets its
    // LateUpdate in the same frame.
    RunDestruction();
    AdvanceSceneLoads();
    // Only here, once no pass is running, may entries change position. It follows the scene loads
    // so that the entries an unload nulled are counted in the same frame.
    CompactUpdateList();
    if (frameEndHook)
        frameEndHook();
}

// One pass of a per-frame hook over the components whose kind overrides it, in creation order;
// components made during the pass wait for the next frame. Thousands of components live scattered on
// the heap, and the pass would wait on each one's memory in turn: a few entries ahead the component
// is fetched, a little closer its object's transform, which a hook most often reads or moves.
void Engine::RunHookPass(HookSlot slot) {
    // A reference to the vector, not to its data: a hook that creates components may reallocate
    // the entries, and list[i] still reads the right storage.
    const std::vector<Component*>& list = hookLists[slot].entries;
    const std::size_t count = list.size();
    constexpr std::size_t kComponentAhead = 8;
    constexpr std::size_t kTransformAhead = 4;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kComponentAhead < count)
            if (const Component* ahead = list[i + kComponentAhead])
                __builtin_prefetch(ahead);
        if (i + kTransformAhead < count) {
            // Reading `owner` touches the component itself, which was prefetched four entries
            // earlier: entry 8 is fetched at i = 0 and its owner is read at i = 4. The transform
            // is only addressed here, not read.
            if (const Component* ahead = list[i + kTransformAhead]) {
                const char* t = reinterpret_cast<const char*>(&ahead->owner->xform);
                __builtin_prefetch(t);
                // The transform can straddle cache lines, so its far end is fetched as well.
                __builtin_prefetch(t + sizeof(Transform));
            }
        }
        Component* c = list[i];
        // Null means destroyed since the last compaction. A component enabled during this frame's
        // Update has not had Start yet, so it is skipped until RunStarts has reached it in a later
        // frame.
        if (c == nullptr || !c->started || !c->enableCalled)
            continue;
        if (slot == FixedSlot)
            c->FixedUpdate();
        else if (slot == UpdateSlot)
            c->Update();
        else
            c->LateUpdate();
    }
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        Step();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame and once more after the last, so a condition that already holds
        // costs no frame, and maxFrames = 0 just evaluates it.
        if (done())
            return true;
        Step();
    }
    return done();
}

void Engine::AdvanceTime() {
    float real = settings.frameSeconds;
    const auto now = std::chrono::steady_clock::now();
    // -1 stands for "not set", so a recorded length of 0 is honoured as a frame in which no time
    // passes.
    if (nextFrameSeconds >= 0)
        real = nextFrameSeconds;  // a replay gives either clock the frame's recorded length
    else if (settings.realClock)
        real = std::chrono::duration<float>(now - lastFrameStart).count();
    // Used up by this frame; the next one falls back to the configured clock unless a new length
    // is set.
    nextFrameSeconds = -1;
    lastFrameStart = now;
    clock.frameCount += 1;
    clock.unscaledDeltaTime = real;
    clock.unscaledTime += real;
    // Only scaled time is capped and scaled; the unscaled values above keep the full length. At a
    // time scale of 0.5, a 1/60 s frame below the cap advances `time` by 1/120 s.
    clock.deltaTime = std::min(real, clock.maximumDeltaTime) * clock.timeScale;
    clock.time += clock.deltaTime;
}

void Engine::RunStarts() {
    if (pendingStart.empty())
        return;
    // Swapped out because Start may enable other components, which append to pendingStart. Those
    // land in the fresh list and start next frame.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart);
    for (auto& ref : batch) {
        Component* c = ref.Get();
        // A component that was disabled and enabled again before its Start is queued twice; the
        // `started` test drops the second entry.
        if (c == nullptr || c->started || c->destroyed)
            continue;
        if (!c->enableCalled)
            continue;  // will be queued again when enabled
        // Set before the call, so that a disable and enable inside Start doesn't queue it again.
        c->started = true;
        c->Start();
    }
}

void Engine::RunFixedSteps() {
    const double step = clock.fixedDeltaTime;
    if (step <= 0)
        return;
    // A frame may hold several steps after a hitch; the epsilon keeps 1/60 frames at one step each.
    int guard = 0;
    // With a step of 0.02, fixedTime 1.00 and time 1.05, this runs the steps to 1.02 and 1.04 and
    // leaves 0.01 for a later frame. At most eight steps run per frame, so slow fixed steps can't
    // pile up ever more work.
    while (clock.fixedTime + step <= clock.time + 1e-7 && guard++ < 8) {
        clock.fixedTime += step;
        clock.inFixedStep = true;
        RunHookPass(FixedSlot);
        for (std::size_t i = 0; i < systems.size(); ++i)
            systems[i]->FixedStep(static_cast<float>(step));
        clock.inFixedStep = false;
    }
    // With 0.3 s to catch up at a step of 0.02, eight steps cover 0.16 s; the other 0.14 s is
    // skipped rather than carried into the next frame.
    if (clock.fixedTime + step <= clock.time)
        clock.fixedTime = clock.time;  // drop what a long hitch left
}

// ---- objects --------------------------------------------------------------------------------------
GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *go;
    AddLiveTree(std::move(go), parent ? nullptr : activeScene.get(), parent);
    return ref;
}

// Takes ownership of the tree. With a parent, `scene` is ignored; with neither, the root joins the
// active scene. Only roots carry a scene pointer, while children leave it null.
void Engine::AddLiveTree(std::unique_ptr<GameObject> root, Scene* scene, GameObject* parent) {
    GameObject& ref = *root;
    if (parent != nullptr) {
        ref.parent = parent;
        ref.scene = nullptr;
        parent->children.push_back(std::move(root));
    } else {
        Scene* target = scene ? scene : activeScene.get();
        ref.parent = nullptr;
        ref.scene = target;
        target->roots.push_back(std::move(root));
    }
    // Under a parent that isn't live yet the tree stays asleep; Awaken reaches it when the parent
    // is woken.
    if (parent == nullptr || parent->live)
        Awaken(ref);
}

// Wakes a tree from the top down, since each object's effective active state is computed from its
// parent's. Inactive objects are walked too: their components get registered, and
// ComponentAttached holds back Awake until the object becomes active.
void Engine::Awaken(GameObject& go) {
    go.live = true;
    go.activeInHierarchy = go.activeSelf && (go.parent == nullptr || go.parent->activeInHierarchy);
    // Index loop: Awake may add components.
    for (std::size_t i = 0; i < go.components.size(); ++i)
        ComponentAttached(*go.components[i]);
    for (std::size_t i = 0; i < go.children.size(); ++i)
        Awaken(*go.children[i]);
}

void Engine::ComponentAttached(Component& c) {
    // A negative index means not registered. The position is stored in the component so that
    // DestroyComponentNow can clear its entry without a search; updateHooks must grow in step with
    // updateList.
    if (c.updateIndex < 0) {
        c.updateIndex = static_cast<int>(updateList.size());
        updateList.push_back(&c);
        updateHooks.push_back(static_cast<std::uint8_t>(c.Type().hooks));
        CountHooks(updateHooks.back(), 1);
        constexpr unsigned kSlotHooks[3] = {TypeInfo::FixedUpdateHook, TypeInfo::UpdateHook,
                                            TypeInfo::LateUpdateHook};
        for (int slot = 0; slot < 3; ++slot) {
            if ((updateHooks.back() & kSlotHooks[slot]) == 0)
                continue;
            auto& entries = hookLists[slot].entries;
            c.hookIndex[slot] = static_cast<int>(entries.size());
            entries.push_back(&c);
        }
    }
    if (!c.owner->activeInHierarchy || c.destroyRequested)
        return;
    if (!c.awoken) {
        // Set before the call, so that deactivating and reactivating the object from inside Awake
        // doesn't run Awake twice.
        c.awoken = true;
        c.Awake();
    }
    // Everything is tested again because Awake may have disabled the component, destroyed it,
    // deactivated its object, or already caused the enable call.
    if (c.enabled && !c.enableCalled && !c.destroyRequested && c.owner->activeInHierarchy)
        CallEnable(c);
}

// Pairs with CallDisable: enableCalled records that OnEnable has been issued and OnDisable is
// owed. It is set first, so a component that disables itself inside OnEnable still gets its
// OnDisable.
void Engine::CallEnable(Component& c) {
    c.enableCalled = true;
    if (!c.started)
        pendingStart.push_back(Ref<Component>(&c));
    c.OnEnable();
}

// Routines end here and don't resume on the next enable. Delayed calls stay scheduled through a
// disable; DestroyComponentNow cancels them.
void Engine::CallDisable(Component& c) {
    c.enableCalled = false;
    StopAllRoutines(c);
    c.OnDisable();
}

void Engine::SetEnabledInternal(Component& c, bool value) {
    if (c.enabled == value)
        return;
    // The flag is stored even when nothing can fire now; Awaken or ApplyActive reads it once the
    // object becomes active.
    c.enabled = value;
    if (!c.owner->live || !c.owner->activeInHierarchy || c.destroyed)
        return;
    if (value) {
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
        }
        if (!c.enableCalled && c.enabled)
            CallEnable(c);
    } else if (c.enableCalled) {
        CallDisable(c);
    }
}

void Engine::SetActiveInternal(GameObject& go, bool value) {
    if (go.activeSelf == value)
        return;
    go.activeSelf = value;
    // A tree that isn't live only remembers the wish; Awaken works out the effective state later.
    if (!go.live)
        return;
    ApplyActive(go, go.parent == nullptr || go.parent->activeInHierarchy);
}

void Engine::ApplyActive(GameObject& o, bool ancestorsActive) {
    // Fires enable/disable where the effective state flips, parents before children.
    const bool now = ancestorsActive && o.activeSelf && !o.destroyRequested;
    // Stopping here also spares the subtree, whose state depends on this object's alone. Switching
    // on a child of an inactive parent, for example, gives false both before and after, so no
    // callback fires.
    if (now == o.activeInHierarchy)
        return;
    o.activeInHierarchy = now;
    for (std::size_t i = 0; i < o.components.size(); ++i) {
        Component& c = *o.components[i];
        if (c.destroyed)
            continue;
        if (now) {
            if (!c.awoken) {
                c.awoken = true;
                c.Awake();
            }
            // Awake may have deactivated the object again, hence the second look at
            // activeInHierarchy.
            if (c.enabled && !c.enableCalled && o.activeInHierarchy)
                CallEnable(c);
        } else if (c.enableCalled) {
            CallDisable(c);
        }
    }
    for (std::size_t i = 0; i < o.children.size(); ++i)
        ApplyActive(*o.children[i], o.activeInHierarchy);
}

// Moves the owning pointer from one list to another, so the object keeps its address and
// references to it stay valid.
void Engine::Reparent(GameObject& go, GameObject* newParent) {
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == &go) {
                owned = std::move(*it);
                list.erase(it);
                return;
            }
        }
    };
    // Read before the parent link changes, because an object that becomes a root stays in the
    // scene it was in.
    Scene* oldScene = go.GetScene();
    if (go.parent != nullptr)
        take(go.parent->children);
    else if (go.scene != nullptr)
        take(go.scene->roots);
    // Found in no list, so something else owns the object, as with a template's root; it is left
    // where it is.
    if (!owned)
        return;
    if (newParent != nullptr) {
        go.parent = newParent;
        go.scene = nullptr;
        newParent->children.push_back(std::move(owned));
    } else {
        go.parent = nullptr;
        go.scene = oldScene ? oldScene : activeScene.get();
        go.scene->roots.push_back(std::move(owned));
    }
    // The new ancestors may be active where the old ones weren't, or the reverse; callbacks fire
    // only on such a change.
    if (go.live)
        ApplyActive(go, go.parent == nullptr || go.parent->activeInHierarchy);
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    auto copy = original.CopyTree();
    GameObject& ref = *copy;
    AddLiveTree(std::move(copy), parent ? nullptr : activeScene.get(), parent);
    return ref;
}

GameObject& Engine::Instantiate(const GameObject& original, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
    auto copy = original.CopyTree();
    GameObject& ref = *copy;
    if (parent != nullptr) {
        const Transform& p = parent->transform();
        // The arguments are in world space and are turned into the parent's space. If the parent
        // is turned 90 degrees about Y and the same rotation is asked for, the local rotation is
        // identity. It's set before AddLiveTree, so Awake already sees the final place.
        copy->transform().SetLocalPositionAndRotation(p.InverseTransformPoint(position),
                                                      glm::inverse(p.Rotation()) * rotation);
    } else {
        copy->transform().SetLocalPositionAndRotation(position, rotation);
    }
    AddLiveTree(std::move(copy), parent ? nullptr : activeScene.get(), parent);
    return ref;
}

// Only sets flags, no callbacks. Marking the children too makes a later Destroy on one of them
// return early and keeps ApplyActive from switching them on again.
void Engine::MarkDestroy(GameObject& go) {
    go.destroyRequested = true;
    for (auto& child : go.children)
        MarkDestroy(*child);
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroyRequested)
        return;
    if (delaySeconds <= 0)
        MarkDestroy(object);
    // A delayed request leaves the object unmarked, so it can still be destroyed sooner. With
    // Destroy(o, 2) at time 10 and Destroy(o) at 11, the object goes at 11 and the entry due at 12
    // finds an empty reference.
    pendingDestroy.push_back({Ref<GameObject>(&object), {}, clock.time + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested)
        return;
    component.destroyRequested = true;
    pendingDestroy.push_back({{}, Ref<Component>(&component), clock.time});
}

// Runs the closing callbacks and unregisters the component but doesn't free it; its object's
// component list still owns it. Repeated calls do nothing, so an object queued twice is harmless.
void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed)
        return;
    if (c.enableCalled)
        CallDisable(c);
    StopAllRoutines(c);
    CancelInvoke(c, {});
    c.destroyed = true;
    // OnDestroy answers Awake: a component on an object that was never active gets neither.
    if (c.awoken)
        c.OnDestroy();
    if (c.updateIndex >= 0) {
        // Nulled, not erased: a hook pass may be walking these lists, and other components have
        // stored their positions in them.
        updateList[static_cast<std::size_t>(c.updateIndex)] = nullptr;
        CountHooks(updateHooks[static_cast<std::size_t>(c.updateIndex)], -1);
        updateHooks[static_cast<std::size_t>(c.updateIndex)] = 0;
        ++removedInUpdateList;
        c.updateIndex = -1;
        for (int slot = 0; slot < 3; ++slot) {
            if (c.hookIndex[slot] < 0)
                continue;
            hookLists[slot].entries[static_cast<std::size_t>(c.hookIndex[slot])] = nullptr;
            ++hookLists[slot].removed;
            c.hookIndex[slot] = -1;
        }
    }
}

void Engine::DestroyTree(GameObject& go) {
    go.destroyRequested = true;
    // Tells RunDestruction that the callbacks have run and the object may be deleted;
    // destroyRequested alone only means that it's due to go.
    go.tornDown = true;
    for (std::size_t i = 0; i < go.components.size(); ++i)
        DestroyComponentNow(*go.components[i]);
    for (std::size_t i = 0; i < go.children.size(); ++i)
        DestroyTree(*go.children[i]);
    go.activeInHierarchy = false;
}

void Engine::DetachAndDelete(GameObject& go) {
    if (go.parent == nullptr && go.scene == nullptr)
        return;  // a template or a tree not yet handed over: its owner deletes it
    auto& list = go.parent ? go.parent->children : go.scene->roots;
    // From the back: tearing a scene down deletes its last root each time, which is then found at once.
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (it->get() == &go) {
            // Moved out before the erase, so the list is already consistent when the object's
            // destructor runs.
            auto owned = std::move(*it);
            list.erase(it);
            return;  // owned deletes the tree here
        }
    }
}

// The reference is dead when this returns, unless the tree belongs to no parent or scene, in which
// case its owner still holds it.
void Engine::DestroyImmediate(GameObject& object) {
    DestroyTree(object);
    DetachAndDelete(object);
}

namespace {

// The objects going this round, as a bit set of their addresses: removing them from a list of thousands
// of objects then reads the list, not every object's memory to find its flag. A bit can be shared by
// an object that stays, which is then asked; none that goes is missed.
class DoomedFilter {
public:
    explicit DoomedFilter(const std::vector<GameObject*>& objects) {
        std::size_t words = 1;
        // At least 16 bits per object keeps shared bits rare, and doubling keeps the size a power
        // of two, which `mask` relies on. Ten objects need 160 bits, so the words go 1, 2, 4,
        // giving 256 bits and a mask of 255.
        while (words * 64 < objects.size() * 16)
            words *= 2;
        bits.assign(words, 0);
        mask = words * 64 - 1;
        for (const GameObject* go : objects)
            Set(go);
    }
    bool MayHold(const GameObject* go) const {
        const std::size_t h = Hash(go);
        // The upper part of the hash picks the word and the low six bits the bit in it: h = 130 is
        // bit 2 of word 2.
        return (bits[h >> 6] >> (h & 63)) & 1u;
    }

private:
    std::size_t Hash(const GameObject* go) const {
        const auto p = reinterpret_cast<std::uintptr_t>(go);
        return static_cast<std::size_t>((static_cast<std::uint64_t>(p >> 4) * 0x9E3779B97F4A7C15ull) >> 20) &
               mask;
    }
    void Set(const GameObject* go) {
        const std::size_t h = Hash(go);
        bits[h >> 6] |= std::uint64_t{1} << (h & 63);
    }
    std::vector<std::uint64_t> bits;
    std::size_t mask = 63;
};

}  // namespace

void Engine::RunDestruction() {
    // Callbacks may destroy more; loop until nothing due is left.
    for (int round = 0; round < 64 && !pendingDestroy.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy) {
            if (p.due <= clock.time)
                due.push_back(std::move(p));
            else
                later.push_back(std::move(p));
        }
        // Put back before any callback runs, so that requests made by callbacks join this list and
        // are seen in the next round.
        pendingDestroy = std::move(later);
        if (due.empty())
            break;

        std::vector<GameObject*> roots;
        for (auto& p : due) {
            if (GameObject* go = p.object.Get()) {
                // Objects with a delay are marked only now. All due objects are marked before the
                // first is torn down below.
                MarkDestroy(*go);
                roots.push_back(go);
            } else if (Component* c = p.component.Get()) {
                DestroyComponentNow(*c);
            }
        }
        for (GameObject* go : roots)
            DestroyTree(*go);
        // Remove the destroyed objects from their containers in one pass per container, so that
        // destroying many siblings in a frame stays linear.
        std::vector<std::vector<std::unique_ptr<GameObject>>*> containers;
        for (GameObject* go : roots) {
            // Skip objects whose ancestor is also going: deleting the ancestor deletes them.
            bool ancestorGoing = false;
            for (GameObject* p = go->parent; p != nullptr; p = p->parent)
                if (p->tornDown)
                    ancestorGoing = true;
            if (ancestorGoing || (go->parent == nullptr && go->scene == nullptr))
                continue;  // deleted with the ancestor, or by its owner (templates)
            // A list is gathered only when no ancestor of its object is going, so deleting from
            // one container can't free another that is still to be visited.
            auto* list = go->parent ? &go->parent->children : &go->scene->roots;
            if (std::find(containers.begin(), containers.end(), list) == containers.end())
                containers.push_back(list);
        }
        DoomedFilter doomed(roots);
        for (auto* list : containers) {
            std::erase_if(*list, [&](const std::unique_ptr<GameObject>& o) {
                // The filter comes first because it needs only the address; `tornDown` reads the
                // object's memory and settles the cases where a bit is shared.
                return doomed.MayHold(o.get()) && o->tornDown;
            });
        }
        // Components destroyed alone leave their object.
        for (auto& p : due) {
            // Empty when the component's object was deleted just above, since the component went
            // with it.
            if (Component* c = p.component.Get()) {
                auto& comps = c->owner->components;
                std::erase_if(comps, [c](const std::unique_ptr<Component>& x) { return x.get() == c; });
            }
        }
    }
}

void Engine::CountHooks(unsigned hooks, int change) {
    auto count = [change](std::size_t& n) { n = change > 0 ? n + 1 : n - 1; };
    if ((hooks & TypeInfo::FixedUpdateHook) != 0)
        count(fixedUpdaters);
    if ((hooks & TypeInfo::LateUpdateHook) != 0)
        count(lateUpdaters);
}

void Engine::CompactHookList(HookSlot slot) {
    HookList& list = hookLists[slot];
    // With 100 entries, 24 removed gives 96 < 100 and waits, while 25 removed compacts.
    if (list.removed * 4 < list.entries.size())
        return;
    std::size_t out = 0;
    for (Component* c : list.entries) {
        if (c == nullptr)
            continue;
        // The stored position must follow the entry, or destroying this component later would
        // clear another's. Writing in place works because `out` never passes the read position,
        // and it keeps creation order.
        c->hookIndex[slot] = static_cast<int>(out);
        list.entries[out++] = c;
    }
    list.entries.resize(out);
    list.removed = 0;
}

void Engine::CompactUpdateList() {
    CompactHookList(FixedSlot);
    CompactHookList(UpdateSlot);
    CompactHookList(LateSlot);
    // Removed entries cost the loops one byte each, so compacting waits until a quarter are gone:
    // a game that destroys bullets every frame would otherwise rewrite the whole list every frame.
    if (removedInUpdateList * 4 < updateList.size())
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < updateList.size(); ++i) {
        Component* c = updateList[i];
        if (c == nullptr)
            continue;
        c->updateIndex = static_cast<int>(out);
        // Hooks move together with their component, since the two vectors are matched by index.
        updateHooks[out] = updateHooks[i];
        updateList[out++] = c;
    }
    updateList.resize(out);
    updateHooks.resize(out);
    removedInUpdateList = 0;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Pins the whole tree when given a child, because only roots belong to a scene's list.
    GameObject* root = &object;
    while (root->parent != nullptr)
        root = root->parent;
    // Already pinned, or a tree in no scene such as a template: nothing to move.
    if (root->scene == pinnedScene.get() || root->scene == nullptr)
        return;
    auto& list = root->scene->roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == root) {
            auto owned = std::move(*it);
            list.erase(it);
            root->scene = pinnedScene.get();
            pinnedScene->roots.push_back(std::move(owned));
            return;
        }
    }
}

GameObject* Engine::Find(std::string_view nameOrPath) {
    const auto slash = nameOrPath.find('/');
    // For "a/b/c" the head is "a" and "b/c" is looked up below that root. Without a slash, substr
    // takes the whole name.
    const std::string_view head = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    if (slash != std::string_view::npos) {
        for (auto* scene : {pinnedScene.get(), activeScene.get()}) {
            for (auto& root : scene->roots) {
                if (root->Name() != head || !root->ActiveInHierarchy())
                    continue;
                // Several roots may share the name, so a root lacking the rest of the path doesn't
                // end the search.
                if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1))) {
                    if (t->gameObject().ActiveInHierarchy())
                        return &t->gameObject();
                }
            }
        }
        return nullptr;
    }
    WalkLiveObjects([&](GameObject& go) {
        if (go.Name() == nameOrPath) {
            found = &go;
            return false;
        }
        return true;
    });
    return found;
}

void Engine::ForEachLiveObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    WalkLiveObjects(visit, includeInactive);
}

// ---- scenes ---------------------------------------------------------------------------------------
int Engine::SceneCountInBuild() const {
    return project.SceneCount();
}

Scene& Engine::NewScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name), -1);
    Scene& ref = *scene;
    ActivateScene(std::move(scene));
    return ref;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
        Log::Error("scene {} is not in the build list ({} scenes); nothing loaded", buildIndex,
                   SceneCountInBuild());
        // The caller gets a finished, failed operation instead of a null pointer, so code that
        // waits for isDone needs no special case. It's never queued.
        op->failed = true;
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    loads.push_back(op);
    return op;
}

// The roots are attached but not woken, so a failed or waiting load has no effect on the running
// scene.
std::unique_ptr<Scene> Engine::BuildScene(int buildIndex, std::string& error) {
    auto roots = content->BuildScene(buildIndex, error);
    if (!roots)
        return nullptr;
    auto scene = std::make_unique<Scene>(project.SceneName(buildIndex), buildIndex);
    for (auto& r : *roots) {
        r->scene = scene.get();
        r->parent = nullptr;
        scene->roots.push_back(std::move(r));
    }
    return scene;
}

bool Engine::LoadScene(int buildIndex) {
    std::string error;
    auto scene = BuildScene(buildIndex, error);
    if (!scene) {
        Log::Error("{}", error);
        return false;
    }
    ActivateScene(std::move(scene));
    // Raised after activation, so listeners find the new scene's objects awake. On failure the
    // current scene has not been touched.
    OnSceneLoaded.Raise(*activeScene);
    return true;
}

void Engine::AdvanceSceneLoads() {
    // Each load takes three frames: request, build the objects, then swap scenes.
    std::vector<std::shared_ptr<AsyncOperation>> keep;
    bool activated = false;
    // Work on a copy: a scene that wakes up may ask for the next load at once.
    std::vector<std::shared_ptr<AsyncOperation>> current;
    current.swap(loads);
    for (auto& op : current) {
        if (op->stage == 0) {
            // A load requested during frame 10's Update gets here at the end of that frame, is
            // built at the end of frame 11 and swapped in at the end of frame 12.
            op->stage = 1;
            op->progress = 0.1f;
            keep.push_back(op);
        } else if (op->stage == 1) {
            std::string error;
            auto scene = BuildScene(op->buildIndex, error);
            if (!scene) {
                Log::Error("{}", error);
                op->failed = true;
                op->isDone = true;
                op->progress = 1;
                continue;
            }
            auto s = std::make_unique<StagedScene>();
            s->op = op;
            s->scene = std::move(scene);
            staged.push_back(std::move(s));
            op->stage = 2;
            op->progress = 0.9f;
            keep.push_back(op);
        } else {
            for (auto it = staged.begin(); it != staged.end(); ++it) {
                if ((*it)->op == op) {
                    auto scene = std::move((*it)->scene);
                    staged.erase(it);
                    ActivateScene(std::move(scene));
                    activated = true;
                    break;
                }
            }
            op->progress = 1;
            // Set after ActivateScene, so Awake and OnEnable in the new scene still see the
            // operation as unfinished.
            op->isDone = true;
        }
    }
    keep.insert(keep.end(), loads.begin(), loads.end());  // requests made while we worked
    loads = std::move(keep);
    // Raised once the list is settled: a listener may start the next load.
    if (activated)
        OnSceneLoaded.Raise(*activeScene);
}

// Shared by both kinds of load and by NewScene. Systems are told first, while the old objects
// still exist; pinned objects are in another scene and stay untouched.
void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    for (auto& system : systems)
        system->BeforeSceneUnload(*activeScene);
    // Unload: callbacks for everything, then delete.
    auto& old = activeScene->roots;
    // All callbacks run before anything is deleted, so old objects can still reach each other. The
    // index also covers roots that those callbacks add.
    for (std::size_t i = 0; i < old.size(); ++i)
        DestroyTree(*old[i]);
    old.clear();
    activeScene = std::move(scene);
    // Gathered before waking, because Awake may create roots in this scene. That can reallocate
    // the list, and AddLiveTree has already woken the new ones.
    std::vector<GameObject*> roots;
    for (auto& r : activeScene->roots) {
        r->scene = activeScene.get();
        r->parent = nullptr;
        roots.push_back(r.get());
    }
    for (GameObject* r : roots)
        Awaken(*r);
}

// ---- routines ---------------------------------------------------------------------------------------
RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid())
        return {};
    // A routine lives only while its owner is enabled: CallDisable stops them all.
    if (!owner.IsActiveAndEnabled() || owner.destroyed) {
        Log::Warning("routine not started: '{}' ({}) is inactive", owner.gameObject().Name(),
                     owner.Type().Name());
        // An empty handle, the same answer as for an invalid routine above, which is refused
        // without a warning.
        return {};
    }
    return routines.Start(owner, std::move(routine));
}

}  // namespace Platform
