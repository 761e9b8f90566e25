// A routine: a coroutine run by the scene on behalf of a component, across frames.
#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

class RoutineScheduler;

// Lifetime rule: a routine's frame outlives the call that created it, so its parameters
// must be taken by value. A member routine may use `this` (the routine stops when the
// component is destroyed). A lambda routine must be handed to StartRoutine itself, not
// its call result, so its captures are kept alive with the routine.
// g++ 12 may destroy the captures of a temporary awaited predicate twice
// (`co_await WaitUntil([ref] {...})` with a capture that has a destructor): capture only
// `this` or plain pointers in such predicates, or keep the Ref a local of the routine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        // The routine awaiting this one, resumed when this one ends.
        std::coroutine_handle<> continuation;
        // Set while the awaiting routine runs this one's first step itself.
        bool startingInline = false;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        // Nothing runs until the routine is started or awaited.
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_h) _h.destroy();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    bool valid() const { return static_cast<bool>(_h); }
    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it nested: the outer one resumes when it ends.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    bool await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

// Names a started routine. Stays safe to use (and to stop) after the routine ended;
// it is true once it has held a started routine, until Reset.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    void Reset() { *this = RoutineHandle{}; }
    bool operator==(const RoutineHandle&) const = default;
};
