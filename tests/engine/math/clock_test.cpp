/*
 * Checks conversions between milliseconds since 1970 in UTC and calendar fields, both without a
 * time zone and across clock changes in real zones. Expected instants are mostly written with the
 * Utc helper, so they depend on FromUtc, which the first test pins to known numbers. Zone and
 * current time are overrides held by Clock itself and stay in force until cleared, so each test
 * that sets one also has to end it.
 */
#include "engine/core/clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/support/case_name.hpp"

namespace engine {

// Readable failure messages.
void PrintTo(const DateTime& time, std::ostream* out) {
    *out << time.ToString();
}

namespace {

// In milliseconds, the unit of all instants here.
constexpr std::int64_t kHour = 3600 * 1000;

// Turns UTC fields into an instant with zero seconds and milliseconds, which keeps the expected
// values below readable.
std::int64_t Utc(int year, int month, int day, int hour, int minute = 0) {
    return Clock::FromUtc({year, month, day, hour, minute, 0, 0});
}

class ClockInBerlin : public ::testing::Test {
protected:
    // A fatal failure here skips the test body. A system without this zone is then reported once,
    // and not as a row of wrong times.
    void SetUp() override { ASSERT_TRUE(Clock::SetTimeZoneForTests("Europe/Berlin")); }
    void TearDown() override {
        // Both overrides outlive the fixture, so both are cleared, whichever of them the test
        // used.
        Clock::ClearTimeZoneOverride();
        Clock::ClearNowOverride();
    }
};

TEST(Clock, UtcFieldsMatchKnownInstants) {
    struct Case {
        DateTime utc;
        std::int64_t ms;
    };
    // The stamp -1 must land on the last millisecond of 1969, which needs rounding down and not
    // towards zero. The last case is 2 to the power of 31 seconds, one more than a signed 32-bit
    // counter can hold.
    const std::vector<Case> cases = {
        {{1970, 1, 1, 0, 0, 0, 0}, 0},
        {{2000, 2, 29, 0, 0, 0, 0}, 951782400000},
        {{2024, 3, 31, 1, 0, 0, 0}, 1711846800000},
        {{1969, 12, 31, 23, 59, 59, 999}, -1},
        {{1900, 3, 1, 0, 0, 0, 0}, -2203891200000},
        {{2038, 1, 19, 3, 14, 8, 0}, 2147483648000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::FromUtc(c.utc), c.ms) << c.utc.ToString();
        EXPECT_EQ(Clock::ToUtc(c.ms), c.utc) << c.utc.ToString();
    }
}

TEST(Clock, OutOfRangeFieldsCarryOver) {
    EXPECT_EQ(Clock::ToUtc(Clock::FromUtc({2023, 13, 1, 0, 0, 0, 0})), (DateTime{2024, 1, 1, 0, 0, 0, 0}));
    // Day 0 is the day before the 1st, here 29 February as 2024 is a leap year. In the next check,
    // 25 hours and 61 minutes make one day, two hours and one minute.
    EXPECT_EQ(Clock::ToUtc(Clock::FromUtc({2024, 3, 0, 0, 0, 0, 0})), (DateTime{2024, 2, 29, 0, 0, 0, 0}));
    EXPECT_EQ(Clock::ToUtc(Clock::FromUtc({2024, 1, 1, 25, 61, 0, 0})), (DateTime{2024, 1, 2, 2, 1, 0, 0}));
    EXPECT_EQ(Clock::ToUtc(Clock::FromUtc({2024, 0, 1, 0, 0, 0, 0})), (DateTime{2023, 12, 1, 0, 0, 0, 0}));
}

TEST(Clock, AddDaysIsCalendarArithmetic) {
    struct Case {
        DateTime from;
        int days;
        DateTime to;
    };
    // Works on the fields alone, without a zone, so the time of day comes out unchanged. The last
    // case goes back 100 years: 100 * 365 days plus the 24 leap days from 1904 to 1996 make 36524.
    const std::vector<Case> cases = {
        {{2024, 1, 31, 9, 30, 0, 0}, 1, {2024, 2, 1, 9, 30, 0, 0}},
        {{2024, 2, 28, 0, 0, 0, 0}, 1, {2024, 2, 29, 0, 0, 0, 0}},
        {{2023, 2, 28, 0, 0, 0, 0}, 1, {2023, 3, 1, 0, 0, 0, 0}},
        {{2024, 12, 31, 23, 59, 59, 999}, 1, {2025, 1, 1, 23, 59, 59, 999}},
        {{2024, 3, 1, 12, 0, 0, 0}, -1, {2024, 2, 29, 12, 0, 0, 0}},
        {{2024, 1, 1, 8, 0, 0, 0}, 366, {2025, 1, 1, 8, 0, 0, 0}},
        {{2000, 1, 1, 0, 0, 0, 0}, -36524, {1900, 1, 1, 0, 0, 0, 0}},  // 1900 was no leap year
    };
    for (const Case& c : cases) EXPECT_EQ(Clock::AddDays(c.from, c.days), c.to) << c.from.ToString();
}

TEST(Clock, DayOfWeek) {
    EXPECT_EQ(Clock::DayOfWeek({1970, 1, 1}), 4);    // Thursday
    EXPECT_EQ(Clock::DayOfWeek({2000, 2, 29}), 2);   // Tuesday
    EXPECT_EQ(Clock::DayOfWeek({2024, 3, 31}), 0);   // Sunday
    // Five days before Thursday, 1 January 1970: 4 - 5 = -1 has to wrap round to 6 and not stay
    // negative.
    EXPECT_EQ(Clock::DayOfWeek({1969, 12, 27}), 6);  // Saturday
}

TEST_F(ClockInBerlin, LocalTimeFollowsSummerTime) {
    EXPECT_EQ(Clock::ToLocal(Utc(2024, 1, 15, 12)), (DateTime{2024, 1, 15, 13, 0, 0, 0}));
    EXPECT_EQ(Clock::ToLocal(Utc(2024, 7, 15, 12)), (DateTime{2024, 7, 15, 14, 0, 0, 0}));
    EXPECT_EQ(Clock::UtcOffsetMinutes(Utc(2024, 1, 15, 12)), 60);
    EXPECT_EQ(Clock::UtcOffsetMinutes(Utc(2024, 7, 15, 12)), 120);
    // The milliseconds must survive the way through the zone, and 14:00 in summer is 12:00 UTC.
    EXPECT_EQ(Clock::FromLocal({2024, 7, 15, 14, 0, 0, 250}), Utc(2024, 7, 15, 12) + 250);
    EXPECT_EQ(Clock::ToLocal(Utc(2023, 12, 31, 23, 30)), (DateTime{2024, 1, 1, 0, 30, 0, 0}));
}

TEST_F(ClockInBerlin, SkippedAndRepeatedHours) {
    // 2024-03-31: clocks jump from 02:00 to 03:00 (01:00 UTC). 2024-10-27: 03:00 back to 02:00.
    struct Case {
        const char* what;
        DateTime local;
        std::int64_t utc;
    };
    // In the gap, 02:30 is read with the winter offset of one hour, giving 01:30 UTC, the same
    // instant as 03:30 in summer time. In October 02:30 happens at 00:30 UTC and again at 01:30
    // UTC, and the earlier one is taken.
    const std::vector<Case> cases = {
        {"before the jump", {2024, 3, 31, 1, 30, 0, 0}, Utc(2024, 3, 31, 0, 30)},
        {"inside the gap moves forward", {2024, 3, 31, 2, 30, 0, 0}, Utc(2024, 3, 31, 1, 30)},
        {"after the jump", {2024, 3, 31, 3, 30, 0, 0}, Utc(2024, 3, 31, 1, 30)},
        {"repeated hour means the first", {2024, 10, 27, 2, 30, 0, 0}, Utc(2024, 10, 27, 0, 30)},
        {"after the repeat", {2024, 10, 27, 3, 30, 0, 0}, Utc(2024, 10, 27, 2, 30)},
        {"before the repeat", {2024, 10, 27, 1, 59, 0, 0}, Utc(2024, 10, 26, 23, 59)},
    };
    for (const Case& c : cases) EXPECT_EQ(Clock::FromLocal(c.local), c.utc) << c.what;
    // Both instants of the repeated hour read the same on the wall.
    EXPECT_EQ(Clock::ToLocal(Utc(2024, 10, 27, 0, 30)), Clock::ToLocal(Utc(2024, 10, 27, 1, 30)));
    // A skipped time does not survive the round trip: 02:30 goes in and 03:30 comes back.
    EXPECT_EQ(Clock::ToLocal(Utc(2024, 3, 31, 1, 30)), (DateTime{2024, 3, 31, 3, 30, 0, 0}));
}

TEST_F(ClockInBerlin, LocalDaysAndMidnights) {
    const std::int64_t sundayNoon = Clock::FromLocal({2024, 3, 31, 12, 0, 0, 0});
    // Midnight on this Sunday is still winter time, so it is 23:00 UTC the day before, although
    // noon is already summer time. Using the offset of noon would miss it by an hour.
    EXPECT_EQ(Clock::StartOfLocalDay(sundayNoon), Utc(2024, 3, 30, 23));
    // An instant that is itself a midnight is its own start of day. Monday's is in summer time,
    // hence 22:00 UTC.
    EXPECT_EQ(Clock::StartOfLocalDay(Clock::FromLocal({2024, 4, 1, 0, 0, 0, 0})), Utc(2024, 3, 31, 22));
    const std::int64_t lateSaturday = Clock::FromLocal({2024, 3, 30, 23, 59, 0, 0});
    const std::int64_t earlySunday = Clock::FromLocal({2024, 3, 31, 0, 1, 0, 0});
    // The two instants are only two minutes apart. What counts is the change of date, not the
    // hours that have passed, and the sign follows the order of the arguments.
    EXPECT_EQ(Clock::LocalDaysBetween(lateSaturday, earlySunday), 1);
    EXPECT_EQ(Clock::LocalDaysBetween(earlySunday, sundayNoon), 0);
    EXPECT_EQ(Clock::LocalDaysBetween(earlySunday, lateSaturday), -1);
    EXPECT_EQ(Clock::LocalDaysBetween(sundayNoon, Clock::AddLocalDays(sundayNoon, 40)), 40);
}

TEST_F(ClockInBerlin, NowCanBePinnedAndAdvanced) {
    Clock::SetNowForTests(Utc(2024, 5, 1, 10));
    EXPECT_EQ(Clock::NowUtcMs(), Utc(2024, 5, 1, 10));
    Clock::AdvanceNowForTests(kHour);
    EXPECT_EQ(Clock::NowUtcMs(), Utc(2024, 5, 1, 11));
    // 11:00 UTC in May is 13:00 in Berlin, so the pinned time goes through the zone like a real
    // one.
    EXPECT_EQ(Clock::ToLocal(Clock::NowUtcMs()).hour, 13);
    Clock::ClearNowOverride();
    const auto system = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // With the override gone the real clock is back. The two readings are taken one after the
    // other, so they may differ; a minute is allowed.
    EXPECT_NEAR(static_cast<double>(Clock::NowUtcMs()), static_cast<double>(system), 60000.0);
}

TEST_F(ClockInBerlin, UnknownZoneIsRefusedAndLogged) {
    std::vector<std::string> errors;
    // The errors are expected, so they are kept out of the output while this test runs.
    Log::SetEcho(false);
    // The listener writes into a local vector and must be removed before that vector is gone. The
    // checks in between are EXPECT and not ASSERT, as an early return would skip the removal.
    const int key = Log::AddListener([&](const LogMessage& message) {
        if (message.level == LogLevel::Error) errors.push_back(message.text);
    });
    EXPECT_FALSE(Clock::SetTimeZoneForTests("Europe/Atlantis"));
    EXPECT_FALSE(Clock::SetTimeZoneForTests("../etc/passwd"));
    EXPECT_FALSE(Clock::SetTimeZoneForTests(""));
    Log::RemoveListener(key);
    Log::SetEcho(true);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(Clock::UtcOffsetMinutes(Utc(2024, 7, 1, 0)), 120);  // still Berlin
}

TEST(Clock, ClearingTheZoneOverrideRestoresTheProcessZone) {
    // Gives the process a zone of its own that differs from both overrides, so the last checks can
    // tell which one was restored.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    ASSERT_TRUE(Clock::SetTimeZoneForTests("Europe/Berlin"));
    // A second override on top of the first must not take Berlin for the zone to go back to;
    // clearing once has to lead straight to Tokyo.
    ASSERT_TRUE(Clock::SetTimeZoneForTests("America/New_York"));
    EXPECT_EQ(Clock::UtcOffsetMinutes(Utc(2024, 1, 1, 0)), -300);
    Clock::ClearTimeZoneOverride();
    EXPECT_EQ(std::string(std::getenv("TZ")), "Asia/Tokyo");
    EXPECT_EQ(Clock::UtcOffsetMinutes(Utc(2024, 1, 1, 0)), 540);
}

// A local day's length in hours, from one midnight to the next.
struct DayLengthCase {
    const char* zone;
    // The day before the clock change, so that going one day on from 03:00 or later crosses it.
    DateTime day;
    int hours;
};

// GoogleTest finds this by argument type and uses it to show the parameter in its messages.
void PrintTo(const DayLengthCase& c, std::ostream* out) {
    *out << c.zone << " " << c.day.year << "-" << c.day.month << "-" << c.day.day;
}

class ClockDayLength : public ::testing::TestWithParam<DayLengthCase> {
protected:
    void TearDown() override { Clock::ClearTimeZoneOverride(); }
};

TEST_P(ClockDayLength, AddLocalDaysKeepsTheWallClockTime) {
    const DayLengthCase& c = GetParam();
    ASSERT_TRUE(Clock::SetTimeZoneForTests(c.zone));
    // Every start from 03:00 on has the clock change inside the following day, in all these zones.
    for (int hour : {3, 12, 23}) {
        // Only the hour is varied. 03:00 is the earliest start used because one day on it lands
        // just past the change, and not inside a skipped or repeated hour.
        DateTime start = c.day;
        start.hour = hour;
        const std::int64_t before = Clock::FromLocal(start);
        const std::int64_t after = Clock::AddLocalDays(before, 1);
        // For Berlin on 30 March, 03:00 is 02:00 UTC, and 03:00 on the 31st is 01:00 UTC: the wall
        // clock moved by a day, but only 23 hours have passed.
        EXPECT_EQ(after - before, c.hours * kHour) << c.zone << " " << start.ToString();
        DateTime expected = Clock::AddDays(start, 1);
        EXPECT_EQ(Clock::ToLocal(after), expected) << c.zone << " " << start.ToString();
        // Going back a day must undo the step exactly, also across the change, so a fixed 24 hours
        // would fail in either direction.
        EXPECT_EQ(Clock::AddLocalDays(after, -1), before) << c.zone << " " << start.ToString();
    }
}

// Each zone with a clock change has a short day of 23 hours; most also have a long one of 25.
// Sydney has them in the opposite seasons, and the zone written as a rule string gives its offsets
// and change dates itself. The two 24-hour rows have no change.
INSTANTIATE_TEST_SUITE_P(Zones, ClockDayLength,
                         ::testing::Values(DayLengthCase{"Europe/Berlin", {2024, 3, 30}, 23},
                                           DayLengthCase{"Europe/Berlin", {2024, 10, 26}, 25},
                                           DayLengthCase{"Europe/Berlin", {2024, 6, 1}, 24},
                                           DayLengthCase{"America/New_York", {2024, 3, 9}, 23},
                                           DayLengthCase{"America/New_York", {2024, 11, 2}, 25},
                                           DayLengthCase{"Australia/Sydney", {2024, 10, 5}, 23},
                                           DayLengthCase{"Australia/Sydney", {2024, 4, 6}, 25},
                                           DayLengthCase{"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 30}, 23},
                                           DayLengthCase{"UTC", {2024, 3, 30}, 24}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each has to be unique. Zones such as Berlin occur
                             // several times, so the date is added.
                             const DayLengthCase& c = info.param;
                             return testnames::Sanitised(c.zone) + "_" + std::to_string(c.day.year) + "_" +
                                    std::to_string(c.day.month) + "_" + std::to_string(c.day.day);
                         });

}  // namespace
}  // namespace engine
