/*
 * Subscrbe attaches Log to the analytics manager's event, and Log sends each event on to the
 * runtime's analytics in one of three forms: name only, a single screen value, or all fields
 * converted. Conversion errors travel as exceptions up to Log, which catches them so that they do
 * not reach the code that raised the event. RegisterAnalyticsSinksStartup also registers the
 * service sink, in a later start-up phase.
 */
#include "app_services/analytics/analytics_runtime_sink.hpp"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "app_services/analytics/analytics_service_sink.hpp"
#include "engine/core/startup.hpp"
#include "engine/platform/services/analytics_service.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/utils.hpp"

namespace Zorv::AnalyticsLog {
namespace {

// Numbers are widened to the types the engine takes: int to 64 bits, float to double. The text
// fallback formats the value as a field with an empty key, which yields a colon and the value, and
// substr(1) drops the colon: ":7" becomes "7".
engine::AnalyticsValue Convert(const AnalyticsValue& value) {
    return std::visit(
        [&value](const auto& v) -> engine::AnalyticsValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                throw std::invalid_argument("a field has no value");
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, int>) {
                return std::int64_t{v};
            } else if constexpr (std::is_same_v<T, float>) {
                return static_cast<double>(v);
            } else {
                // Everything else travels as its text.
                return AnalyticsManager::ConvertFieldsToString(AnalyticsFields{{"", value}}).substr(1);
            }
        },
        value);
}

// Keeps the order of the fields. One field without a value throws out of the loop, so the event is
// dropped whole and not sent with a gap.
engine::AnalyticsParameters ConvertAll(const AnalyticsFields& fields) {
    engine::AnalyticsParameters parameters;
    parameters.reserve(fields.size());
    for (const auto& [key, value] : fields) parameters.push_back({key, Convert(value)});
    return parameters;
}

}  // namespace

void AnalyticsRuntimeSink::Subscrbe() {
    AwakeStatic::Done("Zorv::AnalyticsLog::AnalyticsRuntimeSink");
    // The runtime's analytics stand-in keeps no tracking or device statistics, so on iOS there is
    // nothing to switch off.
    const AnalyticsManager::Sink sink(&AnalyticsRuntimeSink::Log);
    // Removing the sink before adding it keeps it attached once however often this runs; a plain
    // add could deliver each event twice. This works because both operations use an equal sink,
    // built from the same static function.
    AnalyticsManager::OnLogEvent() -= sink;
    AnalyticsManager::OnLogEvent() += sink;
}

void AnalyticsRuntimeSink::Log(const std::string& _event, const AnalyticsFields* fields) {
    try {
        engine::AnalyticsService& runtime = engine::AnalyticsService::Runtime();
        if (_event == "CloseApplication" || _event == "StartApplication") {
            runtime.LogEvent(_event);
            return;
        }
        if (_event == "LogScreen") {
            // A screen event without fields is dropped silently, whereas one that has fields but
            // no "message" throws below and is logged.
            if (!fields || fields->empty()) return;
            for (const auto& [key, value] : *fields) {
                if (key != "message") continue;
                // The value is sent under a new key, "screen", by building a one-field list. The
                // first "message" wins and the other fields are left out: message "Map" with level
                // 3 sends only screen "Map".
                runtime.LogEvent("LogScreen", ConvertAll(AnalyticsFields{{screen_value, value}}));
                return;
            }
            throw std::invalid_argument("the LogScreen event has no field \"message\"");
        }
        if (!fields || fields->empty()) {
            runtime.LogEvent(_event);
            return;
        }
        runtime.LogEvent(_event, ConvertAll(*fields));
    } catch (const std::exception& e) {
        Utils::LogException(e, "Runtime Analytics");
    }
}

// Only registers the two initialisers; nothing is attached until their phases run. Events raised
// between the two phases can therefore reach the runtime sink but not the service sink.
void RegisterAnalyticsSinksStartup() {
    engine::Startup::Register(engine::StartupPhase::BeforeSceneLoad, "Zorv::AnalyticsLog::AnalyticsRuntimeSink::Subscrbe",
                              [] { AnalyticsRuntimeSink::Subscrbe(); });
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "Zorv::AnalyticsLog::AnalyticsServiceSink::Subscribe",
                              [] { AnalyticsServiceSink::Subscribe(); });
}

}  // namespace Zorv::AnalyticsLog
