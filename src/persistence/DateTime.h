// A point in time as the save file stores it: 100 ns ticks since 1 January of year 1 and a kind.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

// A length of time in 100 ns ticks (can be negative).
struct TimeSpan {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    int64_t ticks = 0;

    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    static TimeSpan FromSeconds(double s) { return TimeSpan{static_cast<int64_t>(s * TicksPerSecond)}; }
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

struct DateTime {
    static constexpr int64_t MaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999
    // Ticks between 0001-01-01 and the Unix epoch.
    static constexpr int64_t UnixEpochTicks = 621355968000000000LL;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    DateTime() = default;
    DateTime(int64_t ticks_, DateTimeKind kind_) : ticks(ticks_), kind(kind_) {}

    // The local clock, through the replaceable provider (tests and scenarios set a fake one).
    static DateTime Now();
    // Replaces the clock; an empty function restores the system clock.
    static void SetNowProvider(std::function<DateTime()> provider);
    // The system's local time, whatever provider is set.
    static DateTime SystemNow();

    // The 8 bytes of the file form: low 62 bits ticks, top 2 bits kind.
    uint64_t ToBinary() const {
        return (static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFULL) |
               (static_cast<uint64_t>(static_cast<int>(kind) & 3) << 62);
    }
    static DateTime FromBinary(uint64_t raw) {
        return DateTime(static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFULL), static_cast<DateTimeKind>((raw >> 62) & 3));
    }

    // ISO 8601 text with seven fraction digits, e.g. "2026-03-04T12:34:56.7890123".
    std::string ToIsoString() const;
    // Builds a date from calendar fields (no validation beyond the ranges of each field).
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second, int ticksFraction,
                              DateTimeKind kind);

    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan{a.ticks - b.ticks}; }
    friend DateTime operator+(const DateTime& a, const TimeSpan& s) { return DateTime(a.ticks + s.ticks, a.kind); }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks && a.kind == b.kind; }
};
