/*
 * Holds the non-template helpers: failure logging, platform queries, text clean-up, rates and time
 * stamps. SetCurrentTimeToPref and HasTimePassed form a pair that shares a preference key and a
 * format, decimal UTC milliseconds, so a change to one must be matched in the other.
 */
#include "framework/base/utils.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/catched_exception.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv {

void Utils::LogException(const std::exception& e, std::string_view prefix) {
    CatchedException wrapped(prefix, e);
    engine::Log::Exception(engine::TypeName<CatchedException>(), wrapped.message(), wrapped.stackTrace());
}

bool Utils::isEditor() { return engine::Application::isEditor(); }

engine::RuntimePlatform Utils::GetTargetPlatform() { return engine::Application::platform(); }

bool Utils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void Utils::SetCurrentTimeToPref(std::string_view key) {
    engine::Prefs::SetString(key, std::to_string(engine::Clock::NowUtcMs()));
    NextFrameCall::SavePrefs();
}

bool Utils::HasTimePassed(std::string_view key, int days, bool defVal) {
    // Widened to 64 bits before multiplying: 25 days are already 2,160,000,000 ms, more than a
    // 32-bit int holds.
    return HasTimePassed(key, std::chrono::milliseconds(std::int64_t{days} * 24 * 60 * 60 * 1000), defVal);
}

bool Utils::HasTimePassed(std::string_view key, std::chrono::milliseconds delay, bool defVal) {
    std::string stored = engine::Prefs::GetString(key, "");
    if (stored.empty()) return defVal;
    std::int64_t stamp = 0;
    auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), stamp);
    // The whole text must be a number; "123x" counts as no stamp and gives defVal.
    if (error != std::errc() || end != stored.data() + stored.size()) return defVal;
    // A stamp from a damaged or edited file can sit at the clock's ends; past them the deadline
    // is never reached (or always passed), with no overflow.
    std::int64_t deadline = 0;
    // A sum overflows only when both parts have the same sign, so the delay's sign tells which end
    // was passed: a positive delay gives false, a negative one true.
    if (__builtin_add_overflow(stamp, delay.count(), &deadline)) return delay.count() < 0;
    // Strictly later: stamp 1000 with delay 500 is still false at 1500 and true at 1501.
    return engine::Clock::NowUtcMs() > deadline;
}

std::string Utils::UnencodeHtml(std::string_view text) {
    std::string result(text);
    std::size_t at = 0;
    while ((at = result.find("&#", at)) != std::string::npos) {
        std::size_t end = result.find(';', at + 2);
        if (end == std::string::npos) break;
        // The position stays put because the following text moves into the gap: "a&#39;b" loses
        // five characters at index 1 and becomes "ab".
        result.erase(at, end - at + 1);
    }
    return result;
}

float Utils::CalcMultiplier(float current, float target, float duration) {
    // Avoids a division by zero; callers get rate 0, which means no movement.
    if (duration == 0.f) return 0.f;
    return std::fabs(target - current) / duration;
}

float Utils::CalcMultiplier(engine::Vector2 current, engine::Vector2 target, float duration) {
    if (duration == 0.f) return 0.f;
    return (target - current).magnitude() / duration;
}

float Utils::CalcMultiplier(engine::Vector3 current, engine::Vector3 target, float duration) {
    if (duration == 0.f) return 0.f;
    return (target - current).magnitude() / duration;
}

}  // namespace Zorv
