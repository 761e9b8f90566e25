// Keeps a full-screen widget clear of the banner strip: while banners are on, its bottom edge
// stands the banner's height above the screen's.
#pragma once
#include "platform/Component.h"

class BannerInset : public Component {
public:
    // Canvas pixels of the banner strip.
    float bannerHeight = 150.0f;

    void Awake() override { LateUpdate(); }
    void LateUpdate() override;
};
