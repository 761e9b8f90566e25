/*
 * Turns a fixed-width date text into a DateTime and, while a HeadlessClock lives, replaces the
 * process-wide source of the current time. Parse checks the shape first, then the ranges, and
 * reports the first problem through why. The constructor installs a provider that recomputes the
 * time on each call, and the destructor replaces it with an empty one.
 */
#include "app/HeadlessClock.h"
#include <utility>

namespace {

// Does no bounds check: at + digits must lie within text. On a non-digit, out keeps the digits
// read so far.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// The month must already be 1 to 12, since it indexes the table. 1900 gives February 28 days, 2000
// gives 29.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string OutOfRange(const char* field, int value, int low, int high) {
    return std::string(field) + " " + std::to_string(value) + " is not from " + std::to_string(low) + " to " +
           std::to_string(high);
}

}  // namespace

std::optional<DateTime> HeadlessClock::Parse(std::string_view text, std::string& why) {
    const std::string quoted = std::string("'").append(text).append("'");
    // Fixed positions: the separators must be exactly where the form puts them.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    bool shaped = text.size() == kShape.size();
    // A wrong length leaves shaped false, so the loop never indexes past the end of text.
    for (std::size_t i = 0; shaped && i < kShape.size(); ++i)
        shaped = kShape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kShape[i];
    if (!shaped) {
        why = quoted + " is not a date and time in the form " + kFormat + " (e.g. 2026-03-04T12:00:00)";
        return std::nullopt;
    }
    int year, month, day, hour, minute, second;
    // The results can be ignored: the shape check has already proved these positions are digits.
    ReadNumber(text, 0, 4, year);
    ReadNumber(text, 5, 2, month);
    ReadNumber(text, 8, 2, day);
    ReadNumber(text, 11, 2, hour);
    ReadNumber(text, 14, 2, minute);
    ReadNumber(text, 17, 2, second);
    std::string problem;
    // Month is tested before day because DaysInMonth needs a valid one. 2026-02-29 passes the
    // month test, then fails with 29 > 28.
    if (year < 1) problem = OutOfRange("year", year, 1, 9999);
    else if (month < 1 || month > 12) problem = OutOfRange("month", month, 1, 12);
    else if (day < 1 || day > DaysInMonth(year, month))
        problem = "day " + std::to_string(day) + " is not in " + std::string(text.substr(0, 7)) + ", which has " +
                  std::to_string(DaysInMonth(year, month)) + " days";
    else if (hour > 23) problem = OutOfRange("hour", hour, 0, 23);
    else if (minute > 59) problem = OutOfRange("minute", minute, 0, 59);
    else if (second > 59) problem = OutOfRange("second", second, 0, 59);
    if (!problem.empty()) {
        why = quoted + " is not a real date and time: " + problem;
        return std::nullopt;
    }
    return DateTime::FromParts(year, month, day, hour, minute, second, 0, DateTimeKind::Local);
}

HeadlessClock::HeadlessClock(std::optional<DateTime> start, std::function<double()> elapsedSeconds)
    : _start(start ? *start : DateTime::SystemNow()) {
    // The start is captured by value, but whatever elapsedSeconds refers to must outlive this
    // clock. An empty function holds the time at the start.
    DateTime::SetNowProvider([s = _start, elapsed = std::move(elapsedSeconds)] {
        return s + TimeSpan::FromSeconds(elapsed ? elapsed() : 0.0);
    });
}

HeadlessClock::~HeadlessClock() { DateTime::SetNowProvider({}); }
