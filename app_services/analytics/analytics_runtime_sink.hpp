#pragma once
// Zorv::AnalyticsLog::AnalyticsRuntimeSink: forwards every event of the analytics manager to the
// runtime's own analytics (engine::AnalyticsService::Runtime()) as a custom event: the start and
// close events by name alone; "LogScreen" with the single value "screen" = the field "message";
// any other event with a copy of its fields, or by name alone when it has none. Values that are
// text, 32-bit integers or 32-bit floats stay; any other value becomes its text; a field without a
// value fails the event. "LogScreen" without fields sends nothing. A failure drops that one event
// (logged with the prefix "Runtime Analytics").
//
// Subscrbe (spelled so) is a start-up initialiser run before the zero scene; it obeys the start-up
// switch, and attaches the sink exactly once. On iOS it also limits user tracking and switches the
// device statistics off. Main thread only; no state of its own.
#include <string>

#include "framework/analytics/analytics_manager.hpp"

namespace Zorv::AnalyticsLog {

class AnalyticsRuntimeSink {
public:
    static constexpr const char* screen_value = "screen";

    static void Subscrbe();
    static void Log(const std::string& _event, const AnalyticsFields* fields);
};

// Registers both sinks' start-up initialisers: the runtime sink before the zero scene, the service
// sink after it. Called after Zorv::RegisterGameStartup(); see framework/base/startup_registration.hpp
// for the whole order.
void RegisterAnalyticsSinksStartup();

}  // namespace Zorv::AnalyticsLog
