/*
 * Turns the state of a running window into replay lines, mostly by comparison: it remembers the
 * last known focus, pause, keys, mouse buttons, screen size, network and time scale, and writes a
 * line when one differs. The constructor writes the starting point and sets the values to compare
 * with. After that the window calls BeginInput, AfterEvent for each event, EndInput and then
 * Frame. Frame writes its line before the step runs, so whatever changed ahead of a frame stands
 * above it in the file.
 */
#include "app/ReplayRecorder.h"
#include <sstream>
#include <fmt/format.h>
#include "persistence/SavingManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/NetworkReachability.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/GameObject.h"
#include "platform/input/FixedJoystick.h"
#include "platform/ui/Button.h"
#include "services/ServicesConfig.h"
#include "services/SettingsDocument.h"
#include "upgrades/ProjectGameSettings.h"

namespace {

// Nothing means there was no readable regular file, while an empty file gives an empty string. The
// player relies on the difference when it decides whether to write the file back.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// How many window frames pass between two looks at the device's network (about a second).
constexpr long long kNetworkPollFrames = 30;

}  // namespace

// If the file cannot be written, the constructor returns early without a clock or a tap handler,
// and _ok stays false, which makes Write and Finish do nothing.
ReplayRecorder::ReplayRecorder(std::filesystem::path path, std::optional<int> seed)
    : _path(std::move(path)), _seed(seed) {
    ReplayStart start;
    start.seed = seed;
    // Whole seconds: the start line reads back to exactly this moment.
    DateTime now = DateTime::SystemNow();
    // A start at 12:00:05.7 loses the last 0.7 seconds and is recorded as 12:00:05; the clock
    // below runs from the same shortened value.
    now.ticks -= now.ticks % TimeSpan::TicksPerSecond;
    start.clock = now;
    start.random = Random::state();
    // The answer is pinned: the game asks it at any moment, and a replay must hear the same.
    _online = NetworkReachability::HasInterfaceUp();
    NetworkReachability::SetOverride(*_online);
    start.online = *_online;
    if (ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings())
        start.settings = SettingsDocument::Write(*settings).dump();
    else start.settings = "{}";
    start.services = ReadFile(DataFolder::Path() / ServicesConfig::kFileName);
    start.save = ReadFile(SavingManager::FilePath());
    // From here on these are the values AfterEvent compares with, so only later changes become
    // lines.
    _paused = Application::isPaused();
    _focused = Application::isFocused();
    for (std::size_t k = 0; k < _keys.size(); ++k) _keys[k] = Input::GetKey(static_cast<Key>(k));
    for (int b = 0; b < 3; ++b) _mouse[static_cast<std::size_t>(b)] = Input::GetMouseButton(b);

    std::error_code ec;
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    _out.open(_path, std::ios::binary | std::ios::trunc);
    _out << ReplayLog::StartText(start);
    // Flushed before the check, so that a disk that refuses the data shows in _ok and the start is
    // in the file before the first frame.
    _out.flush();
    _ok = static_cast<bool>(_out);
    if (!_ok) {
        _error = fmt::format("cannot write the replay '{}'", _path.string());
        return;
    }
    // The clock's callback and the tap handler below both keep this pointer, which stays good
    // because a recorder cannot be copied.
    _clock = std::make_unique<HeadlessClock>(start.clock, [this] { return _dump.elapsedSeconds(); });
    // Presses outside the input phase come from the game itself. The replay's steps make them
    // again, so a line for them would press the button twice.
    _tapHandler = Button::OnAnyPress.Subscribe([this](Button& b) {
        // What the game presses while it hears the quit, it presses again in the replay's quit.
        if (!_inInput || Application::isQuitRequested()) return;
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Tap;
        e.path = b.gameObject().Path();
        Write(e);
    });
}

// Unsubscribes first so that no later press reaches a destroyed recorder. The id is still 0 when
// the constructor gave up early.
ReplayRecorder::~ReplayRecorder() {
    if (_tapHandler) Button::OnAnyPress.Unsubscribe(_tapHandler);
    Finish();
}

void ReplayRecorder::Write(const ReplayEvent& e) {
    if (!_ok || _finished) return;
    _out << ReplayLog::EventLine(e);
}

