/*
 * Checks each event name and hands accepted events to the subscribed sinks, while a scene-change
 * handler feeds screen names into the same path. The enum overload of Log turns its value into a
 * name and an optional "message" field, then calls the string overload, which does the checking
 * and delivery. OnActiveSceneChanged builds a message, lets the screen-view hook edit a copy, and
 * logs it through the enum overload. Members that log or hand out a hook call EnsureInitialised
 * first, which subscribes to scene changes once.
 */
#include "framework/analytics/analytics_manager.hpp"

#include <charconv>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/platform.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv {
namespace {

// Event names are limited the way the analytics service counts them: in UTF-16 units, so a
// character outside the basic plane counts twice.
int Utf16Length(std::string_view text) {
    int units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        // A lead byte of 0xF0 or more starts a four-byte character, a surrogate pair in UTF-16, so
        // an emoji of that size counts 2 while a two-byte "é" counts 1.
        units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

// Without a format or precision, to_chars writes the shortest digits that read back as the same
// value of that type: 0.1f gives "0.1", where std::to_string would give "0.100000".
template <class F>
std::string ShortestText(F value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) return "";
    return std::string(buffer, end);
}

std::string ValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return "";
            } else if constexpr (std::is_floating_point_v<T>) {
                return ShortestText(v);
            } else {
                return std::to_string(v);
            }
        },
        value);
}

}  // namespace

AnalyticsManager::LogEventHook& AnalyticsManager::LogEventHook::operator+=(Sink sink) {
    if (sink) sinks_.push_back(std::move(sink));
    return *this;
}

AnalyticsManager::LogEventHook& AnalyticsManager::LogEventHook::operator-=(const Sink& sink) {
    for (auto it = sinks_.rbegin(); it != sinks_.rend(); ++it) {
        if (*it == sink) {
            // A reverse iterator's base() is one past its element, hence the step: for A, B, A the
            // match is index 2, base() is 3 and next(it).base() is 2, so the last A goes.
            sinks_.erase(std::next(it).base());
            break;
        }
    }
    return *this;
}

void AnalyticsManager::Init() { EnsureInitialised(); }

void AnalyticsManager::EnsureInitialised() {
    if (initialised_) return;
    initialised_ = true;
    engine::SceneManager::activeSceneChanged() += &AnalyticsManager::OnActiveSceneChanged;
    // Posted instead of logged here, so sinks added right after the manager comes up are on the
    // list when the start event is sent.
    NextFrameCall::Add(&AnalyticsManager::LogStartApplication);
}

void AnalyticsManager::LogStartApplication() { Log(AnalyticsEvents::StartApplication); }

void AnalyticsManager::Log(std::string_view eventName, const AnalyticsFields* fields) {
    EnsureInitialised();
    // Checked before the platform test, so a bad name is reported on desktop too.
    int length = Utf16Length(eventName);
    if (length < 1 || length > kMaxEventNameLength) {
        engine::Log::Error(std::string(log_tag) + "Invalid parameter name: Param names can be 1.." +
                           std::to_string(kMaxEventNameLength) + " characters long!");
        return;
    }
    if (!engine::Application::isMobilePlatform()) return;
    if (!onLogEvent_) return;

    const std::string name(eventName);
    // A sink may add or remove sinks while it runs; those changes count from the next event.
    const std::vector<Sink> snapshot = onLogEvent_.sinks_;
    bool lostTargets = false;
    for (const Sink& sink : snapshot) {
        if (!sink.TargetAlive()) {
            lostTargets = true;
            continue;
        }
        // Each sink on its own: one that fails must not cost the others the event.
        try {
            sink(name, fields);
        } catch (const std::exception& e) {
            Utils::LogException(e, log_tag);
        } catch (...) {
            engine::Log::Error(std::string(log_tag) + "a sink failed with a non-standard failure");
        }
    }
    // The sweep runs on the live list after the loop, so sinks added during the calls stay.
    if (lostTargets) std::erase_if(onLogEvent_.sinks_, [](const Sink& s) { return !s.TargetAlive(); });
}

void AnalyticsManager::Log(AnalyticsEvents event, std::string_view value) {
    const std::string name = AnalyticsEventName(event);
    if (value.empty()) {
        Log(name, nullptr);
        return;
    }
    // A local: the pointer passed below is valid until Log returns, which is enough because the
    // sinks run inside that call.
    const AnalyticsFields fields{{"message", std::string(value)}};
    Log(name, &fields);
}

AnalyticsManager::LogEventHook& AnalyticsManager::OnLogEvent() {
    EnsureInitialised();
    return onLogEvent_;
}

AnalyticsManager::ScreenViewHook& AnalyticsManager::OnScreenViewLog() {
    EnsureInitialised();
    return onScreenViewLog_;
}

std::string AnalyticsManager::ConvertFieldsToString(const AnalyticsFields* fields) {
    EnsureInitialised();
    if (!fields) return "";
    std::string text;
    for (const auto& [key, value] : *fields) {
        if (!text.empty()) text += ";";
        text += key;
        text += ":";
        text += ValueText(value);
    }
    return text;
}

void AnalyticsManager::OnActiveSceneChanged(engine::Scene /*previous*/, engine::Scene next) {
    std::string message = next.name();
    if (message == "None") return;
    if (game_mode > 0) message += "_" + std::to_string(game_mode);
    if (onScreenViewLog_) {
        // The hook works on a copy, so a failure half-way through leaves the message as it was.
        std::string rewritten = message;
        try {
            onScreenViewLog_(rewritten, next);
            message = std::move(rewritten);
        } catch (const std::exception& e) {
            Utils::LogException(e, "AnalyticsManager OnScreenViewLog");
        } catch (...) {
            engine::Log::Error("AnalyticsManager OnScreenViewLog failed with a non-standard failure");
        }
    }
    // A hook that blanks the message cancels the screen event; without this check an empty value
    // would go out as LogScreen with no fields.
    if (message.empty()) return;
    Log(AnalyticsEvents::LogScreen, message);
}

void AnalyticsManager::ResetForTests() {
    if (initialised_) engine::SceneManager::activeSceneChanged() -= &AnalyticsManager::OnActiveSceneChanged;
    initialised_ = false;
    onLogEvent_.Clear();
    onScreenViewLog_ = nullptr;
    game_mode = 0;
}

}  // namespace Zorv
