#pragma once
// The engine: owns the scenes and their objects, runs frames, keeps time, routines and delayed calls.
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
// There is one current engine per thread (the last one made); game code reaches it through
// Engine::Current() or through its components.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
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
    std::string contentDir;  ///< empty: the build's content/ folder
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
    static Engine* CurrentOrNull();

    Time& time() { return clock; }
    const Time& time() const { return clock; }
    Random& random() { return rng; }
    ContentLibrary& Content();
    const EngineSettings& Settings() const { return settings; }

    /// The device's save and preference stores, opened by the host (app or test) and handed over;
    /// not owned. nullptr until set.
    void SetStores(SaveStore* save, PreferenceStore* preferences) {
        saveStore = save;
        preferenceStore = preferences;
    }
    SaveStore* GetSaveStore() const { return saveStore; }
    PreferenceStore* GetPreferenceStore() const { return preferenceStore; }

    // ---- frames ----
    void Step();
    void RunFrames(int count);
    /// Runs frames until `done` or `maxFrames`; returns true when `done` came true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    /// Real seconds for the next frame when the clock is real (the window passes measured time).
    void SetNextFrameSeconds(float seconds) { nextFrameSeconds = seconds; }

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
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachLiveObject(
            [&](GameObject& go) {
                if (found == nullptr)
                    found = go.GetComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachLiveObject(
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
    /// Objects that exist now (live, loading or templates).
    std::size_t ObjectCount() const { return objectCount; }

    // ---- scenes ----
    Scene& ActiveScene() { return *activeScene; }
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
    template <typename S>
    S* FindSystem() {
        auto it = systemsByType.find(std::type_index(typeid(S)));
        return it == systemsByType.end() ? nullptr : static_cast<S*>(it->second);
    }

    // ---- routines and delayed calls (components use their own members) ----
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineHandle handle);
    void StopAllRoutines(Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    std::size_t RunningRoutineCount() const;
    void Invoke(Component& owner, std::string_view operation, float seconds, float repeatSeconds);
    void CancelInvoke(Component& owner, std::string_view operation);  // empty name: all of them
    bool IsInvoking(const Component& owner, std::string_view operation) const;

    // ---- used by GameObject / Component / the content loader ----
    void ComponentAttached(Component& c);
    void SetActiveInternal(GameObject& go, bool value);
    void SetEnabledInternal(Component& c, bool value);
    /// Brings a freshly built (not live) tree into `scene`, or under `parent`, and wakes it up.
    void AddLiveTree(std::unique_ptr<GameObject> root, Scene* scene, GameObject* parent);
    /// Copies an object tree without waking it (the content loader builds scenes from templates so).
    std::unique_ptr<GameObject> CopyObjectTree(const GameObject& original);
    /// Hangs a not-yet-live child under a not-yet-live parent.
    void AdoptChild(GameObject& parent, std::unique_ptr<GameObject> child);
    /// Moves an object under a new parent (nullptr: a root of its scene).
    void Reparent(GameObject& go, GameObject* newParent);
    void ObjectCreated() { ++objectCount; }
    void ObjectDeleted() { --objectCount; }
    void SetSceneRoots(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots);
    void AddTemplateRoot(std::unique_ptr<GameObject> root);
    void RemoveTemplateRoot(GameObject& root);
    /// Holder of template roots: not live, never updated.
    Scene& TemplateScene() { return *templateScene; }

private:
    struct RoutineRecord;
    struct InvokeRecord;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void AdvanceTime();
    void RunStarts();
    void RunFixedSteps();
    void RunDelayedCalls();
    void RunRoutines();
    void RunDestruction();
    void AdvanceSceneLoads();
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
    void PrefetchUpdate(std::size_t i, std::size_t count, unsigned hook) const;
    void FinishRoutine(RoutineRecord& r);

    EngineSettings settings;
    Time clock;
    Random rng;
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<Scene> pinnedScene;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> templateScene;
    std::vector<std::shared_ptr<AsyncOperation>> loads;
    struct StagedScene;
    std::vector<std::unique_ptr<StagedScene>> staged;

    std::vector<Component*> updateList;  // every live component, creation order; nullptr = removed
    // Beside each entry, the per-frame hooks its kind overrides (0 once removed): the frame loops skip
    // the many components that only hold data (colliders, movers) without touching them.
    std::vector<std::uint8_t> updateHooks;
    std::size_t removedInUpdateList = 0;
    std::vector<Ref<Component>> pendingStart;
    std::vector<PendingDestroy> pendingDestroy;

    std::vector<std::unique_ptr<RoutineRecord>> routines;
    std::uint64_t lastRoutineId = 0;
    // Lookups by handle and by owner, so stopping or querying a routine (done for every component that is
    // disabled or destroyed) costs the same with ten routines alive or ten thousand.
    std::unordered_map<std::uint64_t, RoutineRecord*> routineById;
    std::unordered_map<const Component*, std::vector<RoutineRecord*>> routinesByOwner;
    std::vector<std::unique_ptr<InvokeRecord>> invokes;
    std::uint64_t lastInvokeSeq = 0;
    // Records per owner, dead ones included until they are swept; lets CancelInvoke skip the scan for
    // the many components that never schedule a call.
    std::unordered_map<const Component*, int> invokesByOwner;

    std::vector<std::unique_ptr<EngineSystem>> systems;  // sorted by Order()
    std::unordered_map<std::type_index, EngineSystem*> systemsByType;

    std::chrono::steady_clock::time_point lastFrameStart;
    float nextFrameSeconds = -1;
    std::size_t objectCount = 0;
    Engine* previousCurrent = nullptr;
    SaveStore* saveStore = nullptr;
    PreferenceStore* preferenceStore = nullptr;
};

}  // namespace Platform
