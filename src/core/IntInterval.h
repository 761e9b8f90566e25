// An integer range set in scene data; its random value never reaches the maximum.
#pragma once

class IntInterval {
public:
    IntInterval() = default;
    IntInterval(int minLimit, int maxLimit, bool canChangeLimit)
        : canChangeLimit(canChangeLimit), minLimit(minLimit), maxLimit(maxLimit) {}

    float MinValue() const { return static_cast<float>(minValue); }
    float MaxValue() const { return static_cast<float>(maxValue); }
    // Clamped to the limits, then truncated toward zero.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    // Uniform in [minValue, maxValue).
    int RandomValue() const;
    int Proportion(float coef) const;

    int minValue = 0;
    int maxValue = 1;
    bool canChangeLimit = true;
    int minLimit = 0;
    int maxLimit = 1;
};
