/*
 * Opens an SDL window with an OpenGL context, runs the game in it and tears everything down again,
 * on the desktop or in a browser page. Run calls Open, then repeats Frame until it returns false,
 * then calls Finish; the desktop does this in a sleeping loop, the browser from its animation
 * callback. Frame turns SDL events into input, steps the driver unless the app is paused, then
 * draws, takes screenshots and swaps. A signal, a quit and the frame limit all lead to Finish,
 * which quits the game and writes the reports while the scene still exists, and only then closes.
 */
#include "app/GameWindow.h"
#include "app/GraphicsDriver.h"
#include <SDL2/SDL.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <thread>
#include <sys/resource.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// clang-format off
EM_JS(int, coinstack_can_vibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });
// A browser can refuse a pulse by returning false or by throwing; both come back as 0, meaning
// nothing was played.
EM_JS(int, coinstack_vibrate, (int ms), { try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; } });
// The page keeps what each game frame cost (window.coinstack.frameMs), for the benchmarks.
EM_JS(void, coinstack_frame_done, (double ms), {
    const page = window.coinstack;
    if (!page) return;
    page.frames++;
    if (!page.frameMs) page.frameMs = [];
    if (page.frameMs.length < 5000) page.frameMs.push(ms);
});
// Asks on a throwaway canvas, so the game's own canvas is left alone. With no WebGL 2, no debug
// extension or an exception the answer is 0, and the machine is treated as having real graphics
// hardware.
EM_JS(int, coinstack_software_webgl, (), {
    try {
        const gl = document.createElement("canvas").getContext("webgl2");
        const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
    } catch (e) { return 0; }
});
// clang-format on
#endif
#include <fmt/format.h>
#include "app/MachineScrubber.h"
#include "app/ReplayRecorder.h"
#include "app/ScenarioDump.h"
#include "app/Screenshot.h"
#include "app/WindowTestScene.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ScreenCapture.h"
#include "platform/UrlOpener.h"
#include "platform/audio/AudioEngine.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "render/GlFunctions.h"
#include "render/ScenePresenter.h"

namespace {

std::atomic<bool> g_signalled{false};
// A signal can arrive in the middle of anything, so the handler only sets a flag. Frame reads it
// after polling events and asks for the quit from ordinary code.
extern "C" void OnSignal(int) { g_signalled = true; }

// User and system time of all the process's threads together: 1.5 s and 0.25 s give 1.75. With
// several busy threads it grows faster than the wall clock.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Scancodes name a key's place on the keyboard, not its letter, so the WASD block stays together
// on other layouts. The range arithmetic needs Key to list its members in SDL's order: scancode C
// is A + 2 and becomes Key::A + 2.
Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL puts 0 after 9, so the range covers 1 to 9 and the switch below handles 0. The keypad
    // works the same way.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        default: return Key::None;
    }
}

// SDL numbers the middle button before the right one, so subtracting one from its value would swap
// them. Extra buttons give -1.
int MouseButtonIndex(Uint8 b) {
    if (b == SDL_BUTTON_LEFT) return 0;
    if (b == SDL_BUTTON_RIGHT) return 1;
    if (b == SDL_BUTTON_MIDDLE) return 2;
    return -1;
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
// Null until RunWindowedGame has made a window; a visibility call from the page before that does
// nothing.
GameWindow* g_pageWindow = nullptr;
}  // namespace

// The page calls this from its visibility handlers: a hidden page gets no animation frames, so
// the pause (and the save it writes) cannot wait for the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void coinstack_page_visibility(int hidden) {
    if (g_pageWindow) g_pageWindow->SetPageHidden(hidden != 0);
}
#endif

// A hidden page counts as a minimised window, so Frame also stops drawing while it is hidden.
void GameWindow::SetPageHidden(bool hidden) {
    _lifecycle.Apply(hidden ? WindowLifecycle::Change::Minimised : WindowLifecycle::Change::Restored);
}

