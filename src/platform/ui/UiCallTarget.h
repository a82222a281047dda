#pragma once
// A named operation of a component that a widget event calls, as bound in content:
//
//   {"object": "winPanel", "component": "WinPanel", "operation": "DoubleCoin"}
//   {"object": "arrowNext", "operation": "ChangeFirearmButton", "argument": 1}
//
// "object" names an object of the same file (or "template": a template's root); "component" is
// optional and picks the first component of that kind, otherwise the first component that has the
// operation; "argument" is an optional number or string handed to the operation. Loading checks that
// the object has such a component and operation, so a typo fails the file instead of a tap.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace Platform {

class Component;

struct UiCallTarget {
    Ref<GameObject> object;
    std::string component;  ///< registered kind name; empty: any component with the operation
    std::string operation;
    OperationArg argument;

    /// The component the call goes to; nullptr when the object is gone or has none.
    Component* Resolve() const;
    /// Calls the operation; false (and a log line) when it cannot.
    bool Invoke() const;
};

template <>
struct FieldCodec<UiCallTarget, void> {
    static bool Load(const nlohmann::json& j, UiCallTarget& out, LoadContext& ctx, const std::string& path);
    static void Remap(UiCallTarget& v, const CopyContext& ctx);
    static nlohmann::json Save(const UiCallTarget& v);
};

}  // namespace Platform
