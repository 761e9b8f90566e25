// A named stopwatch of the debug overlay: reports the time from its start to its stop.
#pragma once
#include <string>
#include <glm/glm.hpp>
#include "persistence/DateTime.h"
#include "platform/tween/Tween.h"

// Its lifetime timer calls back into it: whoever drops a stopwatch before the timer's end stops
// it first (StopAndReturn). It touches no timer when destroyed, so one left at exit is harmless.
class TimeDecorator {
public:
    TimeDecorator() = default;
    TimeDecorator(const TimeDecorator&) = delete;
    TimeDecorator& operator=(const TimeDecorator&) = delete;

    std::string Tag;
    glm::vec4 DecoratorColor{0, 1, 1, 1};
    DateTime startTime;

    // Keeps tag and colour and makes the paused lifetime timer, whose end writes the timeout line.
    Sequence Init(const std::string& tag, const glm::vec4& color, float lifeTime);
    // startTime = now; the lifetime runs.
    void Start();
    // Ends the lifetime at once, without the timeout line, and returns the whole milliseconds
    // since the start.
    long long StopAndReturn();

private:
    Sequence _destroyTween;
};
