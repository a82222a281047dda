/*
 * Finds a named operation on an object's components, calls it, and reads and writes such a binding
 * as JSON. Load, Resolve and Invoke share FindHandler, so a binding is checked at load by the same
 * rule that picks the receiver when the event fires. The component found is not stored but
 * searched for on each call, so one that has gone since loading makes Invoke return false with a
 * log line. Load fills a local value and moves it to the output only after the last check, so a
 * failed load leaves the output untouched.
 */
#include "platform/ui/UiCallTarget.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// The first match in component order wins, so with an empty `kind` two components offering the
// same operation are told apart only by their order on the object. Components on their way out are
// skipped, which lets a later one take the call.
Component* FindHandler(const GameObject& go, const std::string& kind, const std::string& operation) {
    for (const auto& c : go.Components()) {
        if (c->IsBeingDestroyed())
            continue;
        if (!kind.empty() && !Detail::ComponentIsA(c.get(), kind))
            continue;
        if (c->Type().FindOperation(operation) != nullptr)
            return c.get();
    }
    return nullptr;
}

}  // namespace

Component* UiCallTarget::Resolve() const {
    const GameObject* go = object.Get();
    return go != nullptr ? FindHandler(*go, component, operation) : nullptr;
}

// Repeats the two steps of Resolve instead of calling it, so that the log can tell a lost object
// from a missing operation.
bool UiCallTarget::Invoke() const {
    const GameObject* go = object.Get();
    if (go == nullptr) {
        Log::Warning("UI call '{}': its object is gone", operation);
        return false;
    }
    Component* c = FindHandler(*go, component, operation);
    if (c == nullptr) {
        Log::Warning("UI call '{}': object '{}' has no {} with that operation", operation, go->Name(),
                     component.empty() ? std::string("component") : component);
        return false;
    }
    return c->CallOperation(operation, argument);
}

bool FieldCodec<UiCallTarget, void>::Load(const nlohmann::json& j, UiCallTarget& out, LoadContext& ctx,
                                          const std::string& path) {
    if (!j.is_object()) {
        ctx.Error(path, "expected {\"object\": id, \"operation\": name}, found " + Detail::JsonKind(j));
        return false;
    }
    // An unknown key fails the load, so a misspelt optional member such as "arguments" is reported
    // instead of being dropped.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "object" && key != "template" && key != "component" && key != "operation" &&
            key != "argument") {
            ctx.Error(path + "." + key,
                      "unknown member of a UI call (object, template, component, operation, argument)");
            return false;
        }
    }
    UiCallTarget made;
    auto op = j.find("operation");
    if (op == j.end() || !op->is_string() || op->get<std::string>().empty()) {
        ctx.Error(path + ".operation", "a UI call needs the name of the operation to call");
        return false;
    }
    made.operation = op->get<std::string>();
    if (auto kind = j.find("component"); kind != j.end()) {
        if (!kind->is_string()) {
            ctx.Error(path + ".component", "expected a component kind name");
            return false;
        }
        made.component = kind->get<std::string>();
    }
    if (auto arg = j.find("argument"); arg != j.end()) {
        // The integer test comes first because is_number is true for integers too: 1 stays an int,
        // 1.5 becomes a float. Booleans are stored as int 1 or 0, so Save writes true back as 1.
        if (arg->is_number_integer())
            made.argument = arg->get<int>();
        else if (arg->is_number())
            made.argument = arg->get<float>();
        else if (arg->is_boolean())
            made.argument = arg->get<bool>() ? 1 : 0;
        else if (arg->is_string())
            made.argument = arg->get<std::string>();
        else {
            ctx.Error(path + ".argument",
                      "expected a number, true/false or a string, found " + Detail::JsonKind(*arg));
            return false;
        }
    }
    // The reference codec gets a small object holding just its own two keys, so it never sees the
    // members that belong to the call.
    nlohmann::json ref = nlohmann::json::object();
    if (auto o = j.find("object"); o != j.end())
        ref["object"] = *o;
    if (auto t = j.find("template"); t != j.end())
        ref["template"] = *t;
    if (!FieldCodec<Ref<GameObject>>::Load(ref, made.object, ctx, path))
        return false;
    // A reference can load without error and still point at nothing, so the object is checked
    // separately.
    const GameObject* go = made.object.Get();
    if (go == nullptr) {
        ctx.Error(path, "a UI call needs an object");
        return false;
    }
    // This looks at the components the object has right now, so they must be in place before the
    // binding is loaded.
    if (FindHandler(*go, made.component, made.operation) == nullptr) {
        ctx.Error(path, "object '" + go->Name() + "' has no " +
                            (made.component.empty() ? "component" : made.component) +
                            " with the operation '" + made.operation + "'");
        return false;
    }
    out = std::move(made);
    return true;
}

// Only the object reference changes when content is copied; the component and operation are names
// and hold for the copy as they are.
void FieldCodec<UiCallTarget, void>::Remap(UiCallTarget& v, const CopyContext& ctx) {
    FieldCodec<Ref<GameObject>>::Remap(v.object, ctx);
}

nlohmann::json FieldCodec<UiCallTarget, void>::Save(const UiCallTarget& v) {
    // The reference codec's output is the base to which the call's members are added. If it is not
    // a JSON object, a fresh one is used, since adding keys to a string or number would throw.
    nlohmann::json j = FieldCodec<Ref<GameObject>>::Save(v.object);
    if (!j.is_object())
        j = nlohmann::json::object();
    if (!v.component.empty())
        j["component"] = v.component;
    j["operation"] = v.operation;
    // If the argument holds none of these three types, no key is written, and Load accepts a
    // missing key as no argument.
    if (auto* i = std::get_if<int>(&v.argument))
        j["argument"] = *i;
    else if (auto* f = std::get_if<float>(&v.argument))
        j["argument"] = *f;
    else if (auto* s = std::get_if<std::string>(&v.argument))
        j["argument"] = *s;
    return j;
}

}  // namespace Platform
