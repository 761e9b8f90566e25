// The debug GUI of a drawn frame on ImGui: labels on the foreground, buttons as small windows.
#pragma once
#include <glm/glm.hpp>
#include "platform/ui/ImmediateGui.h"

class UiFont;

class ImGuiImmediateGui : public ImmediateGui {
public:
    // origin and size: the game area in ImGui's window points (inside any letterbox bars).
    ImGuiImmediateGui(const UiFont& font, glm::vec2 origin, glm::vec2 size);

    glm::vec2 ScreenSize() const override { return _size; }
    void Label(const GuiRect& rect, std::string_view text, const GuiStyle& style) override;
    bool Button(const GuiRect& rect, std::string_view text) override;

private:
    const UiFont& _font;
    glm::vec2 _origin;
    glm::vec2 _size;
    // Buttons are told apart by their order in the frame, so a label that changes keeps its button.
    int _buttons = 0;
};
