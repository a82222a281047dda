#include "flow/CoroutineObjectBase.h"

#include <utility>

#include "platform/core/Component.h"

namespace CoroutineHandler {

void CoroutineObjectBase::Stop() {
    if (!coroutine)
        return;
    Owner->StopRoutine(std::exchange(coroutine, {}));
    ++currentRun;
    OnStoped.Raise();
}

void CoroutineObjectBase::Reset() {
    OnStoped.Clear();
}

void CoroutineObjectBase::Run(Platform::Routine routine) {
    const std::uint64_t run = ++currentRun;
    const Platform::RoutineHandle handle = Owner->StartRoutine(std::move(routine));
    // A run that already ended (or was replaced from inside) must not leave its handle behind.
    if (run == currentRun && Owner->IsRoutineRunning(handle))
        coroutine = handle;
}

void CoroutineObjectBase::Finish(std::uint64_t run) {
    if (run != currentRun)
        return;
    coroutine = {};
    ++currentRun;
    OnFinished.Raise();
}

}  // namespace CoroutineHandler
