// The root of a user interface: maps the reference layout (portrait 1080 x 1920) onto the screen.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/ui/Rect.h"

class GameObject;
class Graphic;

class Canvas : public Component {
public:
    // The layout is authored for this size and scaled with the screen.
    glm::vec2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height; in between blends the two logarithmically.
    float matchWidthOrHeight = 0.5f;
    // Canvases with a higher order draw over lower ones.
    int sortingOrder = 0;

    // The drawable's size in screen pixels; the drawer or the headless host sets it.
    glm::vec2 screenSize{1080, 1920};

    // Screen pixels per canvas pixel.
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas pixels: (0, 0) to screen size / scale factor.
    Rect CanvasRect() const;
    glm::vec2 ScreenToCanvas(glm::vec2 screenPointTopLeft) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

    // The topmost active graphic marked as a raycast target under a canvas point
    // (later siblings draw over earlier ones), honouring canvas groups that block raycasts.
    Graphic* RaycastAt(glm::vec2 canvasPoint) const;
    // The object a tap at this canvas point would press, if any (a Button's object).
    GameObject* TapTargetAt(glm::vec2 canvasPoint) const;
    // Presses whatever button is under the point; false when none took the tap.
    bool TapAt(glm::vec2 canvasPoint) const;
};
