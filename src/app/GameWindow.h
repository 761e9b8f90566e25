// The windowed game: an SDL window with an OpenGL context, its event handling and the paced
// frame loop that drives the scene and draws it.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "app/BugReport.h"
#include "app/WindowLayout.h"
#include "app/WindowLifecycle.h"
#include "app/WindowOptions.h"
#include "platform/Ref.h"
#include "platform/input/ControllerFocus.h"
#include "platform/input/GameControllers.h"
#include "platform/input/PointerRouter.h"

class Scene;
class FrameDriver;
class FixedJoystick;
class Button;
class GameObject;
class ScenePresenter;
class ReplayRecorder;
struct SDL_Window;
union SDL_Event;

class GameWindow {
public:
    explicit GameWindow(WindowOptions options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Returns the process exit code.
    int Run();

    // A browser's page went out of sight (another tab, the phone's home screen) or came back:
    // as a minimised window, the game pauses (and saves) at once, not on its next frame.
    void SetPageHidden(bool hidden);

    // Game aspect: the default portrait size's width / height.
    float aspect() const { return static_cast<float>(_options.width) / static_cast<float>(_options.height); }

private:
    static constexpr std::size_t kWarmUpFrames = 30;
    // A paused game only repaints its still frame; no need to do that 30 times a second.
    static constexpr int kPausedFrameRate = 10;
    using Clock = std::chrono::steady_clock;
    bool Open(std::string& error);
    // One turn of the loop: events, a game step, a drawn frame. False when the loop ends.
    bool Frame();
    // After the last frame: the frame-time summary, then the window closes. The exit code.
    int Finish();
    void Close();
    void HandleEvent(const SDL_Event& e);
    void PointerDown(glm::vec2 windowPixel);
    void PointerMove(glm::vec2 windowPixel);
    void PointerUp(glm::vec2 windowPixel);
    void FeedKeys();
    // The controller's face and pad buttons: press and move the focused button.
    void FeedController();
    FixedJoystick* Joystick();
    void LayoutJoystick(FixedJoystick& j);
    void DrawFrame();
    // False with the reason (also logged) when the frame could not be written.
    bool CaptureTo(const std::filesystem::path& path, std::string* why = nullptr);
    void ApplyScreenSleep();
    void WriteFrameTimes();
    void WriteDump(int& exitCode);

    WindowOptions _options;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    bool _sdlStarted = false;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<FrameDriver> _driver;
    std::unique_ptr<ScenePresenter> _presenter;
    LetterboxRect _area;
    glm::ivec2 _drawable{0};
    Ref<FixedJoystick> _joystick;
    PointerRouter _pointer;
    GameControllers _controllers;
    ControllerFocus _focus;
    // The controller was used last (its focus is drawn); a mouse or key use ends it.
    bool _controllerInUse = false;
    bool _audioPaused = false;
    WindowLifecycle _lifecycle;
    bool _screenshotRequested = false;
    std::unique_ptr<ReplayRecorder> _recorder;
    BugReport _bugReport;
    bool _bugReportRequested = false;
    // SDL starts with the screen saver off.
    bool _screenSaverOff = true;
    long long _frame = 0;
    std::vector<float> _frameMs;
    double _cpuSeconds = 0;
    double _wallSeconds = 0;
    struct LoopState {
        bool screenshotRun = false;
        int frameLimit = 0;
        double startCpu = 0;
        double warmCpu = 0;
        Clock::time_point start, last, deadline, warmStart;
        bool recordFrameTimes = false;
        int exitCode = 0;
    };
    LoopState _loop;
};
