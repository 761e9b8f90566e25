// A label on the canvas.
#pragma once
#include <string>
#include "platform/ui/Graphic.h"

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    // Keeps the words on one line and shrinks down to this size when the text is too long.
    bool bestFit = false;
    int minFontSize = 10;
};
