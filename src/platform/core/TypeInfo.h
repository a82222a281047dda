#pragma once
// Run-time type descriptions of components, data assets and the plain records nested in them.
//
// Each kind declares its designer-set fields and its named operations once, in a static Describe():
//
//   class Door : public Platform::Component {
//       GA_COMPONENT(Door, Platform::Component)
//   public:
//       static void Describe(Platform::TypeBuilder<Door>& t) {
//           t.Field("openSeconds", &Door::openSeconds);
//           t.Operation("OpenExitDoor", &Door::OpenExitDoor);
//       }
//   ...
//   };
//   // Door.cpp
//   GA_REGISTER_COMPONENT(Door)
//
// The same description serves content loading (JSON -> fields), copying objects from templates
// (fields copied, references into the copied tree remapped), the inspector (fields -> JSON) and the
// calls by operation name made by delayed calls, animation events and UI bindings.
#include <nlohmann/json.hpp>

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace Platform {

class Object;
class Component;
class GameObject;
class DataAsset;
class LoadContext;
class CopyContext;

/// The argument of a call by operation name: nothing, an int, a float or a string.
using OperationArg = std::variant<std::monostate, int, float, std::string>;

struct FieldInfo {
    std::string name;
    /// Reads the field from JSON; false after reporting the error to the context.
    std::function<bool(void* owner, const nlohmann::json& value, LoadContext& ctx, const std::string& path)>
        load;
    /// Copies the field from one instance to another, remapping references into the copied tree.
    std::function<void(const void* src, void* dst, const CopyContext& ctx)> copy;
    /// The field as JSON, for the inspector and dumps.
    std::function<nlohmann::json(const void* owner)> save;
};

struct OperationInfo {
    std::string name;
    std::function<void(void* owner, const OperationArg& arg)> call;
};

enum class TypeKind { Component, Asset, Record };

class TypeInfo {
public:
    TypeInfo(std::string name, TypeKind kind, const TypeInfo* base)
        : name(std::move(name)), kind(kind), base(base) {
        if (base != nullptr)
            lineage = base->lineage;
        lineage.push_back(this);
    }

    const std::string& Name() const { return name; }
    TypeKind Kind() const { return kind; }
    const TypeInfo* Base() const { return base; }
    /// True for the engine's own kinds (declared in namespace Platform: RectTransform, Image, Button...),
    /// false for the game's (and for kinds made without the registration macros).
    bool IsEngineKind() const { return engineKind; }
    /// Fields of this kind and its bases, base first (in declaration order).
    const std::vector<const FieldInfo*>& AllFields() const;
    /// Looks up a field by name (case-insensitive), bases included; nullptr when there is none.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Looks up an operation by exact name, bases included; nullptr when there is none.
    const OperationInfo* FindOperation(std::string_view operationName) const;
    /// True when this is `other` or derives from it.
    bool IsA(const TypeInfo& other) const {
        // Component lookups ask this of every component they pass: one compare at the other's depth.
        const std::size_t depth = other.lineage.size() - 1;
        return depth < lineage.size() && lineage[depth] == &other;
    }

    /// Makes a default instance (components and assets only).
    std::function<std::unique_ptr<Object>()> create;
    /// Per-frame hooks a component kind overrides (UpdateHook | FixedUpdateHook | LateUpdateHook); the
    /// engine calls only those. Kinds declared without GA_COMPONENT keep every bit.
    static constexpr unsigned UpdateHook = 1, FixedUpdateHook = 2, LateUpdateHook = 4;
    /// Physics notifications a component kind overrides: trigger enter/stay/exit, collision
    /// enter/stay/exit, controller hits. The physics layer skips objects where nothing listens.
    static constexpr unsigned TriggerHook = 8, CollisionHook = 16, ControllerHitHook = 32;
    /// Every hook bit.
    static constexpr unsigned AllHooks = 63;
    unsigned hooks = AllHooks;
    /// Set by the registration macros (see Detail::DeclaredInPlatform).
    bool engineKind = false;
    /// Makes a default record in place (records only).
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

private:
    std::string name;
    TypeKind kind;
    const TypeInfo* base;
    std::vector<const TypeInfo*> lineage;  // the root kind first, this one last
    mutable std::vector<const FieldInfo*> allFields;
    mutable bool allFieldsBuilt = false;
};

/// All registered component and asset kinds by name.
class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(const TypeInfo& type);
    /// Exact name; nullptr when unknown.
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::vector<const TypeInfo*> types;
};

template <typename T, typename Enable>
struct FieldCodec;  // defined in FieldCodec.h

