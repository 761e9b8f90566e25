// Paints every canvas of the scene (images, fill bars, texts) with ImGui draw lists.
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>

class Scene;
class Canvas;
class GameObject;
class UiFont;
struct ImDrawList;

class CanvasDrawer {
public:
    // offset/size: the letterboxed game area in window pixels (top-left origin). Sets each
    // canvas's screen size to the area's size. `pressed` is drawn darker (a held button).
    void Draw(Scene& scene, ImDrawList& list, const UiFont& font, glm::vec2 offset, glm::vec2 size,
              const GameObject* pressed);

private:
    void DrawObject(const GameObject& go, const Canvas& canvas, ImDrawList& list, const UiFont& font, glm::vec2 offset,
                    const GameObject* pressed, bool pressedBranch);
    std::vector<Canvas*> _canvases;
    std::string _scratch;
};