int RunWindowedGame(const WindowOptions& options) {
    WindowOptions o = options;
    // Only the exact value "1" turns the test scene on.
    if (const char* v = std::getenv("COINSTACK_TEST_SCENE"); v && std::string(v) == "1") o.testScene = true;
    // The environment fills in a quality only where the options say "auto", so an explicit choice
    // wins over it.
    if (const char* v = std::getenv("COINSTACK_RENDER_QUALITY"); v && o.quality == "auto") o.quality = v;
#ifdef __EMSCRIPTEN__
    // The browser runs the frames after this returns: the window outlives the call.
    delete g_pageWindow;
    g_pageWindow = new GameWindow(std::move(o));
    return g_pageWindow->Run();
#else
    GameWindow window(std::move(o));
    return window.Run();
#endif
}

// A missing or negative size falls back to a 9:16 portrait window.
GameWindow::GameWindow(WindowOptions options) : _options(std::move(options)) {
    if (_options.width <= 0) _options.width = 540;
    if (_options.height <= 0) _options.height = 960;
}

GameWindow::~GameWindow() { Close(); }

// On failure this returns with whatever was already started still in the members; Run then calls
// Close, which undoes just those parts.
bool GameWindow::Open(std::string& error) {
    // SIGINT/SIGTERM end the loop through the same quit path as closing the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL would install its own handlers for these signals during SDL_Init, which is why the hint
    // comes before it.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("the window system could not start: {}", SDL_GetError());
        return false;
    }
    // Set as soon as SDL is up, so that Close shuts it down even when a later step of opening
    // fails.
    _sdlStarted = true;
    // Sound on the desktop's device (or SDL's silent one); without either the game plays silent.
    std::string soundProblem;
    if (AudioEngine::OpenDevice(soundProblem))
        Log::Write(LogLevel::Info, fmt::format("sound: {} driver", AudioEngine::DeviceDriver()));
    else Log::Notice(LogLevel::Warning, fmt::format("sound: {}; the game plays silent", soundProblem));
    // A controller's stick walks, its face button taps, its motors carry the haptic pulses.
    if (_controllers.Start())
        Haptics::SetRumble([this](float low, float high, int ms) { return _controllers.Rumble(low, high, ms); });
#ifdef __EMSCRIPTEN__
    // A phone's browser buzzes through the Vibration API, where it has one (no strength there).
    if (coinstack_can_vibrate())
        Haptics::SetRumble([](float low, float high, int ms) {
            // The strengths only decide whether to buzz at all: (0, 0) stays still, while (0.1, 0)
            // for 50 ms buzzes for 50 ms at the phone's own strength.
            return (low > 0 || high > 0) && ms > 0 && coinstack_vibrate(ms) != 0;
        });
#endif
    // Links go to the desktop's browser or mail client (SDL starts it without a shell).
    UrlOpener::SetHandler([](const std::string& url, std::string& failure) {
        // SDL returns 0 for success. Its error text is copied at once, since later SDL calls may
        // replace it.
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        failure = SDL_GetError();
        return false;
    });
    // With no display SDL falls back to drawing offscreen: a game nobody can see or steer.
    // That is only wanted when asked for by name (tests, screenshots).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not asked for, so the offscreen fallback is still
    // refused.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        error =
            "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable). "
            "Run it under xvfb-run, or set SDL_VIDEODRIVER=offscreen to draw without a display.";
        return false;
    }
    if (!CreateGlWindow(_options.title, _options.width, _options.height,
                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, "the window could not be opened", _window, _gl,
                        error))
        return false;
    // Our own limiter paces the frames; vsync would fight it (and Xvfb has none).
    SDL_GL_SetSwapInterval(0);

    // Scene and driver both exist before a builder runs, because what it builds may hook into the
    // driver.
    _scene = std::make_unique<Scene>();
    Scene::SetCurrent(_scene.get());
    _driver = std::make_unique<FrameDriver>(*_scene);
    // The recording starts before the world is built: loading the save reads its clock.
    if (!_options.recordPath.empty()) {
        _recorder = std::make_unique<ReplayRecorder>(_options.recordPath, _options.seed);
        // A recording that cannot be started stops the launch; the game does not go on unrecorded.
        if (!_recorder->ok()) {
            error = _recorder->error();
            return false;
        }
    }
    if (_options.sceneBuilder && !_options.testScene) _options.sceneBuilder(*_scene);
    else WindowTestScene::Build(*_scene);
    if (_recorder) {
        // Dump sections are registered only for a recorded run, which is why Close clears them
        // only when there is a recorder.
        ScenarioDump::machine() = MachineScrubber::ForRun(_options.recordPath.string());
        _recorder->dump().Register(*_scene, _options.seed);
    }

    _presenter = std::make_unique<ScenePresenter>();
    // The toast comes after the optional overlay, so it is drawn on top. The lambda uses this
    // window, which owns the presenter and drops it in Close.
    _presenter->overlay = [this] {
        if (_options.overlay) _options.overlay();
        _bugReport.DrawToast();
    };
    // "high" keeps shadow maps and per-pixel lighting even on a software renderer; "low" uses
    // planar shadows and vertex lighting. "auto" changes nothing here and leaves the renderer's
    // own settings.
    if (_options.quality == "high" || _options.quality == "low") {
        const bool high = _options.quality == "high";
        _presenter->renderer().settings.shadowMode = high ? ShadowMode::Map : ShadowMode::Planar;
        _presenter->renderer().settings.vertexLighting = !high;
        _presenter->renderer().settings.pixelLightingOnSoftware = high;
    } else if (_options.quality != "auto") {
        Log::Notice(LogLevel::Warning,
                    fmt::format("unknown render quality '{}' (auto, high, low); using auto", _options.quality));
    }
