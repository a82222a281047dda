/*
 * Puts together, owns and copies trees of objects with their components. Each object owns its
 * children and components through unique_ptr, while the links to parent, scene and engine are raw
 * pointers. Trees are assembled while not live; a component attached to a live object is announced
 * to the engine. Copying takes two passes over a shared map from originals to copies, first the
 * structure and then the fields.
 */
#include "platform/core/GameObject.h"

#include <cassert>
#include <unordered_map>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeInfo.h"
#include "platform/log/Log.h"

namespace Platform {

GameObject::GameObject(Engine& engine, std::string name) : engineRef(&engine), name(std::move(name)) {
    engine.ObjectCreated();
}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its children.
    children.clear();
    components.clear();
    // Matches ObjectCreated in the constructor, after the children have reported theirs. The
    // engine must therefore outlive its objects.
    engineRef->ObjectDeleted();
}

// Only the root's scene pointer counts, so the walk goes up to the object without a parent. The
// result is null when that root is in no scene.
Scene* GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    return root->scene;
}

void GameObject::SetActive(bool value) {
    engineRef->SetActiveInternal(*this, value);
}

bool GameObject::IsGone(const Component& c) {
    return c.destroyed;
}

// Takes ownership of `c`, which must not be null. Owner and hooks are set before the engine hears
// of the component, and `ref` is taken first because the move empties `c`.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    componentHooks |= c->Type().hooks;
    Component& ref = *c;
    components.push_back(std::move(c));
    if (live)
        engineRef->ComponentAttached(ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (type.Kind() != TypeKind::Component || !type.create) {
        Log::Error("cannot add component '{}' to '{}': it is not a creatable component kind", type.Name(),
                   name);
        return nullptr;
    }
    auto made = type.create();
    auto* c = dynamic_cast<Component*>(made.get());
    if (c == nullptr)
        return nullptr;
    // Ownership is released only after the cast succeeded; on failure `made` still destroys the
    // object.
    made.release();
    AttachComponent(std::unique_ptr<Component>(c));
    return c;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    assert(!live && !child->live && "only trees that are not live yet are put together by hand");
    child->parent = this;
    child->scene = nullptr;
    children.push_back(std::move(child));
}

// Copies the structure first and the fields second: a field may refer to any object or component of
// the tree, and each must then already have its copy.
struct GameObject::TreeCopy final : public CopyContext {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    // Keeps the pairs in creation order, so that fields are copied in a fixed order, which
    // iterating the unordered map would not give.
    std::vector<std::pair<const Component*, Component*>> pairs;

    // An object without a copy, null included, maps to itself. When A is copied with its child B,
    // a field naming B gets B's copy, while one naming an outside C keeps C.
    GameObject* Map(GameObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* Map(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
};

std::unique_ptr<GameObject> GameObject::CopyTree() const {
    TreeCopy map;
    auto copy = CopyStructure(map);
    for (const auto& [src, dst] : map.pairs) {
        for (const FieldInfo* f : src->Type().AllFields())
            f->copy(src, dst, map);
    }
    return copy;
}

std::unique_ptr<GameObject> GameObject::CopyStructure(TreeCopy& map) const {
    auto copy = std::make_unique<GameObject>(*engineRef, name);
    copy->tag = tag;
    copy->layer = layer;
    copy->activeSelf = activeSelf;  // not live yet: only the flag
    copy->xform.SetLocalPositionAndRotation(xform.LocalPosition(), xform.LocalRotation());
    copy->xform.SetLocalScale(xform.LocalScale());
    map.objects[this] = copy.get();
    for (const auto& c : components) {
        // A component on its way out gets no copy and no map entry.
        if (c->IsBeingDestroyed())
            continue;
        const TypeInfo& type = c->Type();
        if (!type.create) {
            Log::Error("cannot copy component {} of '{}': its kind is not registered as creatable",
                       type.Name(), name);
            continue;
        }
        Component* made = copy->AddComponent(type);
        if (made == nullptr)
            continue;
        made->SetEnabled(c->Enabled());
        map.components[c.get()] = made;
        map.pairs.emplace_back(c.get(), made);
    }
    // Recursion keeps the order of the children and fills the same map, so it covers the whole
    // tree before CopyTree copies the first field.
    for (const auto& child : children)
        copy->AdoptChild(child->CopyStructure(map));
    return copy;
}

}  // namespace Platform
