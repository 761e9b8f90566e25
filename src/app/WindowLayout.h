// Where the fixed-aspect game area sits inside a window of any size (bars on two sides).
#pragma once
#include <glm/glm.hpp>

struct LetterboxRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(glm::vec2 p) const {
        return p.x >= static_cast<float>(x) && p.y >= static_cast<float>(y) && p.x < static_cast<float>(x + width) &&
               p.y < static_cast<float>(y + height);
    }
    bool operator==(const LetterboxRect&) const = default;
};

class WindowLayout {
public:
    // The largest rectangle of the given aspect (width / height) centred in the window,
    // top-left origin. A zero-sized window gives an empty rectangle.
    static LetterboxRect Letterbox(int windowWidth, int windowHeight, float aspect);
    // Window pixel to game-area pixel.
    static glm::vec2 ToGameArea(const LetterboxRect& area, glm::vec2 windowPixel) {
        return windowPixel - glm::vec2(area.x, area.y);
    }
    // The joystick's place: bottom centre, a fifth of the height up, radius 13 % of the width.
    static void JoystickLayout(const LetterboxRect& area, glm::vec2& centre, float& radius);
};