#ifdef __EMSCRIPTEN__
    // WebGL hides the renderer's name from the GL calls; the browser's debug extension tells a
    // software rasteriser (SwiftShader, llvmpipe), which gets the desktop's software settings.
    if (_options.quality == "auto" && coinstack_software_webgl()) {
        // A scale of 0.6 in both directions leaves 0.36 of the pixels to shade, which is what
        // counts when the processor does the drawing.
        RenderSettings& rs = _presenter->renderer().settings;
        rs.shadowMode = ShadowMode::Planar;
        rs.vertexLighting = true;
        rs.renderScale = 0.6f;
        Log::Write(LogLevel::Info, "graphics: a software WebGL; low quality, 60 % resolution");
    }
#endif
    std::filesystem::path assets = _options.assetsDir;
    if (!_presenter->Init(_window, _gl, *_scene, assets, error)) return false;
    return true;
}

// May run more than once: Run or Finish calls it and the destructor calls it again, so each step
// checks for its object and clears it. The presenter goes first because it still needs the GL
// context, then the context before its window, and SDL last.
void GameWindow::Close() {
    if (_presenter) _presenter->Shutdown();
    _presenter.reset();
    // The driver goes before the scene here. GameSystems::OnDestroy then finds that its driver is
    // no longer the current one and leaves the hooks alone.
    _driver.reset();
    // The dump sections point into the scene, so they are dropped before it is freed.
    if (_recorder) ScenarioDump::Clear();
    if (_scene && Scene::Current() == _scene.get()) Scene::SetCurrent(nullptr);
    _scene.reset();
    // After the scene: its teardown may still read the recorded clock.
    _recorder.reset();
    if (_gl) SDL_GL_DeleteContext(_gl);
    _gl = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_sdlStarted) {
        // The rumble handler captures this window, so it is taken out before the controllers stop
        // and the window goes away.
        UrlOpener::SetHandler(nullptr);
        Haptics::SetRumble(nullptr);
        _controllers.Stop();
        AudioEngine::CloseDevice();
        SDL_Quit();
    }
    _sdlStarted = false;
}

// While there is no joystick, a search runs only when the frame number is a multiple of 30. One
// added around frame 31 is found once the count reaches 60, and until then the result is null.
FixedJoystick* GameWindow::Joystick() {
    if (FixedJoystick* j = _joystick.Get()) return j;
    // Looked up again only now and then: the world may add its joystick later.
    if (_frame % 30 == 0 && _scene) _joystick = _scene->FindObjectOfType<FixedJoystick>(true);
    return _joystick.Get();
}

// Takes the circle from the rectangle the canvas draws, so the touch area matches the picture: 200
// units wide at scale 1.5 gives a radius of 150. Without a rectangle, a canvas or a width, the
// window layout's default place is used.
void GameWindow::LayoutJoystick(FixedJoystick& j) {
    const RectTransform* rt = j.gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (rt && canvas) {
        const Rect r = rt->DrawRect();
        if (r.width > 0) {
            j.centre = canvas->CanvasToScreen(r.center());
            j.radius = r.width * 0.5f * canvas->ScaleFactor();
            return;
        }
    }
    WindowLayout::JoystickLayout(_area, j.centre, j.radius);
}

