/*
 * Records what a routine waits for in the `RoutineWait` it shares with its nested routines, then
 * suspends it. `kind` tells which other fields count. `wait` must be set before the body reaches a
 * co_await; the initial suspension leaves room for that.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

void Routine::promise_type::unhandled_exception() {
    Log::Error("a timed routine threw an exception; routines must not throw");
    std::terminate();
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait->kind = RoutineWait::Kind::NextFrame;
    wait->frame = Engine::Current().time().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    const Time& t = Engine::Current().time();
    wait->kind = RoutineWait::Kind::ScaledTime;
    wait->frame = t.frameCount;
    // An absolute deadline: 0.5 seconds awaited at time 10 stores 10.5.
    wait->until = t.time + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    const Time& t = Engine::Current().time();
    wait->kind = RoutineWait::Kind::RealTime;
    wait->frame = t.frameCount;
    wait->until = t.unscaledTime + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait->kind = RoutineWait::Kind::Condition;
    wait->frame = Engine::Current().time().frameCount;
    wait->condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait->kind = RoutineWait::Kind::Condition;
    wait->frame = Engine::Current().time().frameCount;
    // Negated so that both predicate waits share one kind. The closure owns the predicate, as `w`
    // does not outlive the wait.
    wait->condition = [c = std::move(w.condition)] { return !c(); };
    return {};
}

}  // namespace Platform
