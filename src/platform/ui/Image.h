// A coloured picture on the canvas; a filled image shows only part of itself (bars, countdown rings).
#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // 0..1 of the image shown for Type::Filled; the drawer clamps values outside.
    float fillAmount = 1.0f;

    const std::string& spriteName() const { return sprite.name; }
};
