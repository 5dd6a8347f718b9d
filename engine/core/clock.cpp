/*
 * Converts between UTC milliseconds and calendar fields, and does day arithmetic in the local
 * zone. The calendar maths is done here in plain integers; the system library is asked only for
 * the zone's offset at a given instant. Local times are handled by shifting an instant by that
 * offset and reading the result as if it were UTC, and FromLocal does the harder reverse step. The
 * overrides for the current time and for TZ are process-wide state that these functions read
 * without locking.
 */
#include "engine/core/clock.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMsPerDay = kSecondsPerDay * kMsPerSecond;

// Integer division in C++ rounds toward zero; this rounds down, so times before 1970 fall in the
// right second and day. FloorDiv(-1, 1000) is -1, not 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12), using eras of 400 years so
// the leap rules repeat exactly.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;                        // 0..399
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;             // March = 0
    // The fraction gives the days before each month counted from March: 0, 31, 61, 92 and so on.
    // The day is simply added.
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;  // 0..365
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 is the day number of 1970-01-01 counted from
    // 0000-03-01. For that date the era is 4 and the day of era 135080, so the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil; it sets only year, month and day and leaves the time fields alone.
void CivilFromDays(std::int64_t days, DateTime& out) {
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;  // 0..146096
    // Takes out the leap days before dividing by 365. On the era's last day, 146096, this gives
    // 146096 - 100 + 4 - 1 = 145999, hence year 399; without the last term it would be 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Reverses the month formula: day of year 306 gives 10, which is January.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    out.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

// Milliseconds since the epoch of the fields read as if they were UTC, carrying any field that is
// out of range into the next larger one.
std::int64_t FieldsToMs(const DateTime& t) {
    // Zero-based months let the floor division carry both ways: month 13 becomes January of the
    // next year, month 0 December of the year before.
    const std::int64_t monthIndex = static_cast<std::int64_t>(t.month) - 1;
    const std::int64_t year = t.year + FloorDiv(monthIndex, 12);
    const int month = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
    // Counting from the first of the month lets any day number carry, so day 0 is the last day of
    // the month before. The time fields carry by being summed.
    const std::int64_t days = DaysFromCivil(year, month, 1) + (static_cast<std::int64_t>(t.day) - 1);
    const std::int64_t seconds = days * kSecondsPerDay + static_cast<std::int64_t>(t.hour) * 3600 +
                                 static_cast<std::int64_t>(t.minute) * 60 + t.second;
    return seconds * kMsPerSecond + t.millisecond;
}

DateTime MsToFields(std::int64_t ms) {
    DateTime t;
    // Rounding down keeps the rest within 0 to 86399999. For ms = -1 the day is -1 and the rest
    // 86399999, giving 1969-12-31 23:59:59.999.
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
    std::int64_t rest = ms - days * kMsPerDay;
    CivilFromDays(days, t);
    t.hour = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    t.minute = static_cast<int>(rest / 60000);
    rest %= 60000;
    t.second = static_cast<int>(rest / 1000);
    t.millisecond = static_cast<int>(rest % 1000);
    return t;
}

// Seconds east of UTC in the current zone at a UTC instant.
std::int64_t OffsetSeconds(std::int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    // If the system cannot convert the instant, the offset falls back to 0, as in UTC.
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

bool LooksLikePosixRule(std::string_view zone) {
    // "EST5EDT", "UTC0", "<+03>-3": a standard-time name followed by an offset.
    for (char c : zone) {
        if (c >= '0' && c <= '9') return true;
    }
    return false;
}

bool ZoneFileExists(std::string_view zone) {
    std::string name(zone);
    // POSIX allows a colon before a zone file name; it is not part of the path.
    if (!name.empty() && name.front() == ':') name.erase(0, 1);
    if (name.empty() || name.find("..") != std::string::npos) return false;
    // With an error code, a missing or unreadable path gives false instead of throwing.
    std::error_code error;
    if (name.front() == '/') return std::filesystem::is_regular_file(name, error);
    const char* tzdir = std::getenv("TZDIR");
    const std::filesystem::path base = (tzdir != nullptr && *tzdir != '\0') ? tzdir : "/usr/share/zoneinfo";
    return std::filesystem::is_regular_file(base / name, error);
}

}  // namespace

std::string DateTime::ToString() const {
    char text[64];
    // Prints the fields as they stand, without carrying those out of range.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute,
                  second, millisecond);
    return text;
}