// A press on the bars beside the game area is ignored.
void GameWindow::PointerDown(glm::vec2 windowPixel) {
    if (!_area.Contains(windowPixel) || !_scene) return;
    _pointer.Down(*_scene, WindowLayout::ToGameArea(_area, windowPixel), Joystick());
}

// Moves and releases are not limited to the game area, so a drag that began inside can continue
// and end outside it.
void GameWindow::PointerMove(glm::vec2 windowPixel) { _pointer.Move(WindowLayout::ToGameArea(_area, windowPixel)); }

void GameWindow::PointerUp(glm::vec2 windowPixel) {
    if (_scene) _pointer.Up(*_scene, WindowLayout::ToGameArea(_area, windowPixel));
}

// Controllers see each event first and keep what is theirs, then ImGui, then the game. The order
// matters because a key or click that ImGui took must not also act in the game.
void GameWindow::HandleEvent(const SDL_Event& e) {
    if (_controllers.HandleEvent(e)) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERAXISMOTION) _controllerInUse = true;
        return;
    }
    // A click or key press takes the focus highlight away from the controller. Mouse movement
    // alone does not, so a nudged mouse leaves it in place.
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) _controllerInUse = false;
    const bool imguiTook = _presenter && _presenter->ProcessEvent(e);
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: _lifecycle.Apply(WindowLifecycle::Change::Minimised); break;
                case SDL_WINDOWEVENT_RESTORED:
                // A minimised window can come back maximised, so this counts as restored too.
                case SDL_WINDOWEVENT_MAXIMIZED: _lifecycle.Apply(WindowLifecycle::Change::Restored); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release of a held button may go to another window after this, so the
                    // press is dropped here and does not stay stuck.
                    _pointer.Cancel();
                    _lifecycle.Apply(WindowLifecycle::Change::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _lifecycle.Apply(WindowLifecycle::Change::FocusGained); break;
                case SDL_WINDOWEVENT_CLOSE: _lifecycle.Apply(WindowLifecycle::Change::Closed); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats sent while a key is held are not new presses and are left out.
            if (imguiTook || e.key.repeat) break;
            const Key k = KeyFromScancode(e.key.keysym.scancode);
            Input::SetKey(k, e.type == SDL_KEYDOWN);
            // Only noted here: there is nothing to capture until Frame has drawn the picture. The
            // bug report waits in the same way.
            if (k == Key::F12 && e.type == SDL_KEYDOWN) _screenshotRequested = true;
            if (k == BugReport::kKey && e.type == SDL_KEYDOWN) _bugReportRequested = true;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (imguiTook) break;
            const int b = MouseButtonIndex(e.button.button);
            Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            const glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Input keeps the window position as it is, while PointerDown and PointerUp convert it
            // to the game area.
            Input::SetMousePosition(p);
            // Only the left button works the game's buttons and joystick; the others reach the
            // game through Input alone.
            if (b == 0) {
                if (e.type == SDL_MOUSEBUTTONDOWN) PointerDown(p);
                else PointerUp(p);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            const glm::vec2 p(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The position is kept up to date even when ImGui takes the movement; only the game's
            // own drag is skipped then.
            Input::SetMousePosition(p);
            if (!imguiTook) PointerMove(p);
            break;
        }
        default: break;
    }
}

void GameWindow::FeedKeys() {
    FixedJoystick* j = Joystick();
    if (!j) return;
    const auto held = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); };
    // Opposite keys cancel out: D with A gives 0, and D with W gives (1, 1).
    glm::vec2 axis(static_cast<float>(held(Key::D, Key::RightArrow)) - static_cast<float>(held(Key::A, Key::LeftArrow)),
                   static_cast<float>(held(Key::W, Key::UpArrow)) - static_cast<float>(held(Key::S, Key::DownArrow)));
    // The controller's stick is a second pair of movement keys, with the push's strength.
    if (axis == glm::vec2(0.0f)) axis = _controllers.LeftStick();
    // Sent every frame, zero included, which is how letting go of the keys reaches the joystick.
    j->SetKeyAxis(axis);
}

