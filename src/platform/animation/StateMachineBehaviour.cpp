/*
 * Keeps one table of state behaviour kinds and builds objects through it. Registration fills the
 * table; loading and cloning then look a kind up by type name, make a default object with its
 * factory, and fill that from JSON or from a prototype's fields. Both hand the caller sole
 * ownership of the result, or null.
 */
#include "platform/animation/StateMachineBehaviour.h"

#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/LoadContext.h"

namespace Platform {

namespace {

// A function-local static is constructed on first use, so registrars running during static
// initialisation in other source files can add to it whatever their order.
std::vector<StateMachineBehaviour::Kind>& Kinds() {
    static std::vector<StateMachineBehaviour::Kind> kinds;
    return kinds;
}

// Behaviours live in assets, outside any object tree: their references stay as they are.
class SameObjects final : public CopyContext {
public:
    GameObject* Map(GameObject* original) const override { return original; }
    Component* Map(Component* original) const override { return original; }
};

}  // namespace

const TypeInfo& StateMachineBehaviour::StaticType() {
    static TypeInfo info("StateMachineBehaviour", TypeKind::Record, nullptr);
    return info;
}

// A repeated name overwrites the earlier entry in place, so each name occurs at most once.
void StateMachineBehaviour::Register(const Kind& kind) {
    for (auto& k : Kinds()) {
        if (k.type->Name() == kind.type->Name()) {
            k = kind;
            return;
        }
    }
    Kinds().push_back(kind);
}

// The pointer aims into the vector: a later Register that adds a kind may reallocate it and leave
// the pointer dangling.
const StateMachineBehaviour::Kind* StateMachineBehaviour::FindKind(std::string_view name) {
    for (const auto& k : Kinds())
        if (k.type->Name() == name)
            return &k;
    return nullptr;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Load(std::string_view kind,
                                                                   const nlohmann::json& fields,
                                                                   LoadContext& ctx,
                                                                   const std::string& path) {
    const Kind* k = FindKind(kind);
    if (k == nullptr) {
        ctx.Error(path + ".type", "unknown state behaviour kind '" + std::string(kind) + "'");
        return nullptr;
    }
    auto made = k->make();
    // Null fields are accepted and leave the object with its defaults.
    if (!fields.is_null()) {
        if (!fields.is_object()) {
            ctx.Error(path + ".fields", "expected an object, found " + Detail::JsonKind(fields));
            return nullptr;
        }
        if (!k->load(*made, fields, ctx, path + ".fields"))
            return nullptr;
    }
    return made;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Clone(const StateMachineBehaviour& prototype) {
    const Kind* k = FindKind(prototype.Type().Name());
    if (k == nullptr)
        return nullptr;  // a kind made in code without registration: nothing to copy from
    auto made = k->make();
    k->copy(prototype, *made);
    return made;
}

namespace Detail {
// The untyped pointers must address objects of the class `type` describes; the registration macro
// casts to that class first.
void CopyFieldsAsIs(const TypeInfo& type, const void* from, void* to) {
    static const SameObjects same;
    CopyRecordFields(type, from, to, same);
}
}  // namespace Detail

}  // namespace Platform
