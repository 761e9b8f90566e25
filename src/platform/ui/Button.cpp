/*
 * Decides whether a button may be pressed and where it can be hit. The two are separate: HitTest
 * looks only at activity and area, while Press goes through IsPressable before it raises either
 * event.
 */
#include "platform/ui/Button.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

bool Button::IsPressable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the button's own object, so a group there counts too; a disabled group is
    // ignored.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool Button::Press() {
    if (!IsPressable()) return false;
    OnAnyPress.Invoke(*this);
    onClick.Invoke();
    return true;
}

Rect Button::DrawRect() const {
    if (const Graphic* g = graphic()) return g->DrawRect();
    if (const RectTransform* rt = gameObject().GetComponent<RectTransform>()) return rt->DrawRect();
    return {};
}

bool Button::HitTest(glm::vec2 p) const {
    if (!isActiveAndEnabled()) return false;
    const Rect r = DrawRect();
    // Contains includes the edges, so without the size checks an empty rectangle would still match
    // its own corner.
    return r.width > 0 && r.height > 0 && r.Contains(p);
}
