// Per-axis float ranges set in scene data, for random offsets and sizes.
#pragma once
#include <glm/glm.hpp>

class Vector3Interval {
public:
    Vector3Interval() = default;
    Vector3Interval(const glm::vec3& minLimit, const glm::vec3& maxLimit, bool canChangeLimit)
        : canChangeLimit(canChangeLimit), minLimit(minLimit), maxLimit(maxLimit) {}

    glm::vec3 MinValue() const { return {minValueX, minValueY, minValueZ}; }
    glm::vec3 MaxValue() const { return {maxValueX, maxValueY, maxValueZ}; }
    // Per axis uniform between that axis's minimum and maximum, drawn x, then y, then z.
    glm::vec3 RandomValue() const;
    // Uniform float in [minValue, maxValue].
    static float Random(float minValue, float maxValue);

    float minValueX = 0.25f, minValueY = 0.25f, minValueZ = 0.25f;
    float maxValueX = 0.75f, maxValueY = 0.75f, maxValueZ = 0.75f;
    bool canChangeLimit = true;
    glm::vec3 minLimit{0.0f};
    glm::vec3 maxLimit{1.0f};
};
