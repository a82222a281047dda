#pragma once
// Finding a component by its registered kind instead of dynamic_cast. The layout pass and hit tests
// look up a few components on every widget every frame; comparing TypeInfo pointers costs a fraction
// of a dynamic_cast, which compares type names as strings across shared objects.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {

/// The first component of `go` whose registered kind is T or derives from it; nullptr when none.
/// T must be a registered kind (it has StaticType()).
template <typename T>
T* LookupComponent(const GameObject& go) {
    const TypeInfo& wanted = T::StaticType();
    for (const auto& c : go.Components()) {
        const TypeInfo& type = c->Type();
        if (&type == &wanted || type.IsA(wanted))
            return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace Platform