void GameWindow::FeedController() {
    if (!_scene) return;
    // The focus moves before the press is handled, so a step and a press in the same frame act on
    // the newly chosen button.
    if (const int step = _controllers.TakeFocusStep()) _focus.Move(*_scene, step);
    if (_controllers.TakeFacePress()) _focus.Press(*_scene);
    if (_controllerInUse) _focus.Refresh(*_scene);
}

void GameWindow::DrawFrame() {
    int w = 0, h = 0;
    // Two sizes are needed. Mouse events and the letterbox use window units, while GL and
    // screenshots use real pixels; on a dense screen a 540 by 960 window can have a 1080 by 1920
    // drawable.
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GL_GetDrawableSize(_window, &_drawable.x, &_drawable.y);
    _area = WindowLayout::Letterbox(w, h, aspect());
    Screen::SetSize(_drawable.x, _drawable.y);
    ApplyScreenSleep();
    FixedJoystick* j = Joystick();
    // Placed anew each frame, because the window can be resized at any time.
    if (j) LayoutJoystick(*j);
    const Button* pressed = _pointer.pressedButton();
    // With the controller in hand, the button its face button would press is drawn held.
    if (!pressed && _controllerInUse) pressed = _focus.focused();
    _presenter->Draw(*_scene, _drawable, glm::ivec4(_area.x, _area.y, _area.width, _area.height), j,
                     pressed ? &pressed->gameObject() : nullptr);
}

// Runs with every drawn frame, but SDL is told only when the game's wish has changed.
void GameWindow::ApplyScreenSleep() {
    const bool neverSleep = Screen::sleepTimeout() == SleepTimeout::NeverSleep;
    if (neverSleep == _screenSaverOff) return;
    _screenSaverOff = neverSleep;
    if (neverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

// Has to run between DrawFrame and the swap, while the back buffer still holds the picture. Each
// pixel takes 4 bytes, so 540 by 960 needs 2,073,600.
bool GameWindow::CaptureTo(const std::filesystem::path& path, std::string* why) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(_drawable.x) * static_cast<std::size_t>(_drawable.y) * 4);
    // Rows are packed without padding, as the buffer size assumes. GL delivers the bottom row
    // first, and the rows go to WritePng in that order.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, _drawable.x, _drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::string error;
    if (!Screenshot::WritePng(path, _drawable.x, _drawable.y, pixels, error)) {
        Log::Notice(LogLevel::Error, error);
        if (why) *why = error;
        return false;
    }
    Log::Notice(LogLevel::Info, fmt::format("screenshot written: {}", path.string()));
    return true;
}

void GameWindow::WriteFrameTimes() {
    if (_options.frameTimesPath.empty()) return;
    std::ofstream out(_options.frameTimesPath);
    if (!out) {
        Log::Notice(LogLevel::Error, fmt::format("frame times: cannot write '{}'", _options.frameTimesPath.string()));
        return;
    }
    // The list has every frame, warm-up included; only the summary line below is trimmed.
    for (std::size_t i = 0; i < _frameMs.size(); ++i) out << i << ' ' << _frameMs[i] << '\n';
    // The summary leaves out the warm-up frames (shader compiles, font atlas, first uploads).
    const std::size_t skip = _frameMs.size() > kWarmUpFrames ? kWarmUpFrames : 0;
    // A run no longer than the warm-up keeps all its frames. Finish picks its start time by the
    // same test, so the frame count and the wall time behind the fps cover the same stretch.
    std::vector<float> sorted(_frameMs.begin() + static_cast<std::ptrdiff_t>(skip), _frameMs.end());
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double q) {
        if (sorted.empty()) return 0.0f;
        // The index is cut to a whole number and kept inside the list: with 10 frames, p50 reads
        // entry 5 and p95 entry 9.
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    };
    const double fps = _wallSeconds > 0 ? static_cast<double>(sorted.size()) / _wallSeconds : 0.0;
    // Measured against one core, so several busy threads can push it above 100.
    const double cpu = _wallSeconds > 0 ? 100.0 * _cpuSeconds / _wallSeconds : 0.0;
    out << fmt::format(
        "# frames={} wall_s={:.3f} cpu_s={:.3f} fps={:.1f} frame_ms_p50={:.2f} frame_ms_p95={:.2f} "
        "cpu_percent={:.1f}\n",
        sorted.size(), _wallSeconds, _cpuSeconds, fps, pct(0.5), pct(0.95), cpu);
}

