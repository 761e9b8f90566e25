#include "core/Vector3Interval.h"

#include "platform/Random.h"

float Vector3Interval::Random(float minValue, float maxValue) { return ::Random::Range(minValue, maxValue); }

glm::vec3 Vector3Interval::RandomValue() const {
    // Separate statements keep the draw order x, y, z.
    const float x = Random(minValueX, maxValueX);
    const float y = Random(minValueY, maxValueY);
    const float z = Random(minValueZ, maxValueZ);
    return {x, y, z};
}