template <typename Owner>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type(type) {}

    /// Declares a designer-set field (loaded from content, copied with the object, shown in the inspector).
    template <typename V>
    TypeBuilder& Field(std::string name, V Owner::*member);

    /// Declares an operation callable by name: void(), void(int), void(float) or void(const std::string&).
    template <typename R, typename... A>
    TypeBuilder& Operation(std::string name, R (Owner::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        type.operations.push_back({std::move(name), [fn](void* owner, const OperationArg& arg) {
                                       auto* self = static_cast<Owner*>(owner);
                                       if constexpr (sizeof...(A) == 0) {
                                           (void)arg;
                                           (self->*fn)();
                                       } else {
                                           CallWithArg<A...>(self, fn, arg);
                                       }
                                   }});
        return *this;
    }

private:
    template <typename A0, typename F>
    static void CallWithArg(Owner* self, F fn, const OperationArg& arg) {
        using Plain = std::remove_cvref_t<A0>;
        if constexpr (std::is_same_v<Plain, std::string>) {
            if (auto* s = std::get_if<std::string>(&arg))
                (self->*fn)(*s);
            else
                (self->*fn)(std::string{});
        } else if constexpr (std::is_same_v<Plain, float>) {
            if (auto* f = std::get_if<float>(&arg))
                (self->*fn)(*f);
            else if (auto* i = std::get_if<int>(&arg))
                (self->*fn)(static_cast<float>(*i));
            else
                (self->*fn)(0.0f);
        } else {
            static_assert(std::is_integral_v<Plain> || std::is_enum_v<Plain>,
                          "unsupported operation argument");
            if (auto* i = std::get_if<int>(&arg))
                (self->*fn)(static_cast<Plain>(*i));
            else if (auto* f = std::get_if<float>(&arg))
                (self->*fn)(static_cast<Plain>(static_cast<int>(*f)));
            else
                (self->*fn)(Plain{});
        }
    }

    TypeInfo& type;
};

namespace Detail {
template <typename T>
TypeInfo& MakeType(const char* name, TypeKind kind, const TypeInfo* base) {
    static TypeInfo info(name, kind, base);
    static bool described = [&] {
        if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
            TypeBuilder<T> builder(info);
            T::Describe(builder);
        }
        return true;
    }();
    (void)described;
    return info;
}
// A template, so that the `new` of an abstract kind is never instantiated.
template <typename T, bool Creatable>
std::unique_ptr<Object> Creator() {
    if constexpr (Creatable)
        return std::unique_ptr<Object>(new T());
    else
        return nullptr;
}
struct Registrar {
    explicit Registrar(const TypeInfo& t) { TypeRegistry::Get().Add(t); }
};
// `bit` when the hook is declared below Component (the kind or a base overrides it), else 0.
template <typename C, typename... Args>
constexpr unsigned Hook(void (C::*)(Args...), unsigned bit) {
    return std::is_same_v<C, Component> ? 0u : bit;
}
// The physics notification bits of a kind; an override the check cannot see counts as one.
template <typename Self>
constexpr unsigned PhysicsHooks() {
    unsigned hooks = 0;
    if constexpr (requires {
                      Hook(&Self::OnTriggerEnter, 1u);
                      Hook(&Self::OnTriggerStay, 1u);
                      Hook(&Self::OnTriggerExit, 1u);
                  })
        hooks |= Hook(&Self::OnTriggerEnter, TypeInfo::TriggerHook) |
                 Hook(&Self::OnTriggerStay, TypeInfo::TriggerHook) |
                 Hook(&Self::OnTriggerExit, TypeInfo::TriggerHook);
    else
        hooks |= TypeInfo::TriggerHook;
    if constexpr (requires {
                      Hook(&Self::OnCollisionEnter, 1u);
                      Hook(&Self::OnCollisionStay, 1u);
                      Hook(&Self::OnCollisionExit, 1u);
                  })
        hooks |= Hook(&Self::OnCollisionEnter, TypeInfo::CollisionHook) |
                 Hook(&Self::OnCollisionStay, TypeInfo::CollisionHook) |
                 Hook(&Self::OnCollisionExit, TypeInfo::CollisionHook);
    else
        hooks |= TypeInfo::CollisionHook;
    if constexpr (requires { Hook(&Self::OnControllerColliderHit, 1u); })
        hooks |= Hook(&Self::OnControllerColliderHit, TypeInfo::ControllerHitHook);
    else
        hooks |= TypeInfo::ControllerHitHook;
    return hooks;
}
// True when T is declared in namespace Platform (or one inside it): one of the engine's own kinds,
// as opposed to the game's. Read at compile time from the compiler's name of this function, which
// spells T out with its namespaces; a compiler that names it otherwise fails to build, never guesses.
template <typename T>
constexpr bool DeclaredInPlatform() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    static_assert(signature.find(marker) != std::string_view::npos,
                  "this compiler names template arguments in a way DeclaredInPlatform cannot read");
    return signature.substr(signature.find(marker) + marker.size()).starts_with("Platform::");
}
template <typename T>
void SetHooks(TypeInfo& t) {
    if constexpr (requires { T::GaHooks(); })
        t.hooks = T::GaHooks();
}
}  // namespace Detail

