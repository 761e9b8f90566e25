// A light of the scene; the renderer uses the first enabled directional one as the sun.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"

class Light : public Component {
public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    // Point lights only.
    float range = 5.0f;
    bool shadows = true;
    // Soft fill light: sky colour from above, ground colour from below.
    glm::vec3 ambientSky{0.56f, 0.60f, 0.70f};
    glm::vec3 ambientGround{0.36f, 0.33f, 0.32f};
};
