// Spring hinge parameters of one stack column.
#pragma once
#include <glm/glm.hpp>

class JointSettings {
public:
    float spring = 5000;
    float damper = 50;
    // Each slot's mass is the slot below's divided by this.
    float coefCangeMass = 3.5f;
    // Degrees either way.
    float maxLimit = 10;
    // Hinge axis in the lower slot's frame.
    glm::vec3 axis{0, 0, 1};
};
