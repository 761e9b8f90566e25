/*
 * Steps each started coroutine from one wait to its next, keeping its bookkeeping in a reusable
 * slot. Start links a slot at the tail and runs the body at once; inside the body, wait objects
 * call SetWait to record the innermost frame, the kind of wait and a stamp. The Run passes walk
 * the slots in start order and call Resume on those whose wait began earlier and is now met.
 * Resume frees the slot once the body has ended, failed or been stopped. BeginFrame and
 * BeginFixedStep must advance the counters before their passes, or waits still look new and are
 * skipped.
 */
#include "platform/RoutineScheduler.h"
#include "platform/Component.h"

namespace {
// Waits on game seconds tolerate the rounding of summed frame deltas, so that
// "after 0.4 s" at 30 frames per second means exactly the 12th frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// Slots hold bare coroutine handles, which free nothing when they go, so the frames have to be
// destroyed here.
RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        // Both lists can hold every slot without growing, so freeing a slot never allocates.
        _free.reserve(_slots.capacity());
        _unlinkAfterPass.reserve(_slots.capacity());
    }
    Slot& s = _slots[index];
    s.prev = _tail;
    s.next = kNone;
    if (_tail != kNone) _slots[_tail].next = index;
    else _head = index;
    _tail = index;
    s.root = root;
    s.leaf = root;
    s.owner = owner;
    s.live = true;
    s.running = false;
    s.stopRequested = false;
    s.faulted = false;
    s.kind = WaitKind::None;
    ++_live;
    if (owner) ++owner->_routineCount;
    // Set before the first Resume: waits reach the scheduler through the promise, and nested
    // routines copy both values from it.
    root.promise().scheduler = this;
    root.promise().slot = index;
    // Taken before Resume, because a body that ends at once bumps the generation. A new slot then
    // gives {index, 1} while the slot is already at 2, so IsRunning reports false.
    const RoutineHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Slot& s = _slots[index];
    s.kind = WaitKind::None;
    s.running = true;
    std::coroutine_handle<> leaf = s.leaf;
    ++_resumeDepth;
    leaf.resume();
    --_resumeDepth;
    // The body may have started routines and grown the slot table.
    Slot& after = _slots[index];
    after.running = false;
    // The faulted test is needed besides done(): when a nested routine throws, the root stays
    // suspended halfway and never counts as done.
    if (after.stopRequested || after.faulted || after.root.done()) Release(index);
}

void RoutineScheduler::Release(std::uint32_t index) {
    Slot& s = _slots[index];
    Routine::Handle root = s.root;
    Component* owner = s.owner;
    const std::uint32_t nextGeneration = s.generation + 1;
    const std::uint32_t prev = s.prev, next = s.next;
    s = Slot{};
    // Skips 0 on wraparound, since generation 0 marks an empty handle.
    s.generation = nextGeneration == 0 ? 1 : nextGeneration;
    s.prev = prev;
    s.next = next;
    if (_passDepth > 0) {
        // Kept out of _free as well, so a Start during the pass cannot reuse the slot and relink
        // it while the walk may be standing on it.
        _unlinkAfterPass.push_back(index);
    } else {
        Unlink(index);
        _free.push_back(index);
    }
    --_live;
    if (owner) --owner->_routineCount;
    // Last: destroying the frame runs destructors of its locals, which may call back in.
    root.destroy();
}

void RoutineScheduler::Unlink(std::uint32_t index) {
    Slot& s = _slots[index];
    if (s.prev != kNone) _slots[s.prev].next = s.next;
    else _head = s.next;
    if (s.next != kNone) _slots[s.next].prev = s.prev;
    else _tail = s.prev;
    s.prev = s.next = kNone;
}

void RoutineScheduler::EndPass() {
    // Passes can nest; only the outermost one unlinks, as an outer walk may still need these
    // links.
    if (--_passDepth > 0) return;
    for (std::uint32_t index : _unlinkAfterPass) {
        Unlink(index);
        _free.push_back(index);
    }
    _unlinkAfterPass.clear();
}

template <typename Fn>
void RoutineScheduler::ForEachInStartOrder(Fn&& fn) {
    ++_passDepth;
    // Routines started during the pass join the tail; their waits began in this pass,
    // so fn skips them.
    for (std::uint32_t i = _head; i != kNone; i = _slots[i].next) {
        const Slot& s = _slots[i];
        // A running routine is skipped because resuming a coroutine that is not suspended is
        // undefined behaviour.
        if (s.live && !s.running && !s.stopRequested) fn(i);
    }
    EndPass();
}

