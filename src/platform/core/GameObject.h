#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and a list of components.
// Objects are owned by their scene (roots) or by their parent (children); the engine deletes them.
// Template roots are in no scene: the content library owns them.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Platform {

class Component;
class Engine;
class Scene;
class TypeInfo;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    /// Layer number 0..31 (names in the project's layer table).
    int Layer() const { return layer; }
    void SetLayer(int value) {
        if (value != layer && live)
            ++layerChanges;
        layer = value;
    }
    /// Moves on whenever the layer of an object in a live scene changes, so that a system mirroring
    /// layers (physics) need not look at every object each step to find out that none did.
    static std::uint64_t LayerChanges() { return layerChanges; }

    /// Own active flag.
    bool ActiveSelf() const { return activeSelf; }
    /// Active and every ancestor active too: only such objects update.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activates or deactivates; components hear OnEnable / OnDisable (and Awake on first activation).
    void SetActive(bool value);

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }
    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }

    Engine& engine() const { return *engineRef; }
    /// The scene holding this object's root; nullptr for a template that is not in any scene.
    Scene* GetScene() const;
    /// True once Destroy was asked for it or an ancestor; it goes away at the end of the frame.
    bool IsBeingDestroyed() const { return destroyRequested; }
    /// In a live scene (not a template or a scene still loading).
    bool IsLive() const { return live; }
    /// A copy of this object and its descendants with their designer fields, not live and in no
    /// scene; references inside the tree point to the copies. Engine::AddLiveTree brings it to life.
    std::unique_ptr<GameObject> CopyTree() const;

    /// Adds a component; on a live active object it is awoken and enabled at once.
    template <typename T>
    T& AddComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    /// Adds a component of a registered kind; nullptr when the kind cannot be created.
    Component* AddComponent(const TypeInfo& type);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = AsKind<T>(c.get()); t != nullptr && !IsGone(*c))
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = AsKind<T>(c.get()); t != nullptr && !IsGone(*c))
                out.push_back(t);
        return out;
    }
    /// `c` as a T, or nullptr when it is none. A kind that declares its own type (GA_COMPONENT) is
    /// told by its TypeInfo, which costs a few pointer compares; a dynamic_cast between kinds of
    /// different libraries compares type names as strings. Interfaces go through dynamic_cast.
    template <typename T, typename C = Component>
    static T* AsKind(C* c) {
        if constexpr (requires { typename T::TypeSelf; } && std::is_same_v<typename T::TypeSelf, T>) {
            const auto& type = c->Type();
            T* t = &type == &T::StaticType() || type.IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
            assert(t == dynamic_cast<T*>(c) && "a kind's GA_COMPONENT names a base it does not derive from");
            return t;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    /// Searches this object, then its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (const auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Searches this object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    /// The TypeInfo hooks (TriggerHook, CollisionHook, ControllerHitHook...) that some component of
    /// this object overrides, or did: a component that leaves may leave its bits behind. A bit that is
    /// clear means no component here hears that callback, so a caller may skip the object.
    unsigned ComponentHooks() const { return componentHooks; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class ContentLoader;  // hangs the children of a tree it builds

    static bool IsGone(const Component& c);
    void AttachComponent(std::unique_ptr<Component> c);
    /// Hangs a child under this object while neither is live (a tree being built or copied).
    void AdoptChild(std::unique_ptr<GameObject> child);
    struct TreeCopy;
    /// The first half of CopyTree: objects and components, their fields not yet copied.
    std::unique_ptr<GameObject> CopyStructure(TreeCopy& map) const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy)
            return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (const auto& child : children)
            child->template CollectInChildren<T>(out, includeInactive);
    }

    static inline std::uint64_t layerChanges = 0;

    // What the per-frame passes read of thousands of objects comes first, together: the flags and
    // layer with the object's header, then the transform and the parent link that every world-space
    // read of it follows.
    Engine* engineRef;
    int layer = 0;
    unsigned componentHooks = 0;  // union of the components' TypeInfo::hooks, never cleared
    bool activeSelf = true;
    bool activeInHierarchy = false;  // set when it joins a live scene
    bool live = false;
    bool destroyRequested = false;
    bool tornDown = false;  // OnDisable/OnDestroy ran; deleted at the end of this destruction pass
    Transform xform{*this};
    GameObject* parent = nullptr;
    std::string name;
    std::string tag = "Untagged";
    Scene* scene = nullptr;  // meaningful for roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace Platform
