// A hidden window that draws a scenario's scene as the game window would and writes it to a PNG.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

class Scene;
class ScenePresenter;
struct SDL_Window;

class ScenarioCamera {
public:
    // The size of the game's default portrait window.
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    ScenarioCamera();
    ~ScenarioCamera();
    ScenarioCamera(const ScenarioCamera&) = delete;
    ScenarioCamera& operator=(const ScenarioCamera&) = delete;

    // Opens the window on first use (it needs a video driver with OpenGL 3.3, e.g. Xvfb), draws
    // the scene as it stands and writes the frame. False with the reason when that cannot be done;
    // the scene is only read.
    bool Capture(Scene& scene, const std::filesystem::path& path, std::string& error);

private:
    bool Open(Scene& scene, std::string& error);
    void Close();

    bool _sdlStarted = false;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    std::unique_ptr<ScenePresenter> _presenter;
};
