/*
 * Places children by rewriting their anchors, pivot and position, again on every LateUpdate, so
 * values set on them elsewhere do not last. Inactive children and those without a RectTransform
 * take no space.
 */
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

void VerticalLayoutGroup::Layout() {
    float y = -paddingTop;
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        rt->anchorMin = {sideMargin >= 0 ? 0.0f : 0.5f, 1.0f};
        rt->anchorMax = {sideMargin >= 0 ? 1.0f : 0.5f, 1.0f};
        rt->pivot = {0.5f, 1.0f};
        // With stretched anchors the delta is relative to the parent: a margin of 20 in a 1080
        // wide widget leaves 1040. A margin of 0 fills the width.
        if (sideMargin >= 0) rt->sizeDelta.x = -2.0f * sideMargin;
        rt->SetAnchoredPosition({0.0f, y});
        // Canvas y points up, so offsets fall: padding 10, height 100 and spacing 5 put the second
        // child at -115.
        y -= rt->sizeDelta.y + spacing;
    }
}
