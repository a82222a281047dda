#pragma once
// The engine: owns the scenes and their objects, runs frames, keeps time, and holds the project
// settings, the content library, the routines and the delayed calls.
//
// One frame (Step):
//   1. time advances (deterministic clock: exactly `frameSeconds` of real time per frame)
//   2. Start for components created before this frame
//   3. fixed steps: FixedUpdate on every component, then each system's FixedStep (physics)
//   4. Update
//   5. delayed calls that are due, then timed routines that are due
//   6. systems' AfterUpdate (animation, tweens, UI)
//   7. LateUpdate, then systems' LateStep
//   8. deferred destruction
//   9. asynchronous scene loads advance (a finished load replaces the active scene here)
//  10. the frame-end hook, when one is set (SetFrameEndHook)
// There is one current engine per thread (the last one made); game code reaches it through
// Engine::Current() or through its components.
//
// The content library only builds object trees and hands them over unattached; putting them into a
// scene and waking them up is the engine's alone, so the library never calls back into it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DelayedCallScheduler.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Platform {

class ContentLibrary;
class DataAsset;
class SaveStore;
class PreferenceStore;

/// A subsystem that takes part in every frame (physics, animation, UI...). Lower order runs first.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void LateStep() {}
    /// A scene is about to be unloaded (its objects are still there).
    virtual void BeforeSceneUnload(Scene&) {}
};

/// The handle of an asynchronous scene load.
struct AsyncOperation {
    int buildIndex = -1;
    float progress = 0;   ///< 0..1
    bool isDone = false;  ///< true once the scene is active (or the load failed)
    bool failed = false;  ///< the scene could not be read; the current scene stays
    int stage = 0;        // engine-private: frames of work done
};

struct EngineSettings {
    std::string contentDir;  ///< empty: the process's content folder (ContentFolder::Current)
    std::uint64_t seed = 1;
    bool realClock = false;  ///< false: every frame advances exactly frameSeconds
    float frameSeconds = 1.0f / 60.0f;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine made last and still alive. Asserts when there is none.
    static Engine& Current();
    /// The engine made last and still alive; nullptr when there is none.
    static Engine* CurrentOrNull();

    /// The frame clock; game code may change its scale and step lengths.
    Time& time() { return clock; }
    const Time& time() const { return clock; }
    /// The engine's random numbers, seeded from EngineSettings::seed.
    Random& random() { return rng; }
    /// Scenes, templates and data assets of the content folder.
    ContentLibrary& Content();
    /// The settings this engine was made with (contentDir filled in).
    const EngineSettings& Settings() const { return settings; }
    /// The settings of project.json as the content library last read them.
    const ProjectSettings& Project() const { return project; }

    /// The device's save and preference stores, opened by the host (app or test) and handed over;
    /// not owned. nullptr until set.
    void SetStores(SaveStore* save, PreferenceStore* preferences) {
        saveStore = save;
        preferenceStore = preferences;
    }
    SaveStore* GetSaveStore() const { return saveStore; }
    PreferenceStore* GetPreferenceStore() const { return preferenceStore; }

    // ---- frames ----
    /// Runs one frame (see the order at the top of this file).
    void Step();
    /// Runs `count` frames.
    void RunFrames(int count);
    /// Runs frames until `done` or `maxFrames`; returns true when `done` came true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    /// Real seconds for the next frame, with either clock (a recording's frame lengths); once.
    void SetNextFrameSeconds(float seconds) { nextFrameSeconds = seconds; }
    /// Called at the very end of every frame, after destruction and scene loads, where what the frame
    /// left behind can be read (the trace recorder does). One hook; an empty function removes it.
    void SetFrameEndHook(std::function<void()> hook) { frameEndHook = std::move(hook); }

