/*
 * Works out a widget's rectangle from its anchors and then applies scale. CanvasRect and
 * ParentRect call each other up the hierarchy until a canvas or the default size ends the climb.
 * DrawRect takes that unscaled result and moves its corners through the scales of the widget and
 * its ancestors. Nothing is cached, so a change to an anchor or position shows in the next call.
 */
#include "platform/ui/RectTransform.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    const glm::vec3 old = transform().localPosition();
    // Keeps z, which the two-dimensional layout does not use.
    transform().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With the anchors on opposite corners, a zero delta makes the size exactly the parent's.
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetAnchorPoint(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    // Sharing anchor and pivot makes the position an inset: anchor (1, 1) with position (-20, -20)
    // puts the top right corner 20 pixels inside the parent's.
    pivot = anchor;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

Rect RectTransform::Layout(const Rect& parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pv, glm::vec2 pos,
                           glm::vec2 delta) {
    const glm::vec2 lo = parent.min() + aMin * parent.size();
    const glm::vec2 hi = parent.min() + aMax * parent.size();
    // The delta is added to the anchor span, so it is the full size only where the anchors
    // coincide. In a 1080 x 1920 parent, anchors (0, 1) to (1, 1), pivot (0.5, 1), position (0,
    // -20) and delta (-40, 100) give size 1040 x 100, pivot point (540, 1900) and corner (20,
    // 1800).
    const glm::vec2 size = (hi - lo) + delta;
    const glm::vec2 pivotPoint = lo + (hi - lo) * pv + pos;
    const glm::vec2 min = pivotPoint - pv * size;
    return {min.x, min.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    if (!p) {
        if (const Canvas* c = gameObject().GetComponent<Canvas>()) return c->CanvasRect();
        return {0, 0, 1080, 1920};
    }
    const GameObject& parent = p->gameObject();
    // A canvas is tested before a RectTransform, as its rectangle comes from the screen size and
    // not from anchors.
    if (const Canvas* c = parent.GetComponent<Canvas>()) return c->CanvasRect();
    if (const RectTransform* rt = parent.GetComponent<RectTransform>()) return rt->CanvasRect();
    // A plain object between widgets passes its parent's rectangle through.
    if (const RectTransform* rt = parent.GetComponentInParent<RectTransform>()) return rt->CanvasRect();
    if (const Canvas* c = parent.GetComponentInParent<Canvas>()) return c->CanvasRect();
    return {0, 0, 1080, 1920};
}

Rect RectTransform::CanvasRect() const {
    // The canvas's own object fills the canvas.
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) return c->CanvasRect();
    return Layout(ParentRect(), anchorMin, anchorMax, pivot, anchoredPosition(), sizeDelta);
}

glm::vec2 RectTransform::ApplyScales(glm::vec2 p) const {
    const Rect r = CanvasRect();
    const glm::vec3 s = transform().localScale();
    const glm::vec2 piv = PivotPoint(r);
    p = piv + (p - piv) * glm::vec2(s.x, s.y);
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        // The nearest RectTransform above carries on with the rest of the chain, so returning here
        // keeps each scale from being applied twice.
        if (const RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) return rt->ApplyScales(p);
    }
    return p;
}

Rect RectTransform::DrawRect() const {
    const Rect r = CanvasRect();
    const glm::vec2 a = ApplyScales(r.min());
    const glm::vec2 b = ApplyScales(r.max());
    // A negative scale swaps the corners, so they are sorted again to keep width and height from
    // going negative.
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}
