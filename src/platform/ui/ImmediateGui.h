// The immediate-mode debug GUI: components draw into it from OnGUI every drawn frame.
// A window's renderer supplies it; a headless run has none, so OnGUI never runs there.
#pragma once
#include <string_view>
#include <glm/glm.hpp>

// In screen pixels from the top left (unlike canvas rectangles).
struct GuiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const GuiRect&) const = default;
};

struct GuiStyle {
    glm::vec4 color{1.0f};
    int fontSize = 18;
    bool bold = false;
};

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    // The drawn screen in pixels.
    virtual glm::vec2 ScreenSize() const = 0;
    virtual void Label(const GuiRect& rect, std::string_view text, const GuiStyle& style) = 0;
    // True in the frame the button was clicked.
    virtual bool Button(const GuiRect& rect, std::string_view text) = 0;
};
