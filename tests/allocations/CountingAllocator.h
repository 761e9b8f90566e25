// Counts the heap allocations the calling thread makes between Start() and Stop(); this test
// executable replaces the global operator new and delete to do it.
#pragma once
#include <cstddef>
#include <string>

namespace counting_allocator {
// malloc, counted: for a library with an allocator hook of its own.
void* Malloc(std::size_t n);
// Starts counting on the calling thread from zero; allocations of other threads are not counted.
void Start();
// Stops counting and returns how many allocations were counted.
long Stop();
// The call stack of the first allocation counted since the last Start(), one frame a line.
std::string FirstAllocation();
}  // namespace counting_allocator
