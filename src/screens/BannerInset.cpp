/*
 * Stretches the widget over its parent every frame, less the banner's height while banners are on.
 */
#include "screens/BannerInset.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "services/Umbrella.h"

void BannerInset::LateUpdate() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const float inset = Umbrella::Ads().BannerEnabled() ? bannerHeight : 0.0f;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    // With a height of 150 the widget is 150 shorter and its centre 75 higher, so the top edge
    // stays where it was.
    rt->sizeDelta = {0, -inset};
    rt->SetAnchoredPosition({0, inset * 0.5f});
}
