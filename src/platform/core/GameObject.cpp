/*
 * Counts scene objects in and out with their engine, takes ownership of added components and finds
 * an object's scene through its root. Changes of the active flag go to the engine, as do
 * components added to an already live object.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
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
    engineRef->ObjectDeleted();
}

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

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    // Owner and hook bits are set before the engine is told, so both are in place by then.
    componentHooks |= c->Type().hooks;
    // Taken before the move, which leaves `c` null.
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
    // Released only after the cast succeeded: a failed cast still frees the object, and success
    // leaves exactly one owner.
    made.release();
    AttachComponent(std::unique_ptr<Component>(c));
    return c;
}

}  // namespace Platform
