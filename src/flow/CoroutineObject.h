#pragma once
// The restartable routine with no, one or two arguments: CoroutineObject<>, CoroutineObject<T>,
// CoroutineObject<T1, T2>. `Routine` produces the timed routine for the given arguments; the wrapper
// runs it nested and reports its end.
//
//   CoroutineObject<float> patrol{*this, [this](float pause) { return Patrol(pause); }};
//   patrol.Start(2.0f);
//
// Start differs by arity, and callers rely on it: the argument-less form stops the run in progress
// before it forgets the OnStoped subscribers (so they hear that stop), the others forget them first
// (so nobody hears it). Either way a subscriber must subscribe after Start to hear a later Stop.
#include <functional>
#include <utility>

#include "flow/CoroutineObjectBase.h"
#include "flow/ICoroutine.h"

namespace CoroutineHandler {

template <typename... Args>
class CoroutineObject final : public CoroutineObjectBase, public ICoroutine<Args...> {
public:
    using RoutineFunction = std::function<Platform::Routine(Args...)>;

    /// `routine` makes a fresh timed routine for each run; `owner` runs it.
    CoroutineObject(Platform::Component& owner, RoutineFunction routine)
        : CoroutineObjectBase(owner), Routine(std::move(routine)) {}

    /// Restarts with these arguments (copied into the run).
    void Start(Args... args) override {
        if constexpr (sizeof...(Args) == 0) {
            Stop();
            Reset();
        } else {
            Reset();
            Stop();
        }
        const std::uint64_t run = NextRun();
        Run(Process(run, std::move(args)...));
    }

    void Stop() override { CoroutineObjectBase::Stop(); }

    /// The function that produces the routine of one run.
    RoutineFunction Routine;

private:
    Platform::Routine Process(std::uint64_t run, Args... args) {
        if (Routine)
            co_await Routine(std::move(args)...);
        Finish(run);
    }
};

}  // namespace CoroutineHandler
