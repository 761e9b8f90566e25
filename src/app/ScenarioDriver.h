// Plays a scenario script against a host, command by command, on game time.
#pragma once
#include <string>
#include "app/ScenarioHost.h"
#include "app/ScenarioScript.h"

// Exit codes: 0 the script ran to its end or to quit; 1 the game did not do what a line
// asked (walk-to gave up, a button could not be pressed, a dump could not be written);
// 2 the script is wrong (a bad line, or a name that is not in the scene).
struct ScenarioResult {
    int exitCode = 0;
    std::string message;
};

class ScenarioDriver {
public:
    // Within this distance on the floor the player counts as standing at a walk-to target.
    static constexpr float kArriveDistance = 0.5f;

    ScenarioDriver(ScenarioHost& host, const ScenarioScript& script) : _host(host), _script(script) {}

    ScenarioResult Run();

    long long framesRun() const { return _frames; }
    double gameSeconds() const { return _seconds; }
    // Seconds that passed while the app was paused (no frames ran).
    double idleSeconds() const { return _idleSeconds; }
    bool paused() const { return _paused; }
    // The line being played (for a dump written from a script).
    int currentLine() const { return _line; }

private:
    ScenarioResult Execute(const ScenarioCommand& c);
    ScenarioResult WalkTo(const ScenarioCommand& c);
    ScenarioResult Expect(const ScenarioCommand& c);
    ScenarioResult Touch(const ScenarioCommand& c);
    void Step();
    void RunFrames(long long n);
    ScenarioResult Fail(int code, const std::string& what) const;

    ScenarioHost& _host;
    const ScenarioScript& _script;
    long long _frames = 0;
    double _seconds = 0;
    double _idleSeconds = 0;
    bool _paused = false;
    int _line = 0;
};
