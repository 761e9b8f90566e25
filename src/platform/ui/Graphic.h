// Something the canvas draws (an image or a text): colour, and whether it catches taps.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/ui/Rect.h"

class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The drawn rectangle (empty at the origin without a RectTransform).
    Rect DrawRect() const;
    bool HitTest(glm::vec2 canvasPoint) const;
    // Colour alpha times every enclosing canvas group's alpha.
    float EffectiveAlpha() const;
};
