// A cash-rain item: reused by every cash rain, it goes back to the place it was first put in.
#pragma once
#include <glm/vec3.hpp>
#include "player/Resource3D.h"

class BonusResource : public Resource3D {
public:
    BonusResource() { isBonus = true; }

    void SaveStartPosition();
    // Back where it was saved, shown and ready to be picked up again.
    void SetStartPosition();

private:
    glm::vec3 _startLocalPosition{0.0f};
    glm::vec3 _startLocalRotation{0.0f};
    Transform* _startParent = nullptr;
};
