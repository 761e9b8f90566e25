/*
 * Converts between ticks and calendar fields by way of a day number, and reads the local clock
 * through a replaceable provider. FromParts and ToIsoString rely on two helpers that are inverses
 * and must share the same March-based year and 306-day offset.
 */
#include "persistence/DateTime.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <utility>

namespace {
// Built on first use, so a provider can be set even during static initialisation. Empty means the
// system clock.
std::function<DateTime()>& Provider() {
    static std::function<DateTime()> provider;
    return provider;
}

// Days from 0001-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Shift to a March-based year so leap days fall at the end.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March counts as month 0. For 0001-01-01, y is now 0 and the month 10, so doy is 1532 / 5 + 1
    // - 1 = 306, and the final subtraction gives day 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01 minus offset to 0001-01-01
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing, so the last day of a leap year does not spill into
    // the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Day 0 gives doy 306 and mp 10, hence January; the year then moves from 0 to 1.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}
}  // namespace

DateTime DateTime::SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t unix100ns = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // The offset is in seconds east of UTC and includes daylight saving.
    const int64_t offset = static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
    return DateTime(UnixEpochTicks + unix100ns + offset, DateTimeKind::Local);
}

DateTime DateTime::Now() {
    auto& p = Provider();
    return p ? p() : SystemNow();
}

void DateTime::SetNowProvider(std::function<DateTime()> provider) { Provider() = std::move(provider); }

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int ticksFraction,
                             DateTimeKind kind) {
    const int64_t days = DaysFromCivil(year, month, day);
    // Fields are simply summed, so hour 24 lands on the next day's midnight.
    const int64_t secs = days * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DateTime(secs * TimeSpan::TicksPerSecond + ticksFraction, kind);
}

std::string DateTime::ToIsoString() const {
    // Negative ticks print as the first instant of year 1.
    const int64_t t = ticks < 0 ? 0 : ticks;
    const int64_t totalSecs = t / TimeSpan::TicksPerSecond;
    const int64_t frac = t % TimeSpan::TicksPerSecond;
    int64_t y;
    int m, d;
    CivilFromDays(totalSecs / 86400, y, m, d);
    const int64_t sod = totalSecs % 86400;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d.%07lld", static_cast<long long>(y), m, d,
                  static_cast<int>(sod / 3600), static_cast<int>(sod / 60 % 60), static_cast<int>(sod % 60),
                  static_cast<long long>(frac));
    return buf;
}