/// Declares the type plumbing inside a component or asset class. `Base` is its direct base class.
#define GA_TYPE_BODY(Class, BaseClass)                  \
public:                                                 \
    using Super = BaseClass;                            \
    using TypeSelf = Class;                             \
    static const ::Platform::TypeInfo& StaticType();    \
    const ::Platform::TypeInfo& Type() const override { \
        return StaticType();                            \
    }                                                   \
                                                        \
private:

// Components also tell which per-frame hooks they override; a hook the check cannot see (a private
// override in a base, an overload) counts as overridden.
#define GA_COMPONENT(Class, BaseClass)                                    \
    GA_TYPE_BODY(Class, BaseClass)                                        \
public:                                                                   \
    template <typename Self = Class>                                      \
    static unsigned GaHooks() {                                           \
        using ::Platform::Detail::Hook;                                   \
        using ::Platform::TypeInfo;                                       \
        unsigned hooks = 0;                                               \
        if constexpr (requires { Hook(&Self::Update, 1u); })              \
            hooks |= Hook(&Self::Update, TypeInfo::UpdateHook);           \
        else                                                              \
            hooks |= TypeInfo::UpdateHook;                                \
        if constexpr (requires { Hook(&Self::FixedUpdate, 1u); })         \
            hooks |= Hook(&Self::FixedUpdate, TypeInfo::FixedUpdateHook); \
        else                                                              \
            hooks |= TypeInfo::FixedUpdateHook;                           \
        if constexpr (requires { Hook(&Self::LateUpdate, 1u); })          \
            hooks |= Hook(&Self::LateUpdate, TypeInfo::LateUpdateHook);   \
        else                                                              \
            hooks |= TypeInfo::LateUpdateHook;                            \
        hooks |= ::Platform::Detail::PhysicsHooks<Self>();                \
        return hooks;                                                     \
    }                                                                     \
                                                                          \
private:

#define GA_ASSET(Class, BaseClass) GA_TYPE_BODY(Class, BaseClass)

/// A component kind that content can name: defines StaticType() and registers it by class name.
#define GA_REGISTER_COMPONENT(Class) \
    GA_REGISTER_TYPE_NAMED(Class, #Class, ::Platform::TypeKind::Component, true)
/// An abstract component kind (a base class): has a type but cannot be created from content.
#define GA_REGISTER_ABSTRACT_COMPONENT(Class) \
    GA_REGISTER_TYPE_NAMED(Class, #Class, ::Platform::TypeKind::Component, false)
#define GA_REGISTER_ASSET(Class) GA_REGISTER_TYPE_NAMED(Class, #Class, ::Platform::TypeKind::Asset, true)
#define GA_REGISTER_ABSTRACT_ASSET(Class) \
    GA_REGISTER_TYPE_NAMED(Class, #Class, ::Platform::TypeKind::Asset, false)

#define GA_REGISTER_TYPE_NAMED(Class, NameText, KindValue, Creatable)                                        \
    const ::Platform::TypeInfo& Class::StaticType() {                                                        \
        static ::Platform::TypeInfo& info = []() -> ::Platform::TypeInfo& {                                  \
            auto& t = ::Platform::Detail::MakeType<Class>(NameText, KindValue, &Class::Super::StaticType()); \
            if constexpr (Creatable)                                                                         \
                t.create = ::Platform::Detail::Creator<Class, Creatable>;                                    \
            ::Platform::Detail::SetHooks<Class>(t);                                                          \
            t.engineKind = ::Platform::Detail::DeclaredInPlatform<Class>();                                  \
            return t;                                                                                        \
        }();                                                                                                 \
        return info;                                                                                         \
    }                                                                                                        \
    namespace {                                                                                              \
    const ::Platform::Detail::Registrar GA_CONCAT(gaRegistrar_, __LINE__){Class::StaticType()};              \
    }

#define GA_CONCAT_INNER(a, b) a##b
#define GA_CONCAT(a, b) GA_CONCAT_INNER(a, b)

}  // namespace Platform

#include "platform/core/FieldCodec.h"

namespace Platform {

template <typename Owner>
template <typename V>
TypeBuilder<Owner>& TypeBuilder<Owner>::Field(std::string name, V Owner::*member) {
    FieldInfo f;
    f.name = name;
    f.load = [member](void* owner, const nlohmann::json& value, LoadContext& ctx, const std::string& path) {
        return FieldCodec<V>::Load(value, static_cast<Owner*>(owner)->*member, ctx, path);
    };
    f.copy = [member](const void* src, void* dst, const CopyContext& ctx) {
        auto& to = static_cast<Owner*>(dst)->*member;
        to = static_cast<const Owner*>(src)->*member;
        FieldCodec<V>::Remap(to, ctx);
    };
    f.save = [member](const void* owner) {
        return FieldCodec<V>::Save(static_cast<const Owner*>(owner)->*member);
    };
    type.fields.push_back(std::move(f));
    return *this;
}

}  // namespace Platform

namespace Platform::Detail {
template <typename T>
TypeInfo& MakeRecordType() {
    return MakeType<T>(typeid(T).name(), TypeKind::Record, nullptr);
}
}  // namespace Platform::Detail
