/*
 * Converts between screen and canvas pixels and turns a tap into a button press. TapAt asks
 * TapTargetAt, which takes the topmost graphic from RaycastAt and searches from it for a Button.
 * These three take canvas points, so screen input goes through ScreenToCanvas first.
 */
#include "platform/ui/Canvas.h"
#include <cmath>
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    const float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height give 1 and -1, which at match 0.5 blend to 0, a scale of 1.
    return std::pow(2.0f, logW + (logH - logW) * m);
}

Rect Canvas::CanvasRect() const {
    const float s = ScaleFactor();
    return {0, 0, screenSize.x / s, screenSize.y / s};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const {
    const float s = ScaleFactor();
    // Screen y runs down from the top and canvas y up from the bottom, hence the flip.
    return {p.x / s, (screenSize.y - p.y) / s};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const {
    const float s = ScaleFactor();
    return {p.x * s, screenSize.y - p.y * s};
}

namespace {

// Depth-first in draw order; the last hit found is the one drawn on top.
void Collect(const GameObject& go, glm::vec2 point, Graphic*& best, bool blocked) {
    if (!go.activeSelf()) return;
    // The flag is passed by value, so it covers this branch but not its siblings, and a nested
    // group cannot lift it.
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts)
        blocked = true;
    if (!blocked)
        for (Graphic* g : go.GetComponents<Graphic>())
            if (g->enabled() && g->raycastTarget && g->HitTest(point)) best = g;
    for (Transform* child : go.transform().children()) Collect(child->gameObject(), point, best, blocked);
}

}  // namespace

Graphic* Canvas::RaycastAt(glm::vec2 point) const {
    // Collect tests only activeSelf from here down, so an inactive ancestor has to be caught
    // first.
    if (!gameObject().activeInHierarchy()) return nullptr;
    Graphic* best = nullptr;
    Collect(gameObject(), point, best, false);
    return best;
}

GameObject* Canvas::TapTargetAt(glm::vec2 point) const {
    Graphic* g = RaycastAt(point);
    if (!g) return nullptr;
    Button* b = g->gameObject().GetComponentInParent<Button>();
    // Only the topmost graphic is considered: one that leads to no button swallows the tap, even
    // above another button.
    return b ? &b->gameObject() : nullptr;
}

bool Canvas::TapAt(glm::vec2 point) const {
    GameObject* target = TapTargetAt(point);
    if (!target) return false;
    return target->GetComponent<Button>()->Press();
}
