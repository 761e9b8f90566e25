#include "platform/Routine.h"
#include <exception>
#include <string>
#include "platform/Debug.h"
#include "platform/RoutineScheduler.h"

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // Ended within its first step: the awaiting routine carries on by itself (see below).
    if (p.startingInline) return std::noop_coroutine();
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
    } catch (...) {}
    Log::Notice(LogLevel::Error, "Routine stopped by an error: " + what);
    if (scheduler) scheduler->MarkFaulted(slot);
}

bool Routine::await_suspend(Handle outer) noexcept {
    auto& inner = _h.promise();
    const auto& op = outer.promise();
    inner.scheduler = op.scheduler;
    inner.slot = op.slot;
    inner.continuation = outer;
    if (op.scheduler) op.scheduler->SetLeaf(op.slot, _h);
    // The first step runs here rather than by handing over, so that a loop of nested
    // routines that end at once does not deepen the stack (builds without tail calls).
    inner.startingInline = true;
    _h.resume();
    inner.startingInline = false;
    if (!_h.done()) return true;                                        // it waits; its end resumes the outer one
    if (op.scheduler && op.scheduler->IsFaulted(op.slot)) return true;  // the chain is freed
    if (op.scheduler) op.scheduler->SetLeaf(op.slot, outer);
    return false;
}
