// Everything drawn in a window frame: the 3D scene, the canvases, the joystick and ImGui overlays.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <glm/glm.hpp>
#include "render/CanvasDrawer.h"
#include "render/Renderer.h"
#include "render/UiFont.h"

class Scene;
class FixedJoystick;
class GameObject;
struct SDL_Window;
union SDL_Event;

class ScenePresenter {
public:
    ScenePresenter() = default;
    ~ScenePresenter();
    ScenePresenter(const ScenePresenter&) = delete;
    ScenePresenter& operator=(const ScenePresenter&) = delete;

    // Needs the window's current OpenGL 3.3 context. Fonts cover the scene's texts, the
    // built-in labels and every text file under assetsDir.
    bool Init(SDL_Window* window, void* glContext, Scene& scene, const std::filesystem::path& assetsDir,
              std::string& error);
    void Shutdown();

    // Gives ImGui the event; true when an ImGui window wants the mouse or keyboard for it.
    bool ProcessEvent(const SDL_Event& event);

    // viewport: the letterboxed game area in window pixels, top-left origin.
    void Draw(Scene& scene, glm::ivec2 drawableSize, glm::ivec4 viewport, const FixedJoystick* joystick,
              const GameObject* pressed);

    // Immediate-mode windows drawn over the game (the debug overlay).
    std::function<void()> overlay;

    Renderer& renderer() { return _renderer; }
    // The OpenGL renderer and how the game draws on it, as logged at start-up (names the machine).
    const std::string& rendererDescription() const { return _rendererDescription; }
    UiFont& font() { return _font; }

    // Takes in every text the scene shows now (a screenshot must not catch a label before its
    // glyphs are in the font).
    void RefreshFonts(Scene& scene);

private:
    void RebuildFontsIfNeeded(Scene& scene);
    static void DrawJoystick(const FixedJoystick& joystick, glm::vec2 offset);

    Renderer _renderer;
    UiFont _font;
    CanvasDrawer _canvas;
    bool _imgui = false;
    long long _frames = 0;
    std::string _rendererDescription;
};