void ReplayRecorder::BeginInput() { _inInput = true; }
void ReplayRecorder::EndInput() { _inInput = false; }

// Must run after every single event: a key that went down and up between two calls compares as
// unchanged and leaves no line.
void ReplayRecorder::AfterEvent() {
    using K = ReplayEvent::Kind;
    // The window changes the focus before the pause it brings, so they are written in that order.
    if (Application::isFocused() != _focused) {
        _focused = Application::isFocused();
        ReplayEvent e;
        e.kind = K::Focus;
        e.focused = _focused;
        Write(e);
    }
    if (Application::isPaused() != _paused) {
        _paused = Application::isPaused();
        ReplayEvent e;
        e.kind = _paused ? K::Pause : K::Resume;
        Write(e);
        // The pause is when a game is most often killed.
        Flush();
    }
    // Key 0 is the keys the game has no name for.
    for (std::size_t k = 1; k < _keys.size(); ++k) {
        const bool held = Input::GetKey(static_cast<Key>(k));
        if (held == _keys[k]) continue;
        _keys[k] = held;
        ReplayEvent e;
        e.kind = K::Key;
        e.key = static_cast<Key>(k);
        e.down = held;
        Write(e);
    }
    for (std::size_t b = 0; b < _mouse.size(); ++b) {
        const bool held = Input::GetMouseButton(static_cast<int>(b));
        if (held == _mouse[b]) continue;
        _mouse[b] = held;
        ReplayEvent e;
        e.kind = K::Mouse;
        e.button = static_cast<int>(b);
        e.down = held;
        Write(e);
    }
}

// The override moves together with the line, so the running game and its replay see the change
// before the same frame.
void ReplayRecorder::PollNetwork() {
    const bool online = NetworkReachability::HasInterfaceUp();
    if (_online && *_online == online) return;
    _online = online;
    NetworkReachability::SetOverride(online);
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Network;
    e.online = online;
    Write(e);
}

void ReplayRecorder::Frame(float delta, bool paused, const FixedJoystick* joystick, const std::function<void()>& step) {
    using K = ReplayEvent::Kind;
    // Paused frames count too. Calls 30, 60, 90 and so on look at the network; the first 29 do
    // not.
    if (++_loops % kNetworkPollFrames == 0) PollNetwork();
    // The remembered size starts at 0 by 0, so the first frame of a 1280 by 720 window writes
    // "screen 1280 720".
    if (Screen::width() != _width || Screen::height() != _height) {
        _width = Screen::width();
        _height = Screen::height();
        ReplayEvent e;
        e.kind = K::Screen;
        e.width = _width;
        e.height = _height;
        Write(e);
    }
    // Only a change made between frames is written. If a step sets the scale to 0, 0 is what it
    // leaves and the next frame writes nothing; if something then sets it to 1 before that frame,
    // the line is written. The first frame has nothing to compare with.
    if (_scaleLeft && Time::timeScale() != *_scaleLeft) {
        ReplayEvent e;
        e.kind = K::TimeScale;
        e.delta = Time::timeScale();
        Write(e);
    }
    ReplayEvent f;
    f.kind = paused ? K::PausedFrame : K::Frame;
    f.delta = delta;
    if (!paused && joystick && joystick->IsHeld()) {
        f.held = true;
        f.stick = joystick->Direction();
    }
    Write(f);
    // Comes before the step, so a crash in this frame still leaves its line in the file, and a
    // kill loses about 30 frames at most.
    if (_loops % kNetworkPollFrames == 0) Flush();
    _dump.Frame(delta, paused, step);
    _scaleLeft = Time::timeScale();
}

void ReplayRecorder::Flush() {
    if (_ok) _out.flush();
}

// The quit line has to be written before _finished is set, because Write drops everything
// afterwards. A second call, such as the destructor's, does nothing.
void ReplayRecorder::Finish() {
    if (!_ok || _finished) return;
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Quit;
    Write(e);
    _finished = true;
    _out.flush();
    if (!_out) Log::Notice(LogLevel::Error, fmt::format("the replay '{}' could not be finished", _path.string()));
    _out.close();
}
