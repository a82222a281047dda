/*
 * Looks up fields and operations through a kind's chain of bases, keeps the registry of kinds by
 * name, and moves records and references between JSON and live objects. Loading is driven by the
 * JSON keys, each matched to a field that then reads its own value; copying and saving walk
 * AllFields() instead. Load errors found here go to the LoadContext with the path of the value,
 * and the caller gets false or null.
 */
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cctype>

#include "platform/core/AsciiCase.h"
#include "platform/core/Component.h"
#include "platform/core/DataAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {}  // namespace

// Built on the first call and kept. The list holds addresses of elements in `fields`, so this kind
// and its bases must have declared all their fields by then: a later one would be missing here,
// and a growing vector would move the elements pointed to.
const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
    if (!allFieldsBuilt) {
        if (base != nullptr)
            allFields = base->AllFields();
        for (const auto& f : fields)
            allFields.push_back(&f);
        allFieldsBuilt = true;
    }
    return allFields;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The list is base first, so when names clash the base's field is found.
    for (const FieldInfo* f : AllFields())
        if (EqualsIgnoringAsciiCase(f->name, fieldName))
            return f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    // Starts at this kind, so an operation declared here hides one of the same name in a base.
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const auto& op : t->operations)
            if (op.name == operationName)
                return &op;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    // Created on first use, so registrars that run during static initialisation can add kinds
    // whatever order the source files are initialised in.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const TypeInfo& type) {
    for (const TypeInfo* t : types) {
        if (t->Name() == type.Name()) {
            // Adding the same description again is silently ignored; only a different one under a
            // taken name is reported, and it is not stored.
            if (t != &type)
                Log::Error("two kinds are registered as '{}'; content will use the first", type.Name());
            return;
        }
    }
    types.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const TypeInfo* t : types)
        if (t->Name() == name)
            return t;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    return types;
}

// ---- field codec support ----

bool FieldCodec<glm::quat>::Load(const nlohmann::json& j, glm::quat& out, LoadContext& ctx,
                                 const std::string& path) {
    glm::vec3 euler;
    // Rotations are written as Euler angles. They go into a local first, so `out` keeps its value
    // when loading fails.
    if (!FieldCodec<glm::vec3>::Load(j, euler, ctx, path))
        return false;
    out = Math::Euler(euler);
    return true;
}

nlohmann::json FieldCodec<glm::quat>::Save(const glm::quat& q) {
    return FieldCodec<glm::vec3>::Save(Math::EulerAngles(q));
}

namespace Detail {

std::string JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// Fields that `j` does not name keep their current values, and an unknown key is an error, which
// catches misspelt names. The first failure ends the load with the earlier fields already written.
// `j` must be an object, since it.key() throws for arrays and plain values. Paths grow by key:
// "door" and "openSeconds" give "door.openSeconds".
bool LoadRecordFields(const TypeInfo& type, void* owner, const nlohmann::json& j, LoadContext& ctx,
                      const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        const std::string fieldPath = path + "." + it.key();
        if (f == nullptr) {
            ctx.Error(fieldPath, "no field '" + it.key() + "' in " + type.Name());
            return false;
        }
        if (!f->load(owner, it.value(), ctx, fieldPath))
            return false;
    }
    return true;
}

void CopyRecordFields(const TypeInfo& type, const void* src, void* dst, const CopyContext& ctx) {
    for (const FieldInfo* f : type.AllFields())
        f->copy(src, dst, ctx);
}

nlohmann::json SaveRecordFields(const TypeInfo& type, const void* owner) {
    // Made an object up front so that a kind without fields saves as {} and not as null.
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo* f : type.AllFields())
        out[f->name] = f->save(owner);
    return out;
}

Object* AsObject(GameObject* go) {
    return go;
}

Object* PickComponent(GameObject* go, std::string_view kind, const std::function<bool(Component*)>& accept) {
    // The first component to pass both tests wins, so the order of Components() decides between
    // several; an empty `kind` accepts whatever `accept` does.
    for (const auto& c : go->Components()) {
        if (!accept(c.get()))
            continue;
        if (!kind.empty() && !ComponentIsA(c.get(), kind))
            continue;
        return c.get();
    }
    return nullptr;
}

bool ComponentIsA(const Component* c, std::string_view typeName) {
    // Compares names up the base chain, so a component also matches the name of a kind it derives
    // from.
    for (const TypeInfo* t = &c->Type(); t != nullptr; t = t->Base())
        if (t->Name() == typeName)
            return true;
    return false;
}

Object* ResolveReference(const nlohmann::json& j, LoadContext& ctx, const std::string& path,
                         bool wantComponent, std::string_view componentKind,
                         const std::function<Object*(GameObject*)>& pick) {
    (void)componentKind;
    if (j.is_string()) {
        // A bare string names an asset: the common case for data-asset lists.
        DataAsset* a = ctx.FindAsset(j.get<std::string>(), path);
        return a;
    }
    if (!j.is_object()) {
        ctx.Error(path,
                  "expected a reference ({\"object\"|\"template\"|\"asset\": name}), found " + JsonKind(j));
        return nullptr;
    }
    GameObject* go = nullptr;
    // Keys are tried in the order object, template, asset, and one whose value is not a string is
    // passed over: {"object": 5, "asset": "x"} resolves the asset.
    if (auto it = j.find("object"); it != j.end() && it->is_string()) {
        go = ctx.FindObjectById(it->get<std::string>());
        if (go == nullptr) {
            // FindObjectById is not given the path, so the failure is reported here.
            ctx.Error(path, "no object with id '" + it->get<std::string>() + "' in this file");
            return nullptr;
        }
    } else if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        go = ctx.FindTemplate(t->get<std::string>(), path);
        if (go == nullptr)
            return nullptr;
    } else if (auto a = j.find("asset"); a != j.end() && a->is_string()) {
        return ctx.FindAsset(a->get<std::string>(), path);
    } else {
        ctx.Error(path, "a reference needs \"object\", \"template\" or \"asset\"");
        return nullptr;
    }
    // Only objects and templates get this far; `pick` turns the object into what the field holds,
    // such as one of its components.
    Object* picked = pick(go);
    if (picked == nullptr) {
        ctx.Error(path, std::string("object '") + go->Name() + "' has no component of the field's kind" +
                            (wantComponent ? "" : ""));
    }
    return picked;
}

nlohmann::json SaveReference(const Object* o) {
    if (o == nullptr)
        return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(o))
        return {{"object", go->Name()}};
    // A component is written as its object's name plus its own kind, since it has no name of its
    // own here.
    if (auto* c = dynamic_cast<const Component*>(o))
        return {{"object", c->gameObject().Name()}, {"component", c->Type().Name()}};
    if (auto* a = dynamic_cast<const DataAsset*>(o))
        return {{"asset", a->AssetName()}};
    return nullptr;
}

}  // namespace Detail
}  // namespace Platform
