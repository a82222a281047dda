#pragma once
// A state behaviour: an object attached to an animator state in the controller's data, told when
// the state is entered, on every animator update while it plays, and when it is left.
//
// Each animator gets its own instances, made from the controller when the animator binds to it, with
// the designer fields the controller's data gives (declared in a static Describe like components):
//
//   class Footsteps : public Platform::StateMachineBehaviour {
//       GA_STATE_BEHAVIOUR(Footsteps, Platform::StateMachineBehaviour)
//   public:
//       static void Describe(Platform::TypeBuilder<Footsteps>& t) { t.Field("volume", &Footsteps::volume); }
//       void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo&, int layer) override;
//       float volume = 1;
//   };
//   GA_REGISTER_STATE_BEHAVIOUR(Footsteps)   // in the .cpp; content names it "Footsteps"
//
// Timing: the animator enters the next state when a transition begins and leaves the previous one
// when the transition ends; OnStateUpdate runs at the end of every animator update for each state
// that is then playing (the update that entered it included), after that update's enters and exits.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/TypeInfo.h"

namespace Platform {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    StateMachineBehaviour() = default;
    virtual ~StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = delete;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    /// The state was entered (at the start of the transition into it).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    /// An animator update ran while the state played.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    /// The state was left (at the end of the transition out of it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    // ---- the registry of behaviour kinds ----
    struct Kind {
        const TypeInfo* type;
        std::unique_ptr<StateMachineBehaviour> (*make)();
        bool (*load)(StateMachineBehaviour& target, const nlohmann::json& fields, LoadContext& ctx,
                     const std::string& path);
        void (*copy)(const StateMachineBehaviour& from, StateMachineBehaviour& to);
    };
    /// Adds a kind (the registration macro does this at start-up).
    static void Register(const Kind& kind);
    /// A registered kind by name; nullptr when unknown.
    static const Kind* FindKind(std::string_view name);
    /// Makes a behaviour of a named kind with fields from content; nullptr after reporting to `ctx`.
    static std::unique_ptr<StateMachineBehaviour> Load(std::string_view kind, const nlohmann::json& fields,
                                                       LoadContext& ctx, const std::string& path);
    /// A fresh instance of the same kind with the same designer fields.
    static std::unique_ptr<StateMachineBehaviour> Clone(const StateMachineBehaviour& prototype);
};

namespace Detail {
struct BehaviourRegistrar {
    explicit BehaviourRegistrar(const StateMachineBehaviour::Kind& kind) {
        StateMachineBehaviour::Register(kind);
    }
};
void CopyFieldsAsIs(const TypeInfo& type, const void* from, void* to);
}  // namespace Detail

/// Declares the type plumbing inside a state behaviour class; `BaseClass` is its direct base.
#define GA_STATE_BEHAVIOUR(Class, BaseClass) GA_TYPE_BODY(Class, BaseClass)

/// Defines StaticType() of a state behaviour kind and registers it by class name.
#define GA_REGISTER_STATE_BEHAVIOUR(Class)                                                                 \
    const ::Platform::TypeInfo& Class::StaticType() {                                                      \
        static ::Platform::TypeInfo& info = ::Platform::Detail::MakeType<Class>(                           \
            #Class, ::Platform::TypeKind::Record, &Class::Super::StaticType());                            \
        return info;                                                                                       \
    }                                                                                                      \
    namespace {                                                                                            \
    const ::Platform::Detail::BehaviourRegistrar GA_CONCAT(                                                \
        gaBehaviourRegistrar_, __LINE__){::Platform::StateMachineBehaviour::Kind{                          \
        &Class::StaticType(),                                                                              \
        []() -> std::unique_ptr<::Platform::StateMachineBehaviour> { return std::make_unique<Class>(); },  \
        [](::Platform::StateMachineBehaviour& target, const nlohmann::json& fields,                        \
           ::Platform::LoadContext& ctx, const std::string& path) {                                        \
            return ::Platform::Detail::LoadRecordFields(Class::StaticType(), static_cast<Class*>(&target), \
                                                        fields, ctx, path);                                \
        },                                                                                                 \
        [](const ::Platform::StateMachineBehaviour& from, ::Platform::StateMachineBehaviour& to) {         \
            ::Platform::Detail::CopyFieldsAsIs(Class::StaticType(), static_cast<const Class*>(&from),      \
                                               static_cast<Class*>(&to));                                  \
        }}};                                                                                               \
    }

}  // namespace Platform
