// Stacks the active children of a widget from its top edge down, each keeping its own height.
#pragma once
#include "platform/Component.h"

class VerticalLayoutGroup : public Component {
public:
    float paddingTop = 0;
    float spacing = 0;
    // Children take the widget's width minus this on each side; 0 or less keeps their own width.
    float sideMargin = -1;

    // Puts the children in place now (the widget's contents changed).
    void Layout();
    void LateUpdate() override { Layout(); }
};
