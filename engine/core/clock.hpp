#pragma once
// Wall-clock time for what the calendar decides: daily rewards, "come back tomorrow" notices,
// dates shown to the player. Game timing never reads it (use engine::Time).
//
// Instants are UTC milliseconds since 1970-01-01 (int64). Local date-times go through the system
// time zone (TZ), so day arithmetic stays right across daylight-saving changes: AddLocalDays keeps
// the wall-clock time, which makes that day 23 or 25 hours long.
// Local times that do not exist (the hour skipped in spring) move forward by the gap; local times
// that happen twice (the hour repeated in autumn) mean the first of the two.
//
// Tests pin "now" with SetNowForTests and the zone with SetTimeZoneForTests.
// Global state: the now override and the zone override (main thread only).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and wall-clock time. month is 1..12, day 1..31, hour 0..23. Fields out of range
// are carried over when converted (month 13 is January of the next year, day 0 the last of the
// month before), as mktime does.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTime&) const = default;
    std::string ToString() const;  // "2024-03-31 02:30:00.000"
};

class Clock {
public:
    static std::int64_t NowUtcMs();

    static DateTime ToLocal(std::int64_t utcMs);
    static std::int64_t FromLocal(const DateTime& local);
    static DateTime ToUtc(std::int64_t utcMs);
    static std::int64_t FromUtc(const DateTime& utc);
    // Local offset from UTC at that instant, in minutes (Berlin in summer: 120).
    static int UtcOffsetMinutes(std::int64_t utcMs);

    // Calendar arithmetic on a local date; the time of day is kept. The result is normalised.
    static DateTime AddDays(const DateTime& local, int days);
    // The same local wall-clock time days later (or earlier), as an instant.
    static std::int64_t AddLocalDays(std::int64_t utcMs, int days);
    // Local midnight that begins the day containing utcMs.
    static std::int64_t StartOfLocalDay(std::int64_t utcMs);
    // Whole local calendar days from one instant to another (yesterday 23:59 to today 00:01 is 1).
    static int LocalDaysBetween(std::int64_t fromUtcMs, std::int64_t toUtcMs);
    // 0 = Sunday .. 6 = Saturday.
    static int DayOfWeek(const DateTime& date);

    static void SetNowForTests(std::int64_t utcMs);
    static void AdvanceNowForTests(std::int64_t milliseconds);
    static void ClearNowOverride();
    // An IANA name ("Europe/Berlin") or a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3"). An unknown
    // name is logged and refused (returns false) rather than silently meaning UTC.
    static bool SetTimeZoneForTests(std::string_view zone);
    // Puts back the TZ the process had before the first override.
    static void ClearTimeZoneOverride();

private:
    static inline std::optional<std::int64_t> nowOverride_;
    static inline bool zoneOverridden_ = false;
    static inline std::optional<std::string> originalZone_;
};

}  // namespace engine
