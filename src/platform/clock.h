#pragma once
// Local date and time. Game code asks here for "now"; only this facility reads the wall clock.
//
// The clock is the system's until SetClock fixes it (tests, the headless runner's --clock). A
// set clock then moves with the engine's real time (so a fixed-step run moves it by the step,
// deterministically) and with AdvanceClock, which jumps it forward at once.
//
// Text forms: ISO-8601 in UTC for anything stored ("2024-03-01T09:30:00Z"), and the device
// locale's general date-and-time form for people. The locale form is read back leniently, since
// older stored values hold it: a numeric date with '/', '.' or '-' and a time with optional
// seconds and AM/PM, taken as local time.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// Which field comes first in a numeric date of the device's locale.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

DateTime Now();
// Fixes the clock at `at`; it moves on with the engine's real time from here.
void SetClock(DateTime at);
// Jumps the clock forward by `seconds` (a set clock or the system one).
void AdvanceClock(double seconds);
// Back to the system clock, without offset.
void UseSystemClock();

// Seconds from `from` to `to` (negative when `to` is earlier).
double SecondsBetween(DateTime from, DateTime to);

// Local time of the device's time zone (the TZ of the process).
LocalDateTime ToLocal(DateTime at);
// The moment of a local date and time (daylight saving decided by the zone); none when the
// fields are out of range.
std::optional<DateTime> FromLocal(const LocalDateTime& local);

std::string IsoUtcText(DateTime at);
// "YYYY-MM-DDTHH:MM:SS" (a space also separates), optional fraction, then "Z", "+HH:MM",
// "-HH:MM" or nothing (local time).
std::optional<DateTime> ParseIsoTime(std::string_view text);

// The device locale's general date-and-time text of `at`, in local time.
std::string LocaleText(DateTime at);
DateOrder DeviceDateOrder();
// A general date-and-time text in `order`, as local time. A first field above 12 is taken as
// the day whatever the order says.
std::optional<DateTime> ParseLocaleText(std::string_view text, DateOrder order);

}  // namespace platform
