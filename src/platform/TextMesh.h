// A text label placed in the 3D world (prices on buy pads, counters over stacks).
#pragma once
#include <string>
#include <glm/glm.hpp>
#include "platform/Component.h"

class TextMesh : public Component {
public:
    enum class Anchor { MiddleCenter, LowerCenter, UpperCenter };

    std::string text;
    glm::vec4 color{1.0f};
    // Height of a capital letter in world units.
    float characterSize = 0.5f;
    Anchor anchor = Anchor::MiddleCenter;
    // Faces the camera; otherwise lies in its transform's XY plane.
    bool billboard = true;
    // A thin dark outline keeps light text readable over a pale floor.
    bool outline = true;
};
