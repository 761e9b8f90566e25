// A vector set in scene data together with the limits its axes may be edited within.
#pragma once
#include <glm/glm.hpp>

class Vector3Clamped {
public:
    Vector3Clamped() = default;
    Vector3Clamped(const glm::vec3& minValue, const glm::vec3& maxValue, bool canChangeLimit)
        : minValue(minValue), maxValue(maxValue), canChangeLimit(canChangeLimit) {}

    float X() const { return valueX; }
    float Y() const { return valueY; }
    float Z() const { return valueZ; }

    glm::vec3 minValue{0.0f};
    glm::vec3 maxValue{1.0f};
    bool canChangeLimit = true;
    float valueX = 0.5f, valueY = 0.5f, valueZ = 0.5f;
};
