// Where a user-interface element sits: anchors in its parent's rectangle, pivot, offset and size.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/ui/Rect.h"

class Canvas;

// The anchored position is the object's local position (x, y), so position tweens move widgets.
// Scale comes from the object's local scale and is applied about the pivot.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);

    // Stretch over the whole parent rectangle (a full-screen panel).
    void StretchToParent();
    // Fixed size anchored at one point of the parent (0..1 each axis), pivot at that point too.
    void SetAnchorPoint(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The rectangle in canvas pixels before any scaling.
    Rect CanvasRect() const;
    // The rectangle as drawn: own and parents' scales applied about their pivots.
    Rect DrawRect() const;
    // The parent's rectangle this one is laid out in (the canvas's when the parent is the canvas).
    Rect ParentRect() const;
    // The canvas this element belongs to, if any.
    Canvas* canvas() const;

    // The layout rule alone, for a given parent rectangle.
    static Rect Layout(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

private:
    glm::vec2 PivotPoint(const Rect& r) const { return r.min() + r.size() * pivot; }
    // Maps a point in this element's unscaled canvas space through its own and its parents' scales.
    glm::vec2 ApplyScales(glm::vec2 p) const;
};
