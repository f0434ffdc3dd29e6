#include "platform/clock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <locale>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/scene.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

// `set` chooses which fields count: when true, base, engine and realtimeAtSet make the time; when
// false, only offset is added to the system clock.
struct ClockState {
  std::mutex mutex;
  bool set = false;
  DateTime base{};
  const Engine* engine = nullptr;  // whose real time moves the set clock
  // The engine's real time when the clock was set; Now() subtracts it, so only time run since then
  // counts.
  double realtimeAtSet = 0;
  milliseconds offset{0};  // AdvanceClock on the system clock
};

ClockState& State() {
  static ClockState state;
  return state;
}

const Engine* CurrentEngine() { return Engine::HasCurrent() ? &Engine::Current() : nullptr; }
double EngineRealtime() { return Engine::HasCurrent() ? Engine::Current().time().realtimeSinceStartup : 0.0; }

// Rounds to the nearest millisecond, so a step of 0.0166 s counts as 17 ms, not 16.
milliseconds Millis(double seconds) { return milliseconds(static_cast<int64_t>(std::llround(seconds * 1000.0))); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::optional<std::chrono::sys_days> CivilDays(int year, int month, int day) {
  const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  // ok() also knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 gives nothing.
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days(ymd);
}

bool TimeFieldsOk(int hour, int minute, int second) {
  // Second 60 is let through for leap seconds; the later arithmetic carries it into the next
  // minute.
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 61;
}

// A small cursor over a text for the two parsers.
struct Cursor {
  std::string_view s;
  size_t i = 0;
  bool End() const { return i >= s.size(); }
  // The '\0' at the end matches none of the characters the parsers look for, so they can peek and
  // take without testing End() first.
  char Peek() const { return End() ? '\0' : s[i]; }
  void SkipSpaces() {
    while (!End() && std::isspace(static_cast<unsigned char>(s[i])) != 0) ++i;
  }
  bool Take(char c) {
    // The cursor stays put on a mismatch, which lets callers try alternatives in a row with ||.
    if (Peek() != c) return false;
    ++i;
    return true;
  }
  // 1..maxDigits digits.
  bool Number(int& out, int maxDigits, int* digits = nullptr) {
    int n = 0, v = 0;
    // Stops after maxDigits and leaves the rest unread: "2024" with a limit of 2 gives 20, with
    // "24" still to come. The callers' limits of 2 and 4 also keep v far from overflow.
    while (!End() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i])) != 0) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++n;
    }
    if (digits != nullptr) *digits = n;
    if (n == 0) return false;
    // Written only on success, so an optional field keeps the caller's default.
    out = v;
    return true;
  }
};

}  // namespace

DateTime Now() {
  ClockState& st = State();
  std::lock_guard lock(st.mutex);
  if (!st.set) return std::chrono::time_point_cast<milliseconds>(std::chrono::system_clock::now()) + st.offset;
  const Engine* engine = CurrentEngine();
  if (engine != st.engine) {  // a new engine started its real time at 0
    st.engine = engine;
    st.realtimeAtSet = 0;
  }
  // Set to 09:00:00 when the engine's real time was 12.5, the clock reads 09:00:02.5 at 15.0.
  // Without an engine both terms are 0 and it stands at the base.
  return st.base + Millis(EngineRealtime() - st.realtimeAtSet);
}

void SetClock(DateTime at) {
  ClockState& st = State();
  std::lock_guard lock(st.mutex);
  st.set = true;
  st.base = at;
  st.engine = CurrentEngine();
  st.realtimeAtSet = EngineRealtime();
}

void AdvanceClock(double seconds) {
  ClockState& st = State();
  std::lock_guard lock(st.mutex);
  if (st.set) {
    // Moves the base and leaves realtimeAtSet alone, so the engine time already counted is neither
    // lost nor added twice.
    st.base += Millis(seconds);
  } else {
    st.offset += Millis(seconds);
  }
}

void UseSystemClock() {
  ClockState& st = State();
  std::lock_guard lock(st.mutex);
  st.set = false;
  st.offset = milliseconds(0);
}

double SecondsBetween(DateTime from, DateTime to) { return static_cast<double>((to - from).count()) / 1000.0; }

namespace {

// By whole seconds: the system clock's own conversions go through its nanoseconds, which run out
// in the year 2262, and a four-digit year may come from a settings or data file.
std::time_t ToTimeT(DateTime at) {
  return static_cast<std::time_t>(std::chrono::time_point_cast<std::chrono::seconds>(at).time_since_epoch().count());
}

}  // namespace

