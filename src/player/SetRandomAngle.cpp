/*
 * Replaces only the rotation about y and keeps x and z.
 */
#include "player/SetRandomAngle.h"
#include "platform/Random.h"
#include "platform/Transform.h"

void SetRandomAngle::Awake() {
    glm::vec3 e = transform().eulerAngles();
    e.y = static_cast<float>(Random::Range(-180, 180));
    transform().SetEulerAngles(e);
}
