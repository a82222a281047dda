#pragma once
// Synchronous events with a sender and at most one argument.
//
//   Event<HealthSystem, float> OnDamage{this};
//   auto id = health.OnDamage.Subscribe([](float amount) { ... });            // argument only
//   health.OnDamage.Subscribe([](HealthSystem& sender, float amount) { ... }); // sender too
//   health.OnDamage.Unsubscribe(id);
//
// Raising calls the handlers in subscription order. Changes made while the event is being raised
// behave as users of the usual engines expect: a handler added during a raise is first called by the
// next raise; a handler removed during a raise is not called any more, not even later in that raise.
// The sender may be null (an event of a static class).
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

namespace Platform {

using SubscriptionId = std::uint64_t;

template <typename Sender, typename... Args>
class Event {
    static_assert(sizeof...(Args) <= 1, "an event carries at most one argument");

public:
    using Handler = std::function<void(Sender*, Args...)>;

    explicit Event(Sender* sender = nullptr) : sender(sender) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler taking (Args...) or (Sender&, Args...). Returns the id to unsubscribe with.
    template <typename F>
    SubscriptionId Subscribe(F&& f) {
        Handler h;
        if constexpr (TakesSender<F>()) {
            h = [fn = std::forward<F>(f)](Sender* s, Args... a) mutable { fn(*s, a...); };
        } else {
            static_assert(std::is_invocable_v<F&, Args...>,
                          "handler must take (Args...) or (Sender&, Args...)");
            h = [fn = std::forward<F>(f)](Sender*, Args... a) mutable { fn(a...); };
        }
        const SubscriptionId id = ++lastId;
        handlers.push_back({id, std::move(h), true});
        return id;
    }

    /// Removes one handler; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        for (auto& e : handlers) {
            if (e.id == id && e.alive) {
                e.alive = false;
                ++deadCount;
            }
        }
        Compact();
    }

    /// Removes every handler.
    void Clear() {
        for (auto& e : handlers) {
            if (e.alive) {
                e.alive = false;
                ++deadCount;
            }
        }
        Compact();
    }

    std::size_t SubscriberCount() const { return handlers.size() - deadCount; }

    void Raise(Args... args) {
        ++raising;
        // Handlers appended during this raise sit beyond `count` and wait for the next one.
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!handlers[i].alive)
                continue;
            // A deque keeps element addresses while handlers are appended during the call.
            handlers[i].fn(sender, args...);
        }
        --raising;
        Compact();
    }

    Sender* GetSender() const { return sender; }

private:
    template <typename F>
    static constexpr bool TakesSender() {
        if constexpr (std::is_void_v<Sender>)
            return false;
        else
            return std::is_invocable_v<F&, Sender&, Args...>;
    }

    struct Entry {
        SubscriptionId id;
        Handler fn;
        bool alive;
    };

    void Compact() {
        if (raising > 0 || deadCount == 0)
            return;
        std::erase_if(handlers, [](const Entry& e) { return !e.alive; });
        deadCount = 0;
    }

    Sender* sender;
    std::deque<Entry> handlers;
    SubscriptionId lastId = 0;
    std::size_t deadCount = 0;
    int raising = 0;
};

}  // namespace Platform
