#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace Tavrin {

// The wall-calendar "now" of the due times the settings store keeps (daily reward, first-run layout).
// Due times are stored as local time in one fixed, locale-free form, "YYYY-MM-DD HH:MM:SS", so a
// change of the phone's language never makes them unreadable. Tests shift "now" with the console
// variable `clock_offset` (hours) instead of waiting for a real day.
class CalendarClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static double OffsetHours() { return s_OffsetSeconds / 3600.0; }
    static void SetOffsetHours(double hours) { s_OffsetSeconds = hours * 3600.0; }

    static std::string ToText(TimePoint t);
    // Empty when the text is not in the stored form or names no real time.
    static std::optional<TimePoint> Parse(const std::string& text);
    // Now + the given span, as stored text.
    static std::string NowPlus(double hours, double minutes = 0, double seconds = 0);

private:
    static inline double s_OffsetSeconds = 0;
};

}  // namespace Tavrin