// The exit code is touched only on failure, so an earlier failure, such as a lost screenshot, is
// kept.
void GameWindow::WriteDump(int& exitCode) {
    if (_options.dumpPath.empty()) return;
    std::string error;
    if (ScenarioDump::WriteFile(_options.dumpPath.string(), &error)) return;
    Log::Notice(LogLevel::Error, error);
    exitCode = 1;
}

int GameWindow::Run() {
    std::string error;
    if (!Open(error)) {
        std::fprintf(stderr, "coinstack: %s\n", error.c_str());
        Close();
        return 1;
    }
    _loop.screenshotRun = !_options.screenshotPath.empty();
    // An explicit frame count wins. Otherwise a screenshot run lasts one frame, and 0 means no
    // limit.
    _loop.frameLimit = _options.frames > 0 ? _options.frames : (_loop.screenshotRun ? 1 : 0);
    _loop.startCpu = CpuSeconds();
    _loop.start = Clock::now();
    _loop.last = _loop.deadline = _loop.warmStart = _loop.start;
    _loop.warmCpu = _loop.startCpu;
    // Kept only when asked for: a list growing every frame of a long session has no end.
    _loop.recordFrameTimes = !_options.frameTimesPath.empty();
    if (_loop.recordFrameTimes)
        _frameMs.reserve(_loop.frameLimit > 0 ? static_cast<std::size_t>(_loop.frameLimit) : 4096);
#ifdef __EMSCRIPTEN__
    // The browser calls back on its animation frames; the game steps on those that start one of
    // its own frames (30 a second), so a 60 or 120 Hz screen draws the same game.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* w = static_cast<GameWindow*>(self);
            const int fps = Application::isPaused() ? kPausedFrameRate : Application::targetFrameRate();
            const auto now = Clock::now();
            if (fps > 0 && !w->_options.uncapped) {
                const auto period =
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                // A few milliseconds early still counts: animation frames do not land exactly.
                if (w->_frame > 0 && now + std::chrono::milliseconds(4) < w->_loop.deadline) return;
                // The deadline moves on from the old one, so small delays do not add up. With a
                // deadline at 100 ms, a callback at 98 ms runs and the next is due at 133.3 ms, so
                // one at 115 ms is skipped. After a long gap the maximum restarts the schedule at
                // the present.
                w->_loop.deadline = std::max(w->_loop.deadline + period, now);
            }
            const bool more = w->Frame();
            coinstack_frame_done(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
            if (!more) {
                // Cancelled before Finish, so that no further callback reaches a closed window.
                emscripten_cancel_main_loop();
                w->Finish();
            }
        },
        this, 0, false);
    // Returns while the game is only starting; the frames and the shutdown happen later in the
    // callback.
    return 0;
#else
    while (Frame()) {
        // Sleep to the next frame's start: no vsync to lean on, and an idle game must not spin.
        const bool paused = Application::isPaused();
        const int fps = paused ? kPausedFrameRate : Application::targetFrameRate();
        // Pausing brings the limit back even for an uncapped run, so a paused window does not keep
        // a core busy.
        if ((paused || !_options.uncapped) && fps > 0) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            _loop.deadline += period;
            const auto now = Clock::now();
            // Being a little late is made up by a shorter sleep. More than one period behind, the
            // schedule starts again from now; otherwise a stall would be followed by a burst of
            // frames with no sleep between them.
            if (_loop.deadline < now - period) _loop.deadline = now;
            std::this_thread::sleep_until(_loop.deadline);
        } else if (_lifecycle.minimised()) {
            // Reached only without a frame limit. A minimised window draws nothing, so without
            // this short sleep the loop would spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return Finish();
#endif
}