LocalDateTime ToLocal(DateTime at) {
  const std::time_t t = ToTimeT(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  // std::tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<DateTime> FromLocal(const LocalDateTime& l) {
  // Checked first because mktime would not refuse such fields but carry them over, turning 31
  // April into 1 May.
  if (!CivilDays(l.year, l.month, l.day) || !TimeFieldsOk(l.hour, l.minute, l.second)) return std::nullopt;
  std::tm tm{};
  tm.tm_year = l.year - 1900;
  tm.tm_mon = l.month - 1;
  tm.tm_mday = l.day;
  tm.tm_hour = l.hour;
  tm.tm_min = l.minute;
  tm.tm_sec = l.second;
  // A negative value makes mktime work out from the zone whether daylight saving applies; 0 would
  // force standard time.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return DateTime(std::chrono::seconds(t));
}

std::string IsoUtcText(DateTime at) {
  // Four-digit years only, so that the text always reads back: a clock past 9999 writes the last
  // second of 9999, one before year 0 the first second of year 0.
  static const DateTime kFirst = std::chrono::sys_days{std::chrono::year{0} / 1 / 1};
  static const DateTime kLast = std::chrono::sys_days{std::chrono::year{9999} / 12 / 31} + std::chrono::seconds(86399);
  at = std::clamp(at, kFirst, kLast);
  const auto secs = std::chrono::floor<std::chrono::seconds>(at);
  const auto days = std::chrono::floor<std::chrono::days>(secs);
  const std::chrono::year_month_day ymd{days};
  const std::chrono::hh_mm_ss hms{secs - days};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return buf;
}

std::optional<DateTime> ParseIsoTime(std::string_view text) {
  Cursor c{text};
  c.SkipSpaces();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, digits = 0;
  if (!c.Number(y, 4, &digits) || digits != 4 || !c.Take('-') || !c.Number(mo, 2) || !c.Take('-') || !c.Number(d, 2)) {
    return std::nullopt;
  }
  if (!c.Take('T') && !c.Take(' ')) return std::nullopt;
  if (!c.Number(h, 2) || !c.Take(':') || !c.Number(mi, 2)) return std::nullopt;
  if (c.Take(':') && !c.Number(se, 2)) return std::nullopt;
  int millis = 0;
  if (c.Take('.') || c.Take(',')) {
    int scale = 100, n = 0;
    while (!c.End() && std::isdigit(static_cast<unsigned char>(c.Peek())) != 0) {
      if (n++ < 3) millis += (c.Peek() - '0') * scale, scale /= 10;
      ++c.i;
    }
    if (n == 0) return std::nullopt;
  }
  const auto days = CivilDays(y, mo, d);
  if (!days || !TimeFieldsOk(h, mi, se)) return std::nullopt;
  std::optional<int> offsetMinutes;
  if (c.Take('Z') || c.Take('z')) {
    offsetMinutes = 0;
  } else if (c.Peek() == '+' || c.Peek() == '-') {
    const int sign = c.Peek() == '-' ? -1 : 1;
    ++c.i;
    int oh = 0, om = 0;
    if (!c.Number(oh, 2)) return std::nullopt;
    c.Take(':');
    c.Number(om, 2);
    if (oh > 23 || om > 59) return std::nullopt;
    offsetMinutes = sign * (oh * 60 + om);
  }
  c.SkipSpaces();
  if (!c.End()) return std::nullopt;
  if (!offsetMinutes) {
    auto local = FromLocal({y, mo, d, h, mi, se});
    if (!local) return std::nullopt;
    return *local + milliseconds(millis);
  }
  const auto utc =
      DateTime(*days) + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(se) + milliseconds(millis);
  return utc - std::chrono::minutes(*offsetMinutes);
}

std::string LocaleText(DateTime at) {
  const std::time_t t = ToTimeT(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::ostringstream out;
#if defined(__cpp_exceptions)
  try {
    out.imbue(std::locale(""));
  } catch (const std::exception&) {
    out.imbue(std::locale::classic());  // an unknown locale in the environment
  }
#else
  out.imbue(std::locale::classic());  // no named locales without exceptions (the web build)
#endif
  out << std::put_time(&tm, "%x %X");
  return out.str();
}

DateOrder DeviceDateOrder() {
#if defined(__cpp_exceptions)
  try {
    const std::locale loc("");
    switch (std::use_facet<std::time_get<char>>(loc).date_order()) {
      case std::time_base::dmy: return DateOrder::DayMonthYear;
      case std::time_base::ymd: return DateOrder::YearMonthDay;
      default: return DateOrder::MonthDayYear;
    }
  } catch (const std::exception&) {
    return DateOrder::MonthDayYear;
  }
#else
  return DateOrder::MonthDayYear;
#endif
}

std::optional<DateTime> ParseLocaleText(std::string_view text, DateOrder order) {
  Cursor c{text};
  c.SkipSpaces();
  int f[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  char sep = '\0';
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      const char s = c.Peek();
      if (s != '/' && s != '.' && s != '-') return std::nullopt;
      if (k == 1) sep = s;
      if (s != sep) return std::nullopt;
      ++c.i;
    }
    if (!c.Number(f[k], 4, &digits[k])) return std::nullopt;
  }
  c.Take('.');  // "01.03.2024." in some locales
  int year = 0, month = 0, day = 0, yearDigits = 0;
  if (digits[0] == 4 || order == DateOrder::YearMonthDay) {
    year = f[0], month = f[1], day = f[2], yearDigits = digits[0];
  } else if (order == DateOrder::DayMonthYear || f[0] > 12) {
    day = f[0], month = f[1], year = f[2], yearDigits = digits[2];
  } else {
    month = f[0], day = f[1], year = f[2], yearDigits = digits[2];
  }
  if (yearDigits == 2) year += 2000;
  if (yearDigits != 2 && yearDigits != 4) return std::nullopt;

  c.SkipSpaces();
  c.Take(',');
  c.SkipSpaces();
  int h = 0, mi = 0, se = 0;
  if (!c.Number(h, 2) || !(c.Take(':') || c.Take('.')) || !c.Number(mi, 2)) return std::nullopt;
  if ((c.Take(':') || c.Take('.')) && !c.Number(se, 2)) return std::nullopt;
  c.SkipSpaces();
  // AM / PM, also "a.m." / "p.m.".
  std::string rest;
  for (; !c.End(); ++c.i) {
    const char ch = c.Peek();
    if (ch != '.' && std::isspace(static_cast<unsigned char>(ch)) == 0)
      rest += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  if (rest == "AM" || rest == "PM") {
    if (h < 1 || h > 12) return std::nullopt;
    h = h % 12 + (rest == "PM" ? 12 : 0);
  } else if (!rest.empty()) {
    return std::nullopt;
  }
  return FromLocal({year, month, day, h, mi, se});
}

}  // namespace platform