    // ---- objects ----
    /// A new empty object in the active scene (or under `parent`), live and active.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Copies an object tree (a template or a live object); references inside the tree point to the
    /// copies. The copy goes under `parent` or into the active scene, and wakes up there.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    /// Destroys an object (and its children) or one component at the end of the frame, or after
    /// `delaySeconds` of scaled time.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component);
    /// Destroys at once, with OnDisable/OnDestroy. For scene unloads and tear-down, not for game code.
    void DestroyImmediate(GameObject& object);
    /// Pins a root object so it survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    /// First active object with this name (or "a/b" path) in the live scenes; nullptr when none.
    GameObject* Find(std::string_view nameOrPath);
    /// First component of kind T on a live object (active ones only unless asked); nullptr when none.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        WalkLiveObjects(
            [&](GameObject& go) {
                if (found == nullptr)
                    found = go.GetComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    /// Every component of kind T on live objects, in the order of ForEachLiveObject.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        WalkLiveObjects(
            [&](GameObject& go) {
                for (auto* t : go.GetComponents<T>())
                    out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    /// Visits live objects depth first, pinned ones first; stop by returning false.
    void ForEachLiveObject(const std::function<bool(GameObject&)>& visit, bool includeInactive = false);
    /// The same walk with the visitor inlined: the lookups above visit thousands of objects.
    template <typename F>
    void WalkLiveObjects(F&& visit, bool includeInactive = false) {
        for (auto* scene : {pinnedScene.get(), activeScene.get()}) {
            const auto& roots = scene->Roots();
            for (std::size_t i = 0; i < roots.size(); ++i)
                if (!WalkLive(*roots[i], visit, includeInactive))
                    return;
        }
    }
    /// Objects that exist now (live, loading or templates).
    std::size_t ObjectCount() const { return objectCount; }

    // ---- scenes ----
    /// The scene new objects go into; replaced by each scene load.
    Scene& ActiveScene() { return *activeScene; }
    /// The scene of objects that survive scene loads (DontDestroyOnLoad).
    Scene& PinnedScene() { return *pinnedScene; }
    /// Number of scenes in the build list.
    int SceneCountInBuild() const;
    /// Starts loading a scene of the build list; it replaces the active scene when done.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads at once (finishes within this call). False when the scene cannot be read.
    bool LoadScene(int buildIndex);
    /// Makes an empty active scene (tests and tools).
    Scene& NewScene(std::string name);
    /// Raised when a build-list scene has become the active scene, its objects awake and enabled but
    /// not yet started; also for the first scene. Scenes made with NewScene do not raise it.
    Event<Engine, Scene&> OnSceneLoaded{this};

    // ---- systems ----
    /// The system of kind S, made on first use with S(Engine&).
    template <typename S>
    S& GetSystem() {
        auto it = systemsByType.find(std::type_index(typeid(S)));
        if (it != systemsByType.end())
            return *static_cast<S*>(it->second);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        AddSystem(std::type_index(typeid(S)), std::move(owned));
        return ref;
    }
    /// The system of kind S; nullptr when none was made yet.
    template <typename S>
    S* FindSystem() {
        auto it = systemsByType.find(std::type_index(typeid(S)));
        return it == systemsByType.end() ? nullptr : static_cast<S*>(it->second);
    }

    /// Brings a freshly built (not live) tree into `scene`, or under `parent`, and wakes it up. For
    /// trees built by hand or by ContentLibrary::BuildObject; game code uses Instantiate.
    void AddLiveTree(std::unique_ptr<GameObject> root, Scene* scene, GameObject* parent);

    // ---- routines and delayed calls (components use their own members) ----
    /// Starts a routine of `owner` (see Component::StartRoutine); empty handle when `owner` is inactive.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    /// Stops one routine of `owner`; stale or foreign handles are ignored.
    void StopRoutine(Component& owner, RoutineHandle handle) { routines.Stop(owner, handle); }
    /// Stops every routine of `owner`.
    void StopAllRoutines(Component& owner) { routines.StopAll(owner); }
    /// True from StartRoutine until the routine returns or is stopped.
    bool IsRoutineRunning(RoutineHandle handle) const { return routines.IsRunning(handle); }
    /// Routines started and not yet finished, of every component.
    std::size_t RunningRoutineCount() const { return routines.RunningCount(); }
    /// Calls `operation` of `owner` after `seconds` of scaled time, then every `repeatSeconds` if above 0.
    void Invoke(Component& owner, std::string_view operation, float seconds, float repeatSeconds) {
        delayedCalls.Schedule(owner, operation, clock.time, seconds, repeatSeconds);
    }
    /// Cancels `owner`'s delayed calls to `operation`; all of them when it is empty.
    void CancelInvoke(Component& owner, std::string_view operation) { delayedCalls.Cancel(owner, operation); }
    /// True while `owner` has a delayed call to `operation` (any, when empty) waiting.
    bool IsInvoking(const Component& owner, std::string_view operation) const {
        return delayedCalls.IsScheduled(owner, operation);
    }

private:
    // The object tree's own bookkeeping: objects and components report changes of their state here.
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    template <typename F>
    static bool WalkLive(GameObject& go, F& visit, bool includeInactive) {
        if (go.IsBeingDestroyed())
            return true;
        if (!includeInactive && !go.ActiveInHierarchy())
            return true;
        if (!visit(go))
            return false;
        const auto& children = go.Children();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!WalkLive(*children[i], visit, includeInactive))
                return false;
        return true;
    }
    void ComponentAttached(Component& c);
    void SetActiveInternal(GameObject& go, bool value);
    void SetEnabledInternal(Component& c, bool value);
    // Moves an object under a new parent (nullptr: a root of its scene).
    void Reparent(GameObject& go, GameObject* newParent);
    void ObjectCreated() { ++objectCount; }
    void ObjectDeleted() { --objectCount; }

    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void AdvanceTime();
    void RunStarts();
    void RunFixedSteps();
    void RunDestruction();
    void AdvanceSceneLoads();
    // A build-list scene from the content library with its roots attached, not yet awake; nullptr and
    // `error` when it cannot be read.
    std::unique_ptr<Scene> BuildScene(int buildIndex, std::string& error);
    void ActivateScene(std::unique_ptr<Scene> scene);
    void Awaken(GameObject& go);
    void ApplyActive(GameObject& go, bool ancestorsActive);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void DestroyTree(GameObject& go);
    void DestroyComponentNow(Component& c);
    void MarkDestroy(GameObject& go);
    void DetachAndDelete(GameObject& go);
    void CompactUpdateList();
    // Adds `change` (1 or -1) to the counts of the hooks an update list entry has.
    void CountHooks(unsigned hooks, int change);
    // The components whose kind overrides one per-frame hook, in creation order (nullptr = removed):
    // each frame pass walks only its own list.
    struct HookList {
        std::vector<Component*> entries;
        std::size_t removed = 0;
    };
    enum HookSlot { FixedSlot = 0, UpdateSlot = 1, LateSlot = 2 };
    void RunHookPass(HookSlot slot);
    void CompactHookList(HookSlot slot);

    EngineSettings settings;
    Time clock;
    Random rng;
    ProjectSettings project;  // filled by `content`, which is made after it
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<Scene> pinnedScene;
    std::unique_ptr<Scene> activeScene;
    std::vector<std::shared_ptr<AsyncOperation>> loads;
    struct StagedScene;
    std::vector<std::unique_ptr<StagedScene>> staged;

    std::vector<Component*> updateList;  // every live component, creation order; nullptr = removed
    // Beside each entry, the per-frame hooks its kind overrides (0 once removed): the frame loops skip
    // the many components that only hold data (colliders, movers) without touching them.
    std::vector<std::uint8_t> updateHooks;
    std::size_t removedInUpdateList = 0;
    // Entries of the update list whose kind overrides FixedUpdate / LateUpdate: while none does, the
    // frame skips that pass over the list.
    std::size_t fixedUpdaters = 0;
    std::size_t lateUpdaters = 0;
    HookList hookLists[3];
    std::vector<Ref<Component>> pendingStart;
    std::vector<PendingDestroy> pendingDestroy;

    RoutineScheduler routines;
    DelayedCallScheduler delayedCalls;

    std::vector<std::unique_ptr<EngineSystem>> systems;  // sorted by Order()
    std::unordered_map<std::type_index, EngineSystem*> systemsByType;

    std::function<void()> frameEndHook;
    std::chrono::steady_clock::time_point lastFrameStart;
    float nextFrameSeconds = -1;
    std::size_t objectCount = 0;
    Engine* previousCurrent = nullptr;
    SaveStore* saveStore = nullptr;
    PreferenceStore* preferenceStore = nullptr;
};

}  // namespace Platform
