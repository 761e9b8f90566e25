// The game's date and time in a headless run: a start, then the game time played and the time spent paused.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include "persistence/DateTime.h"

class HeadlessClock {
public:
    // The form --clock takes.
    static constexpr const char* kFormat = "YYYY-MM-DDTHH:MM:SS";

    // A local date and time written as kFormat; nullopt and the reason (naming the text) when
    // it is not in that form or names no real moment.
    static std::optional<DateTime> Parse(std::string_view text, std::string& why);

    // Until destroyed, the game reads start + elapsedSeconds() as the time of day. Without a
    // start the clock starts at the moment this is made.
    HeadlessClock(std::optional<DateTime> start, std::function<double()> elapsedSeconds);
    ~HeadlessClock();
    HeadlessClock(const HeadlessClock&) = delete;
    HeadlessClock& operator=(const HeadlessClock&) = delete;

    DateTime start() const { return _start; }

private:
    DateTime _start;
};
