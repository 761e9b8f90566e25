// The things a routine can wait on: frames, physics steps, game or real seconds, conditions.
#pragma once
#include <type_traits>
#include <utility>
#include "platform/Routine.h"
#include "platform/RoutineScheduler.h"

namespace routine_detail {
inline void Suspend(Routine::Handle h, RoutineScheduler::WaitKind kind, double seconds = 0,
                    RoutineScheduler::Predicate predicate = nullptr, void* object = nullptr) {
    auto& p = h.promise();
    p.scheduler->SetWait(p.slot, h, kind, seconds, predicate, object);
}

template <RoutineScheduler::WaitKind Kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { Suspend(h, Kind); }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resumes after Update of the next frame.
struct NextFrame : routine_detail::SimpleWait<RoutineScheduler::WaitKind::NextFrame> {};
// Resumes after the next physics step's FixedUpdate.
struct WaitForFixedUpdate : routine_detail::SimpleWait<RoutineScheduler::WaitKind::FixedUpdate> {};
// Resumes after LateUpdate of this frame (of the next frame when already at the end).
struct WaitForEndOfFrame : routine_detail::SimpleWait<RoutineScheduler::WaitKind::EndOfFrame> {};

// Scaled game seconds: a time scale of 0 holds it.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::Suspend(h, RoutineScheduler::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Unscaled seconds: runs on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::Suspend(h, RoutineScheduler::WaitKind::SecondsRealtime, seconds);
    }
    void await_resume() const noexcept {}
};

// Checked once per frame after Update, from the next frame on: even a condition that
// already holds costs one frame, as the engine's waits always do. The predicate lives
// in the routine's frame while it waits, so waiting allocates nothing.
template <typename Pred>
struct WaitUntil {
    Pred predicate;
    explicit WaitUntil(Pred p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        routine_detail::Suspend(h, RoutineScheduler::WaitKind::Until, 0, &Call, this);
    }
    void await_resume() const noexcept {}
    static bool Call(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate()); }
};
template <typename Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

template <typename Pred>
struct WaitWhile {
    Pred predicate;
    explicit WaitWhile(Pred p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        routine_detail::Suspend(h, RoutineScheduler::WaitKind::While, 0, &Call, this);
    }
    void await_resume() const noexcept {}
    static bool Call(void* self) { return static_cast<bool>(static_cast<WaitWhile*>(self)->predicate()); }
};
template <typename Pred>
WaitWhile(Pred) -> WaitWhile<Pred>;
