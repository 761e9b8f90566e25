/*
 * Fits float input into an integer range, draws from it and maps a coefficient onto it.
 */
#include "core/IntInterval.h"

#include <algorithm>
#include "platform/Random.h"

namespace {
int ClampTruncate(float v, int lo, int hi) {
    // The lower limit is applied last, so it wins if the limits are crossed.
    const float c = std::max(static_cast<float>(lo), std::min(v, static_cast<float>(hi)));
    return static_cast<int>(c);
}
}  // namespace

void IntInterval::SetMinValue(float value) { minValue = ClampTruncate(value, minLimit, maxLimit); }
void IntInterval::SetMaxValue(float value) { maxValue = ClampTruncate(value, minLimit, maxLimit); }
int IntInterval::RandomValue() const { return Random::Range(minValue, maxValue); }
int IntInterval::Proportion(float coef) const {
    // The offset is truncated: 2 to 9 at 0.5 gives 2 + 3 = 5.
    return minValue + static_cast<int>(static_cast<float>(maxValue - minValue) * coef);
}
