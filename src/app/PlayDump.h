// The dump of a played game, the same whether the window played it or a replay did: it counts
// the frames as they run, keeps the log lines the game wrote while stepping, and names the
// sections (the world's, the scene's, the run's).
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include "platform/Log.h"

class Scene;

class PlayDump {
public:
    // Runs one frame through step (not when paused), counting its time and keeping the lines
    // the game logs meanwhile. The window's own lines (sound device, screenshots, reports)
    // are written outside a frame and stay out of the dump: a replay could not repeat them.
    void Frame(float delta, bool paused, const std::function<void()>& step);

    long long frames() const { return _frames; }
    // Frames run and time spent paused, the clock of a recorded game.
    double elapsedSeconds() const { return _gameSeconds + _idleSeconds; }

    // Registers every section on the scene (which must outlive them; ScenarioDump::Clear ends them).
    void Register(Scene& scene, std::optional<int> seed);

private:
    long long _frames = 0;
    double _gameSeconds = 0;
    double _idleSeconds = 0;
    std::deque<LogEntry> _lines;
};
