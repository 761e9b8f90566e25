// Runs the routines of one scene: keeps their frames and resumes them at their waits.
#pragma once
#include <coroutine>
#include <cstdint>
#include <vector>
#include "platform/Routine.h"

class Component;

class RoutineScheduler {
public:
    enum class WaitKind : std::uint8_t {
        None,
        NextFrame,
        Seconds,
        SecondsRealtime,
        Until,
        While,
        FixedUpdate,
        EndOfFrame
    };
    using Predicate = bool (*)(void*);

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; returns an empty handle if it
    // finished there (the handle still reads as started).
    RoutineHandle Start(Component* owner, Routine routine);
    // Ignored for handles whose routine ended or was stopped. A handle names exactly one
    // routine, so it does not matter which component it is stopped through.
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return _live; }
    // True while a routine body is executing (the scene keeps dead objects' memory then).
    bool resuming() const { return _resumeDepth > 0; }

    // Clocks and passes, driven by the frame driver.
    void BeginFrame(double scaledDelta, double unscaledDelta);
    void BeginFixedStep() { ++_fixedStep; }
    void RunFixedPass();
    void RunFramePass();
    void RunEndOfFramePass();
    double time() const { return _time; }
    double realtime() const { return _realtime; }

    // Used by the wait objects from inside a suspending routine.
    void SetWait(std::uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind, double seconds = 0,
                 Predicate predicate = nullptr, void* predicateObject = nullptr);
    void SetLeaf(std::uint32_t slot, std::coroutine_handle<> leaf);
    void MarkFaulted(std::uint32_t slot);
    bool IsFaulted(std::uint32_t slot) const;

private:
    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf;  // the innermost suspended frame
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        bool faulted = false;
        WaitKind kind = WaitKind::None;
        long long stamp = 0;  // the frame/step/pass in which the wait began
        double deadline = 0;
        Predicate predicate = nullptr;
        void* predicateObject = nullptr;
        // Start order, which is the order of every resume pass.
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    void Resume(std::uint32_t index);
    void Release(std::uint32_t index);
    void StopIndex(std::uint32_t index);
    bool Ready(std::uint32_t index, bool& stillValid);
    void Unlink(std::uint32_t index);
    void EndPass();
    template <typename Fn>
    void ForEachInStartOrder(Fn&& fn);

    // A slot keeps its place for the routine's life; freed slots are reused, so the
    // resume passes allocate nothing. Slots freed during a pass stay linked (and unused)
    // until the pass is over, so the walk along the start order never loses its way.
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _unlinkAfterPass;
    std::uint32_t _head = kNone;
    std::uint32_t _tail = kNone;
    int _passDepth = 0;
    int _resumeDepth = 0;
    std::size_t _live = 0;
    long long _frame = 0;
    long long _fixedStep = 0;
    long long _endOfFrame = 0;
    double _time = 0;
    double _realtime = 0;
};
