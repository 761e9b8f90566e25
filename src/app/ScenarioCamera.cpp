/*
 * Takes pictures of a scene by drawing it in a hidden OpenGL window and saving the pixels as a
 * PNG. The first Capture opens the window, later ones reuse it, and the destructor closes it.
 */
#include "app/ScenarioCamera.h"
#include "app/GraphicsDriver.h"
#include "app/ScenarioDump.h"
#include <SDL2/SDL.h>
#include <cstdint>
#include <vector>
#include <fmt/format.h>
#include "app/Screenshot.h"
#include "app/WindowLayout.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/input/FixedJoystick.h"
#include "render/GlFunctions.h"
#include "render/ScenePresenter.h"

ScenarioCamera::ScenarioCamera() = default;
ScenarioCamera::~ScenarioCamera() { Close(); }

// A failure can leave some parts already made; Capture then calls Close, which copes with any
// half-open state.
bool ScenarioCamera::Open(Scene& scene, std::string& error) {
    if (!_sdlStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = fmt::format("the window system could not start: {}", SDL_GetError());
            return false;
        }
        _sdlStarted = true;
    }
    if (!CreateGlWindow("Coinstack scenario", kWidth, kHeight, SDL_WINDOW_HIDDEN, "no window to draw in", _window, _gl,
                        error))
        return false;
    _presenter = std::make_unique<ScenePresenter>();
    if (!_presenter->Init(_window, _gl, scene, std::filesystem::path(COINSTACK_SOURCE_DIR) / "assets", error))
        return false;
    // The same script gives the same dump on any graphics card.
    ScenarioDump::machine().AddText(_presenter->rendererDescription(), "<renderer>");
    return true;
}

// The order matters: the presenter shuts down while its context is current, then the context goes,
// then the window, then SDL's video. Clearing each one makes a second call harmless.
void ScenarioCamera::Close() {
    if (_presenter) {
        if (_gl) SDL_GL_MakeCurrent(_window, _gl);
        _presenter->Shutdown();
    }
    _presenter.reset();
    if (_gl) SDL_GL_DeleteContext(_gl);
    _gl = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _sdlStarted = false;
}

bool ScenarioCamera::Capture(Scene& scene, const std::filesystem::path& path, std::string& error) {
    if (!_presenter && !Open(scene, error)) {
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _gl);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // The drawable can have more pixels than the window's nominal size on a dense display, so the
    // real size is asked for and set before drawing.
    Screen::SetSize(w, h);
    const LetterboxRect area = WindowLayout::Letterbox(w, h, static_cast<float>(kWidth) / static_cast<float>(kHeight));
    // The joystick is drawn where the window would draw it only while a finger holds it, so the
    // picture shows the scene and the canvas as the player sees them between touches.
    _presenter->Draw(scene, {w, h}, glm::ivec4(area.x, area.y, area.width, area.height), nullptr, nullptr);
    gl::Finish();
    // Four bytes a pixel: 100 by 50 needs 20000. The factors are widened first so that the product
    // cannot overflow an int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL returns the bottom row first, and WritePng is given the rows in that order.
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!Screenshot::WritePng(path, w, h, pixels, error)) return false;
    Log::Notice(LogLevel::Info, fmt::format("screenshot written: {}", path.string()));
    return true;
}
