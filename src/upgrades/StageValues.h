// The per-level value steps shared by the level classes (capacity, speed, time).
#pragma once
#include <cmath>
#include <limits>

namespace stage_values {

// previous + step, truncated toward zero (a 2.7 step adds 2 to an integer capacity).
inline int AddTruncated(int previous, float step) {
    const double sum = std::trunc(static_cast<double>(static_cast<float>(previous) + step));
    if (sum >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// previous + previous × step (speeds grow by a fraction per level).
inline float Grow(float previous, float step) { return previous + previous * step; }

// previous − previous × step (times shrink by a fraction per level).
inline float Shrink(float previous, float step) { return previous - previous * step; }

}  // namespace stage_values
