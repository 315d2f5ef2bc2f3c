/*
 * Shifts the system clock by the test offset and converts between time points and the fixed
 * 19-character local-time text. Parse reads back what ToText writes, to whole seconds, and NowPlus
 * builds its text from the shifted Now, so the offset moves newly stored due times as well.
 */
#include "game/flow/CalendarClock.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>

namespace Tavrin {

CalendarClock::TimePoint CalendarClock::Now() {
    return std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                  std::chrono::duration<double>(s_OffsetSeconds));
}

std::string CalendarClock::ToText(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<CalendarClock::TimePoint> CalendarClock::Parse(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The trailing %c must stay unmatched: exactly six conversions means that nothing follows the
    // seconds.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || y < 1970) return std::nullopt;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    // -1 makes mktime work out whether daylight saving applies on that date; a fixed 0 would put
    // summer times an hour off.
    local.tm_isdst = -1;
    const std::time_t secs = std::mktime(&local);
    if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(secs);
}

std::string CalendarClock::NowPlus(double hours, double minutes, double seconds) {
    const double total = hours * 3600 + minutes * 60 + seconds;
    return ToText(Now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(total)));
}

}  // namespace Tavrin
