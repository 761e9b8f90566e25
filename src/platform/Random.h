// The one seeded generator behind all game randomness; the same seed gives the same game everywhere.
#pragma once
#include <array>
#include <cstdint>
#include <type_traits>
#include <glm/glm.hpp>

class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    static void InitState(int seed);
    static State state() { return s_state; }
    static void SetState(const State& state);

    // [0, 1], both ends included.
    static float value();
    // [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // Other number types: any floating-point argument picks the float range, else the int one.
    template <typename A, typename B>
    requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
             (std::is_floating_point_v<A> ||
              std::is_floating_point_v<B>)&&!(std::is_same_v<A, float> &&
                                              std::is_same_v<B, float>)) static float Range(A min, B maxInclusive) {
        return Range(static_cast<float>(min), static_cast<float>(maxInclusive));
    }
    template <typename A, typename B>
    requires(std::is_integral_v<A>&& std::is_integral_v<B> &&
             !(std::is_same_v<A, int> && std::is_same_v<B, int>)) static int Range(A min, B maxExclusive) {
        return Range(static_cast<int>(min), static_cast<int>(maxExclusive));
    }

    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

    // The raw 32-bit output (xoshiro128**).
    static std::uint32_t NextUInt();

private:
    static State s_state;
};
