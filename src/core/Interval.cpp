/*
 * Limits the ends of a float range and draws random values between them.
 */
#include "core/Interval.h"

#include <algorithm>
#include "platform/Random.h"

namespace {
// The lower limit is applied last and wins over a smaller upper one.
float ClampToLimits(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

void Interval::SetMinValue(float value) { minValue = ClampToLimits(value, minLimit, maxLimit); }
void Interval::SetMaxValue(float value) { maxValue = ClampToLimits(value, minLimit, maxLimit); }
float Interval::RandomValue() const { return Random::Range(minValue, maxValue); }
