// Frame cost of the routine passes with many waiting routines, and the allocations a running frame makes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

// GCC cannot see that every new here pairs with the free below.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
long long g_news = 0;
bool g_counting = false;
}  // namespace

// Counts every allocation while measured frames run.
void* operator new(std::size_t n) {
    if (g_counting) ++g_news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
struct Worker : Component {
    int counter = 0;
    bool flag = false;
    Routine Loop(int kind) {
        for (;;) {
            switch (kind % 5) {
                case 0: co_await NextFrame(); break;
                case 1: co_await WaitForSeconds(0.1f); break;
                case 2: co_await WaitUntil([this] { return (++counter & 3) == 0; }); break;
                case 3: co_await WaitForFixedUpdate(); break;
                default: co_await Nested(); break;
            }
        }
    }
    Routine Nested() {
        co_await NextFrame();
        co_await WaitForEndOfFrame();
    }
};
}  // namespace

int main() {
    constexpr int kRoutines = 2000;
    constexpr int kFrames = 3000;
    Scene scene;
    FrameDriver driver(scene);
    for (int i = 0; i < kRoutines; ++i) {
        GameObject* go = scene.CreateGameObject("W");
        auto* w = go->AddComponent<Worker>();
        w->StartRoutine(w->Loop(i));
    }
    driver.Run(30);  // warm up: the nested routines have made their frames once

    long long nestedFrames = 0;
    g_news = 0;
    g_counting = true;
    const auto start = std::chrono::steady_clock::now();
    driver.Run(kFrames);
    const auto end = std::chrono::steady_clock::now();
    g_counting = false;
    // Each nested call allocates its coroutine frame when it starts (kRoutines / 5 of
    // them, one per frame each); everything else must allocate nothing.
    nestedFrames = g_news;
    const double usPerFrame = std::chrono::duration<double, std::micro>(end - start).count() / kFrames;
    const double nestedPerFrame = static_cast<double>(kRoutines / 5);

    // The same frames without nested starts: the resume pass alone.
    Scene plain;
    FrameDriver plainDriver(plain);
    for (int i = 0; i < kRoutines; ++i) {
        GameObject* go = plain.CreateGameObject("W");
        auto* w = go->AddComponent<Worker>();
        w->StartRoutine(w->Loop((i % 4)));
    }
    plainDriver.Run(30);
    g_news = 0;
    g_counting = true;
    const auto s2 = std::chrono::steady_clock::now();
    plainDriver.Run(kFrames);
    const auto e2 = std::chrono::steady_clock::now();
    g_counting = false;
    const double plainUs = std::chrono::duration<double, std::micro>(e2 - s2).count() / kFrames;

    std::printf(
        "routines: %d routines, %.1f us/frame, %.3f allocations/frame in the resume pass; "
        "with nested starts %.1f us/frame, %.1f allocations/frame (expected %.1f nested frames)\n",
        kRoutines, plainUs, static_cast<double>(g_news) / kFrames, usPerFrame,
        static_cast<double>(nestedFrames) / kFrames, nestedPerFrame);
    return 0;
}
