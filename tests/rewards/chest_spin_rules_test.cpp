// The clock's text forms, and the chest's and the wheel's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "rewards/reward_rules.h"

namespace {

using platform::DateTime;
namespace rr = reward_rules;

// A text that does not parse fails the test but still returns a default time, so the caller runs
// on and can report further mismatches.
DateTime Utc(const char* iso) {
  auto t = platform::ParseIsoTime(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t.value_or(DateTime{});
}

// Runs the test in a fixed time zone, restored afterwards.
class InZone : public ::testing::Test {
 protected:
  // The C library may keep using the previous zone until tzset reads TZ again.
  void Zone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadTz_ = old != nullptr;
    // The text is copied because the pointer from getenv may go stale once setenv replaces the
    // variable. hadTz_ separates an unset TZ from an empty one, so TearDown can restore either.
    if (hadTz_) oldTz_ = old;
    Zone("Europe/Berlin");
  }
  void TearDown() override {
    if (hadTz_) {
      ::setenv("TZ", oldTz_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(InZone, IsoTextRoundTripsAndReadsOffsets) {
  const DateTime t = Utc("2024-03-01T09:30:15Z");
  EXPECT_EQ(platform::IsoUtcText(t), "2024-03-01T09:30:15Z");
  EXPECT_EQ(platform::ParseIsoTime("2024-03-01T11:30:15+02:00"), t);
  EXPECT_EQ(platform::ParseIsoTime("2024-03-01T04:30:15-05:00"), t);
  // No zone: local time (Berlin is UTC+1 in March).
  EXPECT_EQ(platform::ParseIsoTime("2024-03-01 10:30:15"), t);
  // A clock past year 9999 writes a text that still reads back (the last second of 9999).
  const DateTime far = Utc("9999-12-31T23:59:59Z") + std::chrono::hours(24 * 400);
  ASSERT_TRUE(platform::ParseIsoTime(platform::IsoUtcText(far)).has_value()) << platform::IsoUtcText(far);
  EXPECT_EQ(platform::IsoUtcText(far), "9999-12-31T23:59:59Z");
  for (const char* bad :
       {"", "2024-13-01T00:00:00Z", "2024-02-30T00:00:00Z", "2024-03-01T25:00:00Z", "yesterday", "2024-03-01T09:30:15Zjunk"}) {
    EXPECT_FALSE(platform::ParseIsoTime(bad).has_value()) << bad;
  }
}

TEST_F(InZone, LocaleFormsOfOlderFilesAreReadAsLocalTime) {
  const DateTime t = Utc("2024-03-01T09:30:15Z");  // 10:30:15 in Berlin
  struct Case {
    const char* text;
    platform::DateOrder order;
  };
  for (const Case& c : {Case{"3/1/2024 10:30:15 AM", platform::DateOrder::MonthDayYear},
                        Case{"03/01/24 10:30:15", platform::DateOrder::MonthDayYear},
                        Case{"01.03.2024 10:30:15", platform::DateOrder::DayMonthYear},
                        Case{"01/03/2024 10:30:15", platform::DateOrder::DayMonthYear},
                        Case{"2024/03/01 10:30:15", platform::DateOrder::YearMonthDay},
                        Case{"2024-03-01 10:30:15", platform::DateOrder::MonthDayYear}}) {
    EXPECT_EQ(rr::ReadCollectedTime(c.text, c.order), t) << c.text;
  }
  EXPECT_EQ(platform::ParseLocaleText("3/1/2024 10:30:15 PM", platform::DateOrder::MonthDayYear), t + std::chrono::hours(12));
  // A day above 12 in front is a day, whatever the order says.
  EXPECT_EQ(platform::ParseLocaleText("13/3/2024 10:00", platform::DateOrder::MonthDayYear), Utc("2024-03-13T09:00:00Z"));
  for (const char* bad : {"", "garbage", "3/1/2024", "3/1/2024 13:00 PM", "3/32/2024 10:00"}) {
    EXPECT_FALSE(rr::ReadCollectedTime(bad, platform::DateOrder::MonthDayYear).has_value()) << bad;
  }
}

TEST_F(InZone, AStoredUtcTimeMeansTheSameMomentInAnotherZone) {
  const DateTime t = Utc("2024-10-27T00:30:00Z");  // the night Berlin leaves summer time
  const std::string stored = platform::IsoUtcText(t);
  Zone("America/New_York");
  EXPECT_EQ(rr::ReadCollectedTime(stored, platform::DateOrder::MonthDayYear), t);
  const platform::LocalDateTime local = platform::ToLocal(t);
  // New York is still on summer time, UTC-4, so 00:30 UTC is 20:30 on the evening before.
  EXPECT_EQ(local, (platform::LocalDateTime{2024, 10, 26, 20, 30, 0}));
  EXPECT_EQ(platform::FromLocal(local), t);
}

TEST_F(InZone, LocalTimesPastTheSystemClocksNanosecondRangeStayExact) {
  // A signed 64-bit count of nanoseconds since 1970 runs out in April 2262, so June of that year
  // is already past it.
  for (int year : {2262, 2300, 4048, 9999}) {
    SCOPED_TRACE(year);
    const platform::LocalDateTime local{year, 6, 1, 12, 0, 0};
    const std::optional<DateTime> t = platform::FromLocal(local);
    ASSERT_TRUE(t);
    EXPECT_EQ(platform::ToLocal(*t), local);
    EXPECT_EQ(platform::IsoUtcText(*t), std::to_string(year) + "-06-01T10:00:00Z");  // Berlin summer time
    EXPECT_EQ(platform::ParseIsoTime(std::to_string(year) + "-06-01T12:00:00"), t);
  }
}

TEST(Clock, ASetClockMovesOnlyWhenAdvanced) {
  const DateTime t = Utc("2030-01-01T00:00:00Z");
  platform::SetClock(t);
  EXPECT_EQ(platform::Now(), t);  // no engine runs: no real time passes
  platform::AdvanceClock(3600.5);
  EXPECT_DOUBLE_EQ(platform::SecondsBetween(t, platform::Now()), 3600.5);
  platform::UseSystemClock();
  // The bound is wide on purpose, as the real date is unknown: it only asks that the system clock
  // is no more than about 31 years before 2030.
  EXPECT_GT(platform::SecondsBetween(t, platform::Now()), -1e9);
}

TEST(ChestRules, NinePrizesFromLevelUpGems) {
  using A = std::array<int32_t, 9>;
  // For 50 the middle prize is 50 x 10 = 500, and the others are 50 itself, its half 25 and its
  // third cut to 16. For 1 the halves and thirds drop to 0.
  EXPECT_EQ(rr::ChestPrizeGems(50, 99999), (A{16, 50, 16, 25, 500, 25, 16, 25, 16}));
  EXPECT_EQ(rr::ChestPrizeGems(1, 99999), (A{0, 1, 0, 0, 10, 0, 0, 0, 0}));
  // L x 10 neither overflows nor passes the gems' maximum; a negative tuning gives nothing.
  EXPECT_EQ(rr::ChestPrizeGems(INT32_MAX, 99999)[4], 99999);
  EXPECT_EQ(rr::ChestPrizeGems(-30, 99999), (A{}));
}

TEST(SpinRules, CooldownTextCountsTotalHoursAndNeverGoesNegative) {
  const DateTime at = Utc("2024-03-01T00:00:00Z");
  struct Case {
    double hoursAgo;
    double available;
    bool over;
    const char* text;
  };
  for (const Case& c :
       {Case{23 + 59 / 60.0 + 30 / 3600.0, 24, false, "00:00:30"}, Case{0, 24, false, "24:00:00"}, Case{1, 48, false, "47:00:00"},
        Case{0, 72.5, false, "73:00:00"}, Case{24, 24, true, "00:00:00"}, Case{30, 24, true, "00:00:00"},
        // Collected "later" than now (the clock set back): never more than a cooldown.
        Case{-2, 24, false, "24:00:00"}, Case{-121722.0, 24, false, "24:00:00"}}) {
    const DateTime collected = at - std::chrono::milliseconds(static_cast<int64_t>(c.hoursAgo * 3600000.0));
    const rr::Cooldown cd = rr::CooldownAt(collected, at, c.available);
    EXPECT_TRUE(cd.running);
    EXPECT_EQ(cd.over, c.over) << c.hoursAgo;
    EXPECT_EQ(rr::TimeLeftText(cd.remainingSeconds), c.text) << c.hoursAgo << " h ago, " << c.available << " h";
  }
  EXPECT_FALSE(rr::CooldownAt(std::nullopt, at, 24).running);
  EXPECT_EQ(rr::TimeLeftText(-5), "00:00:00");
}

TEST(SpinRules, SegmentUnderThePointerFollowsTheAngle) {
  struct Case {
    float angle;
    int segment;
  };
  // Positive angles turn the wheel counter-clockwise, bringing the clockwise neighbours up.
  for (const Case& c : {Case{0, 0}, Case{22, 0}, Case{-22, 0}, Case{45, 1}, Case{-45, 7}, Case{-306.95f, 1}, Case{360, 0},
                        Case{-720 - 90, 6}, Case{1e4f, 6}}) {
    EXPECT_EQ(rr::SegmentAtPointer(c.angle, 8), c.segment) << c.angle;
  }
  EXPECT_EQ(rr::SegmentAtPointer(10, 0), -1);
  EXPECT_NEAR(rr::StopTurnDegrees(0), -300.9f, 1e-4);
  EXPECT_NEAR(rr::StopTurnDegrees(180), -299.9f, 1e-4);
}

// The wheel rests while the idle turn runs as a clock; a spin from the rest lands where a spin
// from the turning wheel would have landed.
TEST(SpinRules, ASpinFromRestLandsWhereTheIdleTurnWouldHaveLanded) {
  EXPECT_NEAR(rr::IdleTurnAngle(0, 0), 0, 1e-4);
  EXPECT_NEAR(rr::IdleTurnAngle(0, 1), 0.1f, 1e-3);
  EXPECT_NEAR(rr::IdleTurnAngle(10, 0.5), 10 + 360 - 179.95f, 1e-3);
  EXPECT_NEAR(rr::IdleTurnAngle(-30, 3600.25), 240.025f, 1e-2);  // an hour on, still in range
  struct Case {
    float rest, idle;
  };
  for (const Case& c : {Case{0, 0}, Case{0, 359.5f}, Case{-1234.5f, 17}, Case{200, 45}, Case{59.1f, 0}, Case{1e4f, 300}}) {
    const float turn = rr::SpinTurnFromRest(c.rest, c.idle);
    EXPECT_LE(turn, -240) << c.rest << " " << c.idle;
    EXPECT_GT(turn, -600) << c.rest << " " << c.idle;
    const float landed = c.rest + turn;
    const float expected = c.idle + rr::StopTurnDegrees(c.idle);
    EXPECT_EQ(rr::SegmentAtPointer(landed, 8), rr::SegmentAtPointer(expected, 8)) << c.rest << " " << c.idle;
    EXPECT_NEAR(std::remainder(landed - expected, 360.0f), 0, 1e-2) << c.rest << " " << c.idle;
  }
}

TEST(SpinRules, LayoutsInTurnAndTheSpecialOnes) {
  using L = rr::Layout;
  EXPECT_EQ(rr::ChooseLayout(1, 3, true, true), L::Regular);
  EXPECT_EQ(rr::ChooseLayout(1, 3, true, false), L::NoBackground);
  EXPECT_EQ(rr::ChooseLayout(1, 3, false, true), L::NoSkin);
  EXPECT_EQ(rr::ChooseLayout(2, 3, false, false), L::BothNull);
  // An index outside 0 to count - 1 is settled before the flags are looked at: 3 of 3 gives
  // FirstRegular even with both flags false, where index 2 gave BothNull.
  EXPECT_EQ(rr::ChooseLayout(3, 3, false, false), L::FirstRegular);
  EXPECT_EQ(rr::ChooseLayout(-1, 3, true, true), L::FirstRegular);
  EXPECT_EQ(rr::NextWheelIndex(2, 3), 0);
  EXPECT_EQ(rr::NextWheelIndex(0, 3), 1);
  // With a count of 0 there is nothing to wrap around, so the index just goes up by one.
  EXPECT_EQ(rr::NextWheelIndex(4, 0), 5);
}

}  // namespace
