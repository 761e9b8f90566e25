#include "render/ImGuiImmediateGui.h"
#include <algorithm>
#include <string>
#include <imgui.h>
#include "render/UiFont.h"

namespace {
ImU32 ToColor(const glm::vec4& c) {
    const auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.x), b(c.y), b(c.z), b(c.w));
}
}  // namespace

ImGuiImmediateGui::ImGuiImmediateGui(const UiFont& font, glm::vec2 origin, glm::vec2 size)
    : _font(font), _origin(origin), _size(size) {}

void ImGuiImmediateGui::Label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    if (text.empty()) return;
    const float size = static_cast<float>(std::max(style.fontSize, 1));
    ImFont* f = _font.FontFor(size);
    if (!f) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const char* b = text.data();
    const char* e = b + text.size();
    // Longer lines run past their box rather than lose their end; the box only places them.
    const ImVec2 ts = f->CalcTextSizeA(size, 1e9f, 0, b, e);
    const float x = _origin.x + rect.x;
    const float y = _origin.y + rect.y + std::max(0.0f, (rect.height - ts.y) * 0.5f);
    // A dark edge keeps white text readable over the bright floor.
    const ImU32 shadow = ToColor({0, 0, 0, 0.6f * style.color.w});
    const float off = std::max(1.0f, size * 0.05f);
    list->AddText(f, size, {x + off, y + off}, shadow, b, e);
    const ImU32 col = ToColor(style.color);
    list->AddText(f, size, {x, y}, col, b, e);
    if (style.bold) list->AddText(f, size, {x + std::max(0.6f, size * 0.03f), y}, col, b, e);
}

bool ImGuiImmediateGui::Button(const GuiRect& rect, std::string_view text) {
    const int index = _buttons++;
    ImGui::SetNextWindowPos({_origin.x + rect.x, _origin.y + rect.y});
    ImGui::SetNextWindowSize({rect.width, rect.height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    const std::string window = "##gui-button-" + std::to_string(index);
    ImGui::Begin(window.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing);
    ImFont* f = _font.FontFor(32.0f);
    if (f) ImGui::PushFont(f);
    // Solid and dark, so it reads over the bright room and the canvas's own buttons.
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(30, 34, 48, 215));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(52, 58, 80, 230));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(80, 88, 120, 240));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 10.0f);
    // "###" keeps the id when the label changes (Pause becomes Play in the click's frame).
    const std::string label = std::string(text) + "###button";
    const bool pressed = ImGui::Button(label.c_str(), {rect.width, rect.height});
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    if (f) ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleVar(2);
    return pressed;
}