// Returns false when a quit was requested or the last allowed frame is done; the caller then has
// to call Finish.
bool GameWindow::Frame() {
    if (Application::isQuitRequested()) return false;
    const auto frameStart = Clock::now();
    SDL_Event e;
    if (_recorder) _recorder->BeginInput();
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
        if (_recorder) _recorder->AfterEvent();
    }
    if (g_signalled) Application::Quit();
    // Asked again because this frame's events may have quit the game, which must not be stepped
    // after that. The check at the top catches a quit from the previous step.
    if (Application::isQuitRequested()) return false;
    FeedKeys();
    for (const auto& [frame, key] : _options.keyPresses)
        if (frame == _frame) Input::InjectKeyPress(key);
    FeedController();
    if (_recorder) _recorder->EndInput();
    // A paused app stops pulling sound too; it picks up where it was.
    if (Application::isPaused() != _audioPaused) {
        _audioPaused = Application::isPaused();
        AudioEngine::SetDevicePaused(_audioPaused);
    }
    // A screenshot run steps game time exactly, so the same build draws the same picture.
    float dt = std::chrono::duration<float>(frameStart - _loop.last).count();
    // The very first frame has no earlier one to measure from, so it gets the fixed step as well.
    if (_loop.screenshotRun || _frame == 0) dt = FrameDriver::kHeadlessFrameDelta;
    // Updated on paused frames too, which keeps the length of a pause out of the first step after
    // it.
    _loop.last = frameStart;
    // Out of focus or minimised the app is paused: the game stands still (physics, routines,
    // tweens) and the window keeps showing the frame it stopped on. The time spent paused
    // is not made up afterwards.
    const bool paused = Application::isPaused();
    // The recorder is called on paused frames as well and gets the step as a callback, together
    // with the paused flag.
    if (_recorder) _recorder->Frame(dt, paused, _joystick.Get(), [&] { _driver->Step(dt); });
    else if (!paused) _driver->Step(dt);
    // Comes after the step, so that the game has seen this frame's presses.
    Input::EndFrame();
    ++_frame;

    // The count includes paused frames, so a limited run ends even when the window never has
    // focus.
    const bool lastFrame = _loop.frameLimit > 0 && _frame >= _loop.frameLimit;
    // The last frame is drawn even when minimised, so a screenshot run always has a picture to
    // save. Other requests stay waiting until a frame is drawn.
    if (!_lifecycle.minimised() || lastFrame) {
        DrawFrame();
        if (lastFrame && _loop.screenshotRun && !CaptureTo(_options.screenshotPath)) _loop.exitCode = 1;
        if (_screenshotRequested) {
            CaptureTo(Screenshot::NextPath(ScreenCapture::Folder(), _drawable.x, _drawable.y, _scene->name));
            _screenshotRequested = false;
        }
        if (_bugReportRequested) {
            _bugReport.Write(_recorder.get(),
                             [this](const std::filesystem::path& p, std::string* why) { return CaptureTo(p, why); });
            _bugReportRequested = false;
        }
        // Shots the game asked for (its screenshot key) show the frame just drawn.
        for (ScreenCapture::Request& r : ScreenCapture::TakeRequests()) {
            std::string why;
            const bool ok = CaptureTo(r.path, &why);
            // The callback is optional; it gets the written path on success and the reason on
            // failure.
            if (r.done) r.done(ok, ok ? r.path.string() : why);
        }
        // The swap comes last, because the back buffer's contents are undefined after it and the
        // captures above read from it.
        SDL_GL_SwapWindow(_window);
    }
    // Covers the work from polling to the swap, not the sleep between frames.
    if (_loop.recordFrameTimes)
        _frameMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count());
    // Met once in a run; from here on the summary's clocks count only frames after the warm-up.
    if (static_cast<std::size_t>(_frame) == kWarmUpFrames) {
        _loop.warmStart = Clock::now();
        _loop.warmCpu = CpuSeconds();
    }
    return !lastFrame;
}

// Both times are taken first, so saving, writing reports and closing are not counted as game time.
int GameWindow::Finish() {
    const bool warmed = static_cast<std::size_t>(_frame) > kWarmUpFrames;
    _wallSeconds = std::chrono::duration<double>(Clock::now() - (warmed ? _loop.warmStart : _loop.start)).count();
    _cpuSeconds = CpuSeconds() - (warmed ? _loop.warmCpu : _loop.startCpu);
    // Asked for however the loop ended, so a run stopped by its frame limit quits the game as
    // well. The dump reads the live scene and therefore has to be written before Close.
    Application::Quit();
    if (_recorder) _recorder->Finish();
    WriteDump(_loop.exitCode);
    WriteFrameTimes();
    Close();
    // Nothing reads the flag any more, so the default handling returns and an interrupt can end
    // the process again.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return _loop.exitCode;
}
