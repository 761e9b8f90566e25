#include "platform/Routine.h"
#include <exception>
#include <string>
#include "platform/Debug.h"
#include "platform/RoutineScheduler.h"

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A failed inner routine ends the whole chain; the scheduler frees it.
    if (p.continuation && p.scheduler && !p.scheduler->IsFaulted(p.slot)) {
        p.scheduler->SetLeaf(p.slot, p.continuation);
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError("Routine stopped by an error: " + what);
    if (scheduler) scheduler->MarkFaulted(slot);
}

std::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
    auto& inner = _h.promise();
    const auto& op = outer.promise();
    inner.scheduler = op.scheduler;
    inner.slot = op.slot;
    inner.continuation = outer;
    if (op.scheduler) op.scheduler->SetLeaf(op.slot, _h);
    return _h;
}
