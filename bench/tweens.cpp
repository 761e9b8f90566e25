// Frame cost of the tween engine at the game's capacity (50,000 tweens, 4,000 sequences),
// the allocations a running frame makes, and the same float stepping done with tweeny.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>
#include <tweeny/tweeny.h>
#include "platform/tween/Tweens.h"

namespace {
std::atomic<long long> g_news{0};
bool g_counting = false;
}  // namespace

// Counts every allocation while a measured frame runs. Malloc pairs with free throughout; GCC, seeing
// through an inlined delete but not the new, takes that free for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (g_counting) g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (g_counting) g_news.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    constexpr int kTweens = 50000;
    constexpr int kSequences = 4000;
    constexpr int kWarmup = 30;
    constexpr int kFrames = 300;
    constexpr float kDt = 1.0f / 30.0f;

    constexpr int kChurn = 400;
    // Ours: every sequence holds one float tween, so the tween pool needs room for both, plus
    // the short-lived tweens of the churn frames below. Within capacity nothing allocates.
    Tweens::SetTweensCapacity(kTweens + kSequences + 2 * kChurn, kSequences + kChurn);
    std::vector<float> values(kTweens, 0.0f);
    std::vector<float> seqValues(kSequences, 0.0f);
    long long callbacks = 0;
    for (int i = 0; i < kTweens; ++i) {
        float* p = &values[static_cast<std::size_t>(i)];
        Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 20.0f + static_cast<float>(i % 7))
            .SetEase(Ease::OutQuad);
    }
    for (int i = 0; i < kSequences; ++i) {
        float* p = &seqValues[static_cast<std::size_t>(i)];
        Tweens::Sequence()
            .Append(Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.4f).SetEase(Ease::Linear))
            .AppendInterval(0.3f + 0.01f * static_cast<float>(i % 10))
            .AppendCallback([&callbacks] { ++callbacks; })
            .SetLoops(-1, LoopType::Restart);
    }
    for (int f = 0; f < kWarmup; ++f) TweenEngine::UpdateFrame(kDt, kDt);

    std::vector<double> frameNs;
    frameNs.reserve(kFrames);
    g_news = 0;
    for (int f = 0; f < kFrames; ++f) {
        g_counting = true;
        const auto t0 = Clock::now();
        TweenEngine::UpdateFrame(kDt, kDt);
        const auto t1 = Clock::now();
        g_counting = false;
        frameNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    const long long steadyAllocs = g_news.load();
    const double oursFrame = Median(frameNs);
    const int alive = TweenEngine::ActiveCount();

    // Churn as the game makes it: every frame new flights, fades and delayed calls start and
    // others end or are killed; pooled slots are reused, so this allocates nothing either.
    std::vector<float> churnValues(kChurn, 0.0f);
    std::vector<Tween> killable(kChurn);
    g_news = 0;
    for (int f = 0; f < kFrames; ++f) {
        g_counting = true;
        for (int i = 0; i < kChurn; ++i) {
            float* p = &churnValues[static_cast<std::size_t>(i)];
            killable[static_cast<std::size_t>(i)].Kill();
            killable[static_cast<std::size_t>(i)] =
                Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.2f).OnComplete([p] { *p = 0; });
        }
        for (int i = 0; i < kChurn / 4; ++i)
            Tweens::Sequence().AppendInterval(0.1f).AppendCallback([&callbacks] { ++callbacks; });
        TweenEngine::UpdateFrame(kDt, kDt);
        g_counting = false;
    }
    const long long churnAllocs = g_news.load();
    const long long allocs = steadyAllocs + churnAllocs;
    const double oursPer = oursFrame / (kTweens + kSequences);

    // tweeny: the same number of float tweens, stepped by the same frame time.
    std::vector<tweeny::tween<float>> others;
    others.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        others.push_back(tweeny::from(0.0f).to(1.0f).during(20000 + 1000 * (i % 7)).via(tweeny::easing::quadraticOut));
    std::vector<float> otherValues(kTweens, 0.0f);
    auto stepOthers = [&] {
        for (int i = 0; i < kTweens; ++i)
            otherValues[static_cast<std::size_t>(i)] = others[static_cast<std::size_t>(i)].step(33);
    };
    for (int f = 0; f < kWarmup; ++f) stepOthers();
    std::vector<double> otherNs;
    otherNs.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        const auto t0 = Clock::now();
        stepOthers();
        const auto t1 = Clock::now();
        otherNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    const double otherPer = Median(otherNs) / kTweens;

    double checksum = 0;
    for (float v : values) checksum += v;
    for (float v : otherValues) checksum += v;
    std::printf("frames measured: %d at dt %.4f s; live tweens+sequences: %d; sequence callbacks: %lld\n", kFrames,
                static_cast<double>(kDt), alive, callbacks);
    std::printf("ours:   median frame %.3f ms for %d tweens + %d sequences (%.1f ns per update)\n", oursFrame / 1e6,
                kTweens, kSequences, oursPer);
    std::printf("tweeny: median frame %.3f ms for %d float tweens (%.1f ns per step)\n", Median(otherNs) / 1e6, kTweens,
                otherPer);
    std::printf(
        "allocations in %d steady frames: %lld; in %d churn frames (%d tweens killed and made, %d sequences "
        "made per frame): %lld (checksum %.3f)\n",
        kFrames, steadyAllocs, kFrames, kChurn, kChurn / 4, churnAllocs, checksum);
    std::printf("tweens: ours=%.1f tweeny=%.1f ratio=%.3f allocs_per_frame=%g\n", oursPer, otherPer, oursPer / otherPer,
                static_cast<double>(allocs) / (2 * kFrames));
    return 0;
}
