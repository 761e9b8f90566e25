// A sprite paired with the scale it is shown at.
#pragma once
#include <glm/glm.hpp>
#include "platform/ui/Sprite.h"

struct SpriteSettings {
    Sprite sprite;
    glm::vec3 scale{1, 1, 1};
};
