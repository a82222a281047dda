#pragma once
// What callers of a restartable routine see: start it with its arguments, stop it.
namespace CoroutineHandler {

/// A restartable routine taking `Args` (none, one or two) when started.
template <typename... Args>
class ICoroutine {
    static_assert(sizeof...(Args) <= 2, "routines take at most two arguments");

public:
    virtual ~ICoroutine() = default;
    /// Restarts the routine: a run in progress is stopped first.
    virtual void Start(Args... args) = 0;
    /// Stops the run in progress, if any.
    virtual void Stop() = 0;
};

}  // namespace CoroutineHandler
