#pragma once
// Timed routines as C++20 coroutines.
//
//   Platform::Routine Blink(Door& door) {
//       co_await Platform::WaitSeconds{0.5f};   // scaled time: frozen under time scale 0
//       co_await Platform::NextFrame{};
//       co_await Platform::WaitRealSeconds{1};  // real time: runs while paused
//       co_await Platform::WaitUntil{[&] { return door.IsOpen(); }};
//       co_await OtherRoutine();                // nested: resumes when the inner routine has ended
//   }
//   RoutineHandle h = component.StartRoutine(Blink(*this));
//
// A routine starts at once and runs to its first wait inside StartRoutine. The engine resumes waiting
// routines once per frame, after the components' updates, in the order they were started. A routine
// belongs to the component that started it and is stopped (its frame destroyed) when that component
// is disabled or destroyed. Code after a co_await must re-check anything that may be gone by then.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Platform {

/// What a suspended routine waits for. Shared by a routine and the routines nested in it.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, Condition };
    Kind kind = Kind::None;
    long long frame = 0;  ///< NextFrame: resume in a frame later than this one
    double until = 0;     ///< ScaledTime / RealTime: resume once the clock reaches this
    std::function<bool()> condition;
    std::coroutine_handle<> current;  ///< innermost routine to resume
    bool finished = false;            ///< the outermost routine has returned
};

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait* wait = nullptr;           ///< set when started or nested
        std::coroutine_handle<> continuation;  ///< the routine that awaits this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    auto& p = h.promise();
                    if (p.continuation) {
                        p.wait->current = p.continuation;
                        return p.continuation;
                    }
                    p.wait->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        auto await_transform(Routine&& child) {
            struct ChildAwaiter {
                Routine child;
                bool await_ready() { return !child.handle || child.handle.done(); }
                std::coroutine_handle<> await_suspend(Handle parent) {
                    auto& cp = child.handle.promise();
                    cp.wait = parent.promise().wait;
                    cp.continuation = parent;
                    cp.wait->current = child.handle;
                    cp.wait->kind = RoutineWait::Kind::None;
                    return child.handle;
                }
                void await_resume() {}
            };
            return ChildAwaiter{std::move(child)};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle)
                handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle)
            handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Names one started routine; empty (0) when none. Stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

}  // namespace Platform
