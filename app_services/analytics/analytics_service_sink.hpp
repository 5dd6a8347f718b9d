#pragma once
// Zorv::AnalyticsLog::AnalyticsServiceSink: forwards every event of the analytics manager to the
// analytics service (engine::AnalyticsService::Service()): "StartApplication" and
// "CloseApplication" as plain events, "LogScreen" as the service's screen view ("screen_view" with
// screen_name = the field "message" and screen_class "game.scene", then the other fields), any
// other event with one parameter per field in order.
// Parameters: no value -> integer 0; integers -> 64-bit integers, unchanged; floating-point ->
// double; text -> trimmed and cut to its first 100 characters. Event names longer than 40
// characters are cut to 40. A failure drops that one event with a logged exception.
//
// Subscribe is a start-up initialiser run after the zero scene (always: it ignores the start-up
// switch); it attaches the sink once per run. Main thread only. State: `subscribed`.
#include <string>
#include <string_view>

#include "engine/platform/services/analytics_service.hpp"
#include "framework/analytics/analytics_manager.hpp"

namespace Zorv::AnalyticsLog {

class AnalyticsServiceSink {
public:
    static constexpr const char* screen_view_event = "screen_view";
    static constexpr const char* screen_name_parameter = "screen_name";
    static constexpr const char* screen_class_parameter = "screen_class";
    static constexpr const char* screen_class = "game.scene";
    static constexpr std::size_t kMaxTextLength = 100;  // characters
    static constexpr std::size_t kMaxNameLength = 40;   // characters

    static void Subscribe();
    static void Log(const std::string& _event, const AnalyticsFields* fields);
    static engine::AnalyticsParameter GetParameter(const std::string& key, const AnalyticsValue& value);

    static void ResetForTests() { subscribed = false; }

    static inline bool subscribed = false;
};

}  // namespace Zorv::AnalyticsLog
