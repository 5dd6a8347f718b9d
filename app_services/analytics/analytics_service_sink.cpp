/*
 * Turns each analytics event into a call to the analytics service, with the name and text values
 * cut to fixed lengths. Subscribe attaches Log once, guarded by a flag; Log then picks the form by
 * event name and converts the fields through GetParameter. An event is sent only after all its
 * parameters are built, so an exception on the way drops it whole.
 */
#include "app_services/analytics/analytics_service_sink.hpp"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "engine/core/log.hpp"
#include "framework/base/utils.hpp"

namespace Zorv::AnalyticsLog {
namespace {

// The first `count` characters of UTF-8 text (never splitting a character).
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    // Each pass steps over one lead byte and then its continuation bytes, those of the form
    // 10xxxxxx. For "héllo" and a count of 2, the position goes from 0 to 1 to 3, and the result
    // is the three bytes of "hé".
    for (std::size_t seen = 0; at < text.size(); ++seen) {
        if (seen == count) break;
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(text.substr(0, at));
}

// Returns a view into the given text, so that text must outlive the result. Text made only of
// white space gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // For "  ab " the first kept position is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Returns a reference into the list, valid only as long as the list is. With several "message"
// fields the first one counts.
const AnalyticsValue& MessageOf(const AnalyticsFields& fields) {
    for (const auto& [key, value] : fields) {
        if (key == "message") return value;
    }
    throw std::invalid_argument("the LogScreen event has no field \"message\"");
}

// Text is returned as it is, neither trimmed nor cut, so a screen name is not bound by the length
// limit that GetParameter applies.
std::string TextOf(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return AnalyticsManager::ConvertFieldsToString(AnalyticsFields{{"", value}}).substr(1);  // after ":"
}

}  // namespace

void AnalyticsServiceSink::Subscribe() {
    if (subscribed) return;
    engine::Log::Info(std::string(AnalyticsManager::log_tag) + "Initialization of analytics services");
    AnalyticsManager::OnLogEvent() += AnalyticsManager::Sink(&AnalyticsServiceSink::Log);
    subscribed = true;
}

// Unlike the runtime sink's conversion, a field without a value does not fail the event here.
engine::AnalyticsParameter AnalyticsServiceSink::GetParameter(const std::string& key, const AnalyticsValue& value) {
    return std::visit(
        [&key](const auto& v) -> engine::AnalyticsParameter {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {key, std::int64_t{0}};
            } else if constexpr (std::is_integral_v<T>) {
                return {key, static_cast<std::int64_t>(v)};
            } else if constexpr (std::is_floating_point_v<T>) {
                return {key, static_cast<double>(v)};
            } else {
                // Trimming comes first, so leading spaces do not use up the 100 characters: three
                // spaces before 100 letters still leave all 100 letters.
                return {key, FirstCharacters(Trim(v), kMaxTextLength)};
            }
        },
        value);
}

void AnalyticsServiceSink::Log(const std::string& _event, const AnalyticsFields* fields) {
    try {
        // The name is cut before the comparisons; the special names are far shorter than 40
        // characters, so cutting cannot turn a longer name into one of them.
        const std::string name = FirstCharacters(_event, kMaxNameLength);
        engine::AnalyticsService& service = engine::AnalyticsService::Service();
        if (name == "CloseApplication" || name == "StartApplication") {
            service.LogEvent(name);
            return;
        }
        if (name == "LogScreen") {
            // A null list is logged as an error, while an empty one is dropped silently on the
            // next line.
            if (!fields) throw std::invalid_argument("the LogScreen event has no fields");
            if (fields->empty()) return;
            engine::AnalyticsParameters parameters;
            parameters.push_back({screen_name_parameter, TextOf(MessageOf(*fields))});
            parameters.push_back({screen_class_parameter, std::string(screen_class)});
            for (const auto& [key, value] : *fields) {
                // Skips each field called "message", including repeats, because its value already
                // travels as the screen name.
                if (key != "message") parameters.push_back(GetParameter(key, value));
            }
            service.LogEvent(screen_view_event, parameters);
            return;
        }
        if (!fields || fields->empty()) {
            service.LogEvent(name);
            return;
        }
        engine::AnalyticsParameters parameters;
        for (const auto& [key, value] : *fields) parameters.push_back(GetParameter(key, value));
        service.LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "AnalyticsServiceSink: ");
    }
}

}  // namespace Zorv::AnalyticsLog