void RoutineScheduler::StopIndex(std::uint32_t index) {
    Slot& s = _slots[index];
    if (!s.live) return;
    // A routine that is on the call stack is finished off once it suspends.
    if (s.running) s.stopRequested = true;
    else Release(index);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.slot >= _slots.size()) return;
    const Slot& s = _slots[handle.slot];
    if (!s.live || s.generation != handle.generation) return;
    StopIndex(handle.slot);
}

void RoutineScheduler::StopAll(const Component* owner) {
    // The shortcut needs an owner; null goes on to the loop and stops the routines started without
    // one.
    if (owner && owner->_routineCount == 0) return;
    // Goes by index and rereads the size, since destroying a frame can run code that starts
    // routines and grows _slots.
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].live && _slots[i].owner == owner) StopIndex(i);
}

void RoutineScheduler::StopEverything() {
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].live) StopIndex(i);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.slot >= _slots.size()) return false;
    const Slot& s = _slots[handle.slot];
    // A routine that stops itself reads as not running at once, though its frame lives until it
    // suspends.
    return s.live && s.generation == handle.generation && !s.stopRequested;
}

void RoutineScheduler::BeginFrame(double scaledDelta, double unscaledDelta) {
    ++_frame;
    _time += scaledDelta;
    _realtime += unscaledDelta;
}

void RoutineScheduler::SetWait(std::uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
                               Predicate predicate, void* predicateObject) {
    Slot& s = _slots[slot];
    s.leaf = leaf;
    s.kind = kind;
    s.predicate = predicate;
    s.predicateObject = predicateObject;
    // Each kind is stamped from the counter its own pass compares with.
    switch (kind) {
        case WaitKind::FixedUpdate: s.stamp = _fixedStep; break;
        case WaitKind::EndOfFrame: s.stamp = _endOfFrame; break;
        default: s.stamp = _frame; break;
    }
    // At time 2.0, a wait of 0.5 gives a deadline of 2.5.
    if (kind == WaitKind::Seconds) s.deadline = _time + seconds;
    else if (kind == WaitKind::SecondsRealtime) s.deadline = _realtime + seconds;
}

void RoutineScheduler::SetLeaf(std::uint32_t slot, std::coroutine_handle<> leaf) { _slots[slot].leaf = leaf; }

void RoutineScheduler::MarkFaulted(std::uint32_t slot) {
    if (slot < _slots.size()) _slots[slot].faulted = true;
}

bool RoutineScheduler::IsFaulted(std::uint32_t slot) const { return slot < _slots.size() && _slots[slot].faulted; }

bool RoutineScheduler::Ready(std::uint32_t index, bool& stillValid) {
    stillValid = true;
    const Slot& s = _slots[index];
    switch (s.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return _time + kTimeEpsilon >= s.deadline;
        case WaitKind::SecondsRealtime: return _realtime + kTimeEpsilon >= s.deadline;
        case WaitKind::Until:
        case WaitKind::While: {
            // Copied first, because the predicate may grow _slots or release this slot, leaving s
            // unusable.
            const std::uint32_t generation = s.generation;
            const WaitKind kind = s.kind;
            const bool value = s.predicate(s.predicateObject);
            // The predicate may have stopped this routine (or others).
            const Slot& again = _slots[index];
            stillValid = again.live && again.generation == generation && again.kind == kind && !again.stopRequested;
            return kind == WaitKind::Until ? value : !value;
        }
        default: return false;
    }
}

void RoutineScheduler::RunFixedPass() {
    ForEachInStartOrder([this](std::uint32_t i) {
        const Slot& s = _slots[i];
        // A wait begun in step 3 has stamp 3 and resumes in step 4.
        if (s.kind == WaitKind::FixedUpdate && s.stamp < _fixedStep) Resume(i);
    });
}

void RoutineScheduler::RunFramePass() {
    ForEachInStartOrder([this](std::uint32_t i) {
        const Slot& s = _slots[i];
        // A wait begun in frame 7 is first looked at in frame 8, even one of zero seconds.
        if (s.stamp >= _frame) return;
        if (s.kind == WaitKind::None || s.kind == WaitKind::FixedUpdate || s.kind == WaitKind::EndOfFrame) return;
        bool valid = true;
        if (Ready(i, valid) && valid) Resume(i);
    });
}

void RoutineScheduler::RunEndOfFramePass() {
    // Raised before the walk, so a wait begun earlier this frame is older and resumes now, while
    // one begun during this pass holds until the next.
    ++_endOfFrame;
    ForEachInStartOrder([this](std::uint32_t i) {
        const Slot& s = _slots[i];
        if (s.kind == WaitKind::EndOfFrame && s.stamp < _endOfFrame) Resume(i);
    });
}
