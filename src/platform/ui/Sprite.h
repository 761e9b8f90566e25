// A named picture for an image; without art it carries a shape and colour the canvas drawer paints.
#pragma once
#include <string>
#include <glm/glm.hpp>

enum class SpriteShape {
    Rectangle = 0,
    RoundedRectangle = 1,
    Circle = 2,
    Icon = 3,  // a named symbol (coin, lock, arrow...) drawn by the canvas drawer
};

struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::Rectangle;
    // Corner radius in canvas pixels for rounded rectangles.
    float cornerRadius = 0;
    // Symbol name for SpriteShape::Icon ("coin", "dollar", "lock", ...).
    std::string icon;
    // Multiplied with the image colour; white leaves the image colour as it is.
    glm::vec4 tint{1, 1, 1, 1};

    static Sprite Named(std::string n, SpriteShape s = SpriteShape::Rectangle, float radius = 0) {
        Sprite sp;
        sp.name = std::move(n);
        sp.shape = s;
        sp.cornerRadius = radius;
        return sp;
    }
    static Sprite MakeIcon(std::string iconName) {
        Sprite sp;
        sp.name = iconName;
        sp.shape = SpriteShape::Icon;
        sp.icon = std::move(iconName);
        return sp;
    }
};
