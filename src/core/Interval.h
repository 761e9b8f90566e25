// A float range set in scene data, for random values and proportions.
#pragma once

class Interval {
public:
    Interval() = default;
    Interval(float minLimit, float maxLimit, bool canChangeLimit)
        : canChangeLimit(canChangeLimit), minLimit(minLimit), maxLimit(maxLimit) {}

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    // Clamped to the limits.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    // Uniform in [minValue, maxValue], both ends included.
    float RandomValue() const;
    float Proportion(float coef) const { return minValue + (maxValue - minValue) * coef; }

    float minValue = 0.25f;
    float maxValue = 0.75f;
    // The flag and the limits describe how scene data may edit the values; nothing reads them while playing.
    bool canChangeLimit = true;
    float minLimit = 0.0f;
    float maxLimit = 1.0f;
};
