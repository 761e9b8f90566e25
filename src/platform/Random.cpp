#include "platform/Random.h"
#include <cmath>

// Contracting a*b+c into one fused step would change results between machines.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace {
// Own mapping from bits to numbers, so no standard-library distribution (whose
// output differs between libraries) decides a game's course.
std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// 24 bits fit a float exactly; dividing by 2^24 - 1 reaches 1 itself.
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

float Signed(std::uint32_t bits) { return Unit(bits) * 2.0f - 1.0f; }

Random::State Seeded(int seed) {
    std::uint64_t x = static_cast<std::uint32_t>(seed);
    Random::State s{};
    for (auto& w : s) w = SplitMix(x);
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    return s;
}
}  // namespace

Random::State Random::s_state = Seeded(0);

void Random::InitState(int seed) { s_state = Seeded(seed); }

void Random::SetState(const State& state) {
    s_state = state;
    if ((s_state[0] | s_state[1] | s_state[2] | s_state[3]) == 0) s_state[0] = 1;
}

std::uint32_t Random::NextUInt() {
    State& s = s_state;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() { return Unit(NextUInt()); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo's bias pattern.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float Random::Range(float min, float maxInclusive) {
    const float u = value();
    // Written so that u = 0 gives min and u = 1 gives max exactly.
    return u >= 1.0f ? maxInclusive : min + (maxInclusive - min) * u;
}

glm::vec2 Random::insideUnitCircle() {
    // Rejection keeps to + and *, which round identically everywhere.
    for (;;) {
        const float x = Signed(NextUInt());
        const float y = Signed(NextUInt());
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const float x = Signed(NextUInt());
        const float y = Signed(NextUInt());
        const float z = Signed(NextUInt());
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        const float x = Signed(NextUInt());
        const float y = Signed(NextUInt());
        const float z = Signed(NextUInt());
        const float len2 = x * x + y * y + z * z;
        if (len2 <= 1.0f && len2 > 1e-6f) {
            const float inv = 1.0f / std::sqrt(len2);
            return {x * inv, y * inv, z * inv};
        }
    }
}
