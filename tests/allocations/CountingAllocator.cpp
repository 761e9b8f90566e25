/*
 * Replaces the global operator new and delete so that allocations pass through Count, which adds
 * to a tally only between Start and Stop. Plain forms go through Malloc and aligned ones through
 * AllocateAligned; both return memory that free can release, which is what the delete forms rely
 * on. The first counted allocation also records its call stack, and FirstAllocation turns that
 * into text. The state is thread-local, so Start, Stop and FirstAllocation belong on the thread
 * being measured.
 */
#include "allocations/CountingAllocator.h"
#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
constexpr int kMaxFrames = 48;

thread_local bool tCounting = false;
thread_local long tCount = 0;
thread_local void* tFirst[kMaxFrames];
thread_local int tFirstDepth = 0;

void Count() {
    if (!tCounting) return;
    // The old value 0 marks the first allocation since Start; later ones only add to the tally, so
    // the stack is taken once.
    if (tCount++ == 0) {
        // backtrace() may allocate itself; that one is not the frame's.
        tCounting = false;
        tFirstDepth = backtrace(tFirst, kMaxFrames);
        tCounting = true;
    }
}

void* Allocate(std::size_t n) {
    // A request for 0 bytes asks for 1, because malloc(0) may return null and would be taken for a
    // failure.
    if (void* p = counting_allocator::Malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    // Counted here because this path does not go through Malloc.
    Count();
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 65 bytes at
    // alignment 64 become 128.
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

// "binary(mangled+0x1f) [0x...]" → "demangled  (binary)"; anything else as it is.
std::string Readable(const char* line) {
    const std::string s(line);
    const auto open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol name, such as "app(+0x1f)", has nothing between the bracket and the
    // plus and is returned whole.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    const std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    // The demangled name comes from malloc, hence free as the deleter. A name that can't be
    // demangled, such as a plain C function's, is shown raw.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return (status == 0 && name ? std::string(name.get()) : mangled) + "  (" + s.substr(0, open) + ")";
}
}  // namespace

// Malloc pairs with free throughout; GCC, seeing through an inlined delete but not the new, can take
// that free for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // The exception must not leave a noexcept function, so failure becomes null; the attempt has
    // been counted by then.
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& tag) noexcept {
    return operator new(n, a, tag);
}
// Releasing memory is not counted, and one free serves the plain, array, sized and aligned forms
// alike.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace counting_allocator {
void* Malloc(std::size_t n) {
    Count();
    return std::malloc(n);
}

void Start() {
    void* warm[2];
    backtrace(warm, 2);  // its first call loads the unwinder
    // Cleared after the warm-up, so anything it allocated is dropped even if counting was already
    // on. A depth of 0 makes FirstAllocation return an empty string when nothing gets counted.
    tCount = 0;
    tFirstDepth = 0;
    tCounting = true;
}

long Stop() {
    tCounting = false;
    return tCount;
}

// Call it after Stop: the strings built here use the replaced operator new and would add to a
// running count.
std::string FirstAllocation() {
    std::string out;
    char** lines = backtrace_symbols(tFirst, tFirstDepth);
    if (!lines) return out;
    // The first frames are this counter and the operator new.
    for (int i = 1; i < tFirstDepth; ++i) out += "  " + Readable(lines[i]) + "\n";
    // backtrace_symbols returns one block holding the pointers and their texts, so the lines are
    // not freed one by one.
    std::free(lines);
    return out;
}
}  // namespace counting_allocator
