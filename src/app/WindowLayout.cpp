/*
 * Fits a fixed-aspect area into the window by filling one side, deriving the other and centring
 * the result; the joystick is placed from that area's size, ignoring its x and y.
 */
#include "app/WindowLayout.h"
#include <cmath>

LetterboxRect WindowLayout::Letterbox(int w, int h, float aspect) {
    if (w <= 0 || h <= 0 || aspect <= 0) return {};
    const float windowAspect = static_cast<float>(w) / static_cast<float>(h);
    LetterboxRect r;
    if (windowAspect > aspect) {
        // Too wide: bars left and right.
        r.height = h;
        // 1920 by 1080 at 0.5625 gives 607.5, rounded to 608, and x becomes 656.
        r.width = static_cast<int>(std::lround(static_cast<float>(h) * aspect));
    } else {
        r.width = w;
        r.height = static_cast<int>(std::lround(static_cast<float>(w) / aspect));
    }
    r.width = r.width < 1 ? 1 : (r.width > w ? w : r.width);
    r.height = r.height < 1 ? 1 : (r.height > h ? h : r.height);
    r.x = (w - r.width) / 2;
    r.y = (h - r.height) / 2;
    return r;
}

void WindowLayout::JoystickLayout(const LetterboxRect& area, glm::vec2& centre, float& radius) {
    radius = static_cast<float>(area.width) * 0.13f;
    centre = glm::vec2(static_cast<float>(area.width) * 0.5f, static_cast<float>(area.height) * 0.8f);
}