std::int64_t Clock::NowUtcMs() {
    // A pinned time stands still until it is set, advanced or cleared.
    if (nowOverride_) return *nowOverride_;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

DateTime Clock::ToUtc(std::int64_t utcMs) {
    return MsToFields(utcMs);
}

std::int64_t Clock::FromUtc(const DateTime& utc) {
    return FieldsToMs(utc);
}

int Clock::UtcOffsetMinutes(std::int64_t utcMs) {
    // Offsets with odd seconds lose them in the division.
    return static_cast<int>(OffsetSeconds(FloorDiv(utcMs, kMsPerSecond)) / 60);
}

DateTime Clock::ToLocal(std::int64_t utcMs) {
    const std::int64_t offsetMs = OffsetSeconds(FloorDiv(utcMs, kMsPerSecond)) * kMsPerSecond;
    return MsToFields(utcMs + offsetMs);
}

// Tries the wall time with the offsets in force before and after any nearby change. In Berlin on
// 2024-10-27, 02:30 fits both +2 h (00:30 UTC) and +1 h (01:30 UTC), and the earlier one is
// returned.
std::int64_t Clock::FromLocal(const DateTime& local) {
    const std::int64_t wallMs = FieldsToMs(local);
    const std::int64_t wallSeconds = FloorDiv(wallMs, kMsPerSecond);
    // The offsets a day either side cover any change near this wall time (real zones change at
    // most once in two days). A candidate is right when its own offset is the one assumed.
    const std::int64_t offsetBefore = OffsetSeconds(wallSeconds - kSecondsPerDay);
    const std::int64_t offsetAfter = OffsetSeconds(wallSeconds + kSecondsPerDay);
    const std::int64_t withOffsetAfter = wallMs - offsetAfter * kMsPerSecond;
    const std::int64_t withOffsetBefore = wallMs - offsetBefore * kMsPerSecond;
    // On 2024-03-31 in Berlin, 02:30 fits neither: +2 h gives 00:30 UTC, where +1 h still holds,
    // and +1 h gives 01:30 UTC, where +2 h already does.
    const bool afterFits = OffsetSeconds(FloorDiv(withOffsetAfter, kMsPerSecond)) == offsetAfter;
    const bool beforeFits = OffsetSeconds(FloorDiv(withOffsetBefore, kMsPerSecond)) == offsetBefore;
    if (afterFits && beforeFits)
        return withOffsetAfter < withOffsetBefore ? withOffsetAfter : withOffsetBefore;
    if (afterFits) return withOffsetAfter;
    if (beforeFits) return withOffsetBefore;
    // In a spring gap: read the wall time with the offset before the change, which lands the
    // length of the gap later on the new clock (02:30 becomes 03:30).
    return withOffsetBefore;
}

// Works on the fields alone and never consults the zone, so the result may be a local time that
// does not exist; FromLocal settles that.
DateTime Clock::AddDays(const DateTime& local, int days) {
    return MsToFields(FieldsToMs(local) + static_cast<std::int64_t>(days) * kMsPerDay);
}

// Adding 24 hours to the instant would shift the wall clock across a change. In Berlin, noon on
// 2024-03-30 is 11:00 UTC, but noon a day later is 10:00 UTC.
std::int64_t Clock::AddLocalDays(std::int64_t utcMs, int days) {
    return FromLocal(AddDays(ToLocal(utcMs), days));
}

std::int64_t Clock::StartOfLocalDay(std::int64_t utcMs) {
    DateTime local = ToLocal(utcMs);
    local.hour = local.minute = local.second = local.millisecond = 0;
    // Where a change skips midnight itself, FromLocal moves the result to the first moment after
    // the gap.
    return FromLocal(local);
}

// Compares dates, not elapsed time; the result is negative when the second instant falls on an
// earlier date.
int Clock::LocalDaysBetween(std::int64_t fromUtcMs, std::int64_t toUtcMs) {
    const DateTime from = ToLocal(fromUtcMs);
    const DateTime to = ToLocal(toUtcMs);
    return static_cast<int>(DaysFromCivil(to.year, to.month, to.day) -
                            DaysFromCivil(from.year, from.month, from.day));
}

// Day 0 gives 4. Adding 7 before the last remainder keeps earlier dates from going negative: day
// -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
int Clock::DayOfWeek(const DateTime& date) {
    const std::int64_t days = FloorDiv(FieldsToMs(date), kMsPerDay);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

void Clock::SetNowForTests(std::int64_t utcMs) {
    nowOverride_ = utcMs;
}

void Clock::AdvanceNowForTests(std::int64_t milliseconds) {
    // Without an override this starts from the real time and pins the result, so the clock stops
    // there.
    nowOverride_ = NowUtcMs() + milliseconds;
}

void Clock::ClearNowOverride() {
    nowOverride_.reset();
}

bool Clock::SetTimeZoneForTests(std::string_view zone) {
    if (zone.empty() || !(ZoneFileExists(zone) || LooksLikePosixRule(zone))) {
        Log::Error("Clock: unknown time zone \"" + std::string(zone) + "\"; keeping the current one");
        return false;
    }
    // Only the first override saves TZ; a second one would otherwise save the test's own zone as
    // the original.
    if (!zoneOverridden_) {
        const char* current = std::getenv("TZ");
        originalZone_ = current != nullptr ? std::optional<std::string>(current) : std::nullopt;
        zoneOverridden_ = true;
    }
    // A string_view need not end in a null character, so it is copied before setenv reads it.
    setenv("TZ", std::string(zone).c_str(), 1);
    // localtime_r is not required to notice a changed TZ by itself; tzset applies it.
    tzset();
    return true;
}

void Clock::ClearTimeZoneOverride() {
    if (!zoneOverridden_) return;
    if (originalZone_) {
        setenv("TZ", originalZone_->c_str(), 1);
    } else {
        // An absent TZ means the system's default zone, so it is removed rather than set to an
        // empty text.
        unsetenv("TZ");
    }
    tzset();
    zoneOverridden_ = false;
    originalZone_.reset();
}

}  // namespace engine
