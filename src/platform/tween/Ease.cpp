/*
 * Turns linear progress into eased progress with closed-form curves, and converts between curve
 * values and their text names. EaseValue picks a formula by enumerator and leaves the bounce
 * family to one helper, mirrored or halved as needed. ParseEase and EaseName share one table
 * indexed by the enumerator's number. Nothing here keeps state between calls.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// InOutBack halves its curve's height, so the larger factor keeps the dip near 0.1, the same as
// InBack.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature, each shifted so that it peaks at 1 where it meets the next.
// Since n1 is d1 squared, the first reaches 1 at t = 1/d1. For t = 0.5 the second applies: t
// becomes about -0.0455, giving 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Order must match the Ease enumerators, because the index is cast to and from Ease.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};
}  // namespace

float EaseValue(Ease ease, float t) {
    using std::cos;
    using std::pow;
    using std::sin;
    using std::sqrt;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - cos(t * kPi / 2);
        case Ease::OutSine: return sin(t * kPi / 2);
        case Ease::InOutSine: return -(cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The halves meet at 0.5; t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - pow(-2 * t + 2, 5.0f) / 2;
        // The power alone would start at 2^-10, about 0.001, so the guard makes the start exactly
        // 0.
        case Ease::InExpo: return t <= 0 ? 0 : pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? pow(2.0f, 20 * t - 10) / 2 : (2 - pow(2.0f, -20 * t + 10)) / 2;
        // Needs t within [0, 1]; beyond 1 the root's argument is negative and the result is NaN.
        case Ease::InCirc: return 1 - sqrt(1 - t * t);
        case Ease::OutCirc: return sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - sqrt(1 - 4 * t * t)) / 2 : (sqrt(1 - pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr float c4 = 2 * kPi / 3;
            return -pow(2.0f, 10 * t - 10) * sin((t * 10 - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr float c4 = 2 * kPi / 3;
            // The 0.75 phase makes the sine -1 at t = 0, so the curve leaves from 0.
            return pow(2.0f, -10 * t) * sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::InOutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr float c5 = 2 * kPi / 4.5f;
            return t < 0.5f ? -(pow(2.0f, 20 * t - 10) * sin((20 * t - 11.125f) * c5)) / 2
                            : (pow(2.0f, -20 * t + 10) * sin((20 * t - 11.125f) * c5)) / 2 + 1;
        }
        // Dips below 0 before rising (about -0.088 at t = 0.5), so setters can receive values
        // outside the start-to-end range.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1 + (kBack + 1) * pow(t - 1, 3.0f) + kBack * pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator, which then moves linearly.
    return t;
}

// Matching is exact and case-sensitive. The search starts at 1, so "Unset" yields nothing, like an
// unknown name.
std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}
