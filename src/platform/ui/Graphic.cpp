/*
 * Answers where a graphic is drawn, whether a point hits it and how opaque it ends up. Placement
 * comes from the RectTransform on the same object; without one the rectangle is empty and HitTest
 * fails.
 */
#include "platform/ui/Graphic.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Rect Graphic::DrawRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->DrawRect() : Rect{};
}

bool Graphic::HitTest(glm::vec2 p) const {
    if (!isActiveAndEnabled()) return false;
    const Rect r = DrawRect();
    return r.width > 0 && r.height > 0 && r.Contains(p);
}

float Graphic::EffectiveAlpha() const {
    float a = color.w;
    // Groups multiply from the graphic's own object up to the root: colour alpha 0.5 under a group
    // at 0.5 gives 0.25.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}
