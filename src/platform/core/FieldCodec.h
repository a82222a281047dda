/*
 * Turns field values into JSON and back, and adjusts references inside values that have been
 * copied. Template specialization picks the handling at compile time: scalars, enums, strings,
 * vectors, rotations, lists and references have their own codec, and other types fall to the
 * record form, which works through a TypeInfo. The codecs share three static calls: Load reports
 * problems to the LoadContext under the path of the bad value and returns false on failure, Remap
 * changes a value in place through a CopyContext, and Save returns JSON. Lists and records nest,
 * so one call may run through several codecs.
 */
#pragma once
// How each kind of designer-set field reads from JSON, copies and writes back.
//
// JSON forms: numbers, bools and strings as themselves; enums as their number or, when the enum has
// names (GA_ENUM_NAMES), as a name; vectors and colours as arrays ([x, y, z], [r, g, b, a]);
// rotations as Euler degrees [x, y, z]; lists as arrays; records as objects;
// references as {"object": "id"} (an object of the same file), {"template": "Name"} (a template's
// root), {"asset": "Name"} (a data asset), optionally with "component": "Kind"; null for none.
#include <nlohmann/json.hpp>

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/LoadContext.h"
#include "platform/core/Object.h"

namespace Platform {

// A declaration is enough, because the templates below only pass TypeInfo on by reference.
class TypeInfo;

// Without names an enum loads from whole numbers only. The macro below specializes this template
// for one enum, and by the language rules that must happen before the enum's codec is first
// instantiated, because Load and Save test `defined` at compile time.
template <typename E>
struct EnumNames {
    static constexpr bool defined = false;
};

/// Gives an enum names that content may use instead of numbers:
/// GA_ENUM_NAMES(TypeScene, {"Main", TypeScene::Main}, {"Game", TypeScene::Game})
#define GA_ENUM_NAMES(E, ...)                             \
    template <>                                           \
    struct Platform::EnumNames<E> {                       \
        static constexpr bool defined = true;             \
        struct Entry {                                    \
            const char* name;                             \
            E value;                                      \
        };                                                \
        static constexpr Entry entries[] = {__VA_ARGS__}; \
    };

namespace Detail {
std::string JsonKind(const nlohmann::json& j);
bool LoadRecordFields(const TypeInfo& type, void* owner, const nlohmann::json& j, LoadContext& ctx,
                      const std::string& path);
void CopyRecordFields(const TypeInfo& type, const void* src, void* dst, const CopyContext& ctx);
nlohmann::json SaveRecordFields(const TypeInfo& type, const void* owner);
const TypeInfo& ComponentRootType();
bool ComponentIsA(const Component* c, std::string_view typeName);
// `pick` carries the part that depends on the field's type, so that this function need not be a
// template.
Object* ResolveReference(const nlohmann::json& j, LoadContext& ctx, const std::string& path,
                         bool wantComponent, std::string_view componentKind,
                         const std::function<Object*(GameObject*)>& pick);
nlohmann::json SaveReference(const Object* o);
Object* AsObject(GameObject* go);
/// The first component of `go` that `accept`s and, when `kind` is given, is of that registered kind.
Object* PickComponent(GameObject* go, std::string_view kind, const std::function<bool(Component*)>& accept);
template <typename T>
TypeInfo& MakeRecordType();
}  // namespace Detail

// `Enable` serves the partial specializations below: enable_if_t gives void for a matching type,
// which equals the default argument, and drops the specialization for other types.
template <typename T, typename Enable = void>
struct FieldCodec {
    // A record (plain struct with a static Describe): loaded field by field.
    static bool Load(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path) {
        // A type with neither a codec nor a Describe stops the build here with a readable message.
        static_assert(
            requires { &T::Describe; }, "no FieldCodec for this field type; give the record a Describe()");
        if (!j.is_object()) {
            ctx.Error(path, "expected an object, found " + Detail::JsonKind(j));
            return false;
        }
        return Detail::LoadRecordFields(Detail::MakeRecordType<T>(), &out, j, ctx, path);
    }
    // The snapshot keeps source and destination apart: the fields are copied from it back into
    // `v`, this time with the context, so that references nested in the record can be mapped too.
    static void Remap(T& v, const CopyContext& ctx) {
        T copy = v;
        Detail::CopyRecordFields(Detail::MakeRecordType<T>(), &copy, &v, ctx);
    }
    static nlohmann::json Save(const T& v) {
        return Detail::SaveRecordFields(Detail::MakeRecordType<T>(), &v);
    }
};

template <>
struct FieldCodec<bool> {
    // Numbers are not converted: 1 is refused rather than read as true.
    static bool Load(const nlohmann::json& j, bool& out, LoadContext& ctx, const std::string& path) {
        if (!j.is_boolean()) {
            ctx.Error(path, "expected true or false, found " + Detail::JsonKind(j));
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    static void Remap(bool&, const CopyContext&) {}
    static nlohmann::json Save(bool v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Load(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path) {
        if (!j.is_number()) {
            ctx.Error(path, "expected a number, found " + Detail::JsonKind(j));
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            // The JSON library keeps 3 and 3.0 apart. For an int field 3 passes, while 3.0 and 2.5
            // are held as floating point and refused; a float field takes all three.
            if (!j.is_number_integer()) {
                ctx.Error(path, "expected a whole number, found " + j.dump());
                return false;
            }
        }
        out = j.get<T>();
        return true;
    }
    static void Remap(T&, const CopyContext&) {}
    static nlohmann::json Save(T v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Load(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path) {
        // Numbers are accepted for enums with names too, which lets a value that Save found no
        // name for be read back.
        if (j.is_number_integer()) {
            out = static_cast<T>(j.get<long long>());
            return true;
        }
        if constexpr (EnumNames<T>::defined) {
            if (j.is_string()) {
                const auto text = j.get<std::string>();
                // The comparison is exact, including case: with an entry "Main", the text "main"
                // ends in the error below.
                for (const auto& e : EnumNames<T>::entries) {
                    if (text == e.name) {
                        out = e.value;
                        return true;
                    }
                }
                ctx.Error(path, "unknown name \"" + text + "\"");
                return false;
            }
        }
        // For an enum without names the string branch is not compiled, so a string ends up here as
        // well.
        ctx.Error(path, "expected an enumeration value, found " + Detail::JsonKind(j));
        return false;
    }
    static void Remap(T&, const CopyContext&) {}
    static nlohmann::json Save(T v) {
        if constexpr (EnumNames<T>::defined) {
            // The first entry with the value wins, so of two names for one value the earlier is
            // written. A value without an entry falls through to its number.
            for (const auto& e : EnumNames<T>::entries)
                if (e.value == v)
                    return e.name;
        }
        return static_cast<long long>(v);
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Load(const nlohmann::json& j, std::string& out, LoadContext& ctx, const std::string& path) {
        if (!j.is_string()) {
            ctx.Error(path, "expected a string, found " + Detail::JsonKind(j));
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static void Remap(std::string&, const CopyContext&) {}
    static nlohmann::json Save(const std::string& v) { return v; }
};

// Shared by the three vector sizes below, which inherit these functions. The length must match
// exactly: for N = 3, both [1, 2] and [1, 2, 3, 4] are refused.
template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Load(const nlohmann::json& j, V& out, LoadContext& ctx, const std::string& path) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) {
            ctx.Error(path,
                      "expected an array of " + std::to_string(N) + " numbers, found " + Detail::JsonKind(j));
            return false;
        }
        for (int i = 0; i < N; ++i) {
            const auto& element = j[static_cast<std::size_t>(i)];
            // Whole numbers pass as well and become floats. The index joins the path, so a string
            // in the z place of a vec3 is reported under path[2].
            if (!element.is_number()) {
                ctx.Error(path + "[" + std::to_string(i) + "]", "expected a number");
                return false;
            }
            out[i] = element.get<float>();
        }
        return true;
    }
    static void Remap(V&, const CopyContext&) {}
    static nlohmann::json Save(const V& v) {
        auto a = nlohmann::json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {};

// Not a VecCodec, because content gives three Euler angles while a quaternion has four components.
template <>
struct FieldCodec<glm::quat> {
    static bool Load(const nlohmann::json& j, glm::quat& out, LoadContext& ctx, const std::string& path);
    static void Remap(glm::quat&, const CopyContext&) {}
    static nlohmann::json Save(const glm::quat& q);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Load(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx,
                     const std::string& path) {
        if (!j.is_array()) {
            ctx.Error(path, "expected an array, found " + Detail::JsonKind(j));
            return false;
        }
        // The list is built aside and moved into `out` only once it is complete. A bad element
        // therefore leaves the previous contents alone, and a good list replaces them instead of
        // adding to them.
        std::vector<T> items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Each element starts value-initialized, not from the old element at that index. Paths
            // nest with the codecs: in a list of vec3, a bad y in the third point is reported
            // under path[2][1].
            T item{};
            if (!FieldCodec<T>::Load(j[i], item, ctx, path + "[" + std::to_string(i) + "]"))
                return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    // A list copied by value still holds the original's references, so every item is remapped on
    // its own.
    static void Remap(std::vector<T>& v, const CopyContext& ctx) {
        for (auto& item : v)
            FieldCodec<T>::Remap(item, ctx);
    }
    static nlohmann::json Save(const std::vector<T>& v) {
        auto a = nlohmann::json::array();
        for (const auto& item : v)
            a.push_back(FieldCodec<T>::Save(item));
        return a;
    }
};

// References. A Ref<GameObject> names an object; a Ref<SomeComponent> names the first component of that
// kind on the named object (or the one of the given "component" kind); a Ref<SomeAsset> names an asset.
template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Load(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, const std::string& path) {
        // Null is a valid value that clears the reference. A failed lookup instead returns false
        // and leaves `out` as it was.
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        std::string kind;
        if (j.is_object()) {
            if (auto it = j.find("component"); it != j.end() && it->is_string())
                kind = it->get<std::string>();
        }
        // A component is wanted for any T derived from neither GameObject nor DataAsset. The
        // filter uses dynamic_cast, so a reference to a base class can be met by a component of a
        // derived class.
        Object* o = Detail::ResolveReference(
            j, ctx, path, !std::is_base_of_v<GameObject, T> && !std::is_base_of_v<DataAsset, T>, kind,
            [&](GameObject* go) -> Object* {
                if constexpr (std::is_base_of_v<GameObject, T>) {
                    return Detail::AsObject(go);
                } else {
                    return Detail::PickComponent(go, kind,
                                                 [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
                }
            });
        if (o == nullptr)
            return false;
        // The resolver deals in plain Object pointers, so the type is checked once more; an asset
        // of a kind other than T is turned away here.
        T* typed = dynamic_cast<T*>(o);
        if (typed == nullptr) {
            ctx.Error(path, "the referenced thing is not of the field's kind");
            return false;
        }
        out = Ref<T>(typed);
        return true;
    }
    // On entry `v` may still point into the original tree. Map gives the counterpart in the copy,
    // or the original when the target has none, so references leading out of the copied tree keep
    // their target. Assets are shared between copies and stay untouched.
    static void Remap(Ref<T>& v, const CopyContext& ctx) {
        if constexpr (std::is_base_of_v<GameObject, T>) {
            if (T* o = v.Get())
                v = Ref<T>(static_cast<T*>(ctx.Map(static_cast<GameObject*>(o))));
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            (void)ctx;
        } else {
            if (T* o = v.Get()) {
                // Map takes a Component pointer, so the reference goes through that type and back
                // to T. If either cast fails, `v` keeps its value.
                if (auto* c = dynamic_cast<Component*>(o)) {
                    if (auto* mapped = dynamic_cast<T*>(ctx.Map(c)))
                        v = Ref<T>(mapped);
                }
            }
        }
    }
    static nlohmann::json Save(const Ref<T>& v) { return Detail::SaveReference(v.Get()); }
};

}  // namespace Platform
