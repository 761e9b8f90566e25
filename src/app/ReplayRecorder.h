// Records the windowed game as it is played: its starting point, then each frame's length and
// joystick and every key, mouse button, tap, pause and network change, written to the replay
// file as they happen (so a crash leaves all but the last moment). While it records, the
// game's clock is the recorded one: the start plus the frames' lengths, which a replay repeats.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include "app/HeadlessClock.h"
#include "app/PlayDump.h"
#include "app/ReplayLog.h"
#include "platform/Event.h"
#include "platform/input/Input.h"

class FixedJoystick;

class ReplayRecorder {
public:
    // Takes the starting point (random numbers, settings, services file, save) and starts the
    // clock; made after the game is configured and before its scene is built. ok() says whether
    // the file could be written.
    ReplayRecorder(std::filesystem::path path, std::optional<int> seed);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }
    const std::filesystem::path& path() const { return _path; }
    std::optional<int> seed() const { return _seed; }

    // Around the window's event handling: the buttons pressed meanwhile are the player's taps
    // (the game's own presses while a frame runs are not).
    void BeginInput();
    // After each event: what it changed (keys, mouse buttons, the app's pause).
    void AfterEvent();
    void EndInput();

    // One frame of the window: written with the joystick as the game will read it, then run
    // through step unless paused. The clock moves on by its length either way.
    void Frame(float delta, bool paused, const FixedJoystick* joystick, const std::function<void()>& step);

    // Writes out what is buffered (a bug report copies the file).
    void Flush();
    // The last line; the file is complete from here on.
    void Finish();

    PlayDump& dump() { return _dump; }

private:
    void Write(const ReplayEvent& e);
    void PollNetwork();

    std::filesystem::path _path;
    std::optional<int> _seed;
    std::ofstream _out;
    bool _ok = false;
    bool _finished = false;
    std::string _error;
    PlayDump _dump;
    std::unique_ptr<HeadlessClock> _clock;
    EventHandlerId _tapHandler = 0;
    bool _inInput = false;
    bool _paused = false;
    bool _focused = true;
    std::array<bool, kInputKeyCount> _keys{};
    std::array<bool, 3> _mouse{};
    std::optional<bool> _online;
    int _width = 0, _height = 0;
    // The time scale a frame left; a different one at the next frame was set between them.
    std::optional<float> _scaleLeft;
    long long _loops = 0;
};
