#pragma once
// AnalyticsService: where the game's analytics events go. There are two, as on the phone: the
// analytics service the game's sink feeds (named events with typed parameters) and the runtime's
// own analytics (custom events with a value table). On the desktop both are AnalyticsRecorders
// that append each event as one JSON line to a file in the persistent folder (analytics_recorder.hpp).
//
//   engine::AnalyticsService::Service().LogEvent("level_end", {{"level", std::int64_t{3}}, {"stars", 2.5}});
//   engine::AnalyticsService::Runtime().LogEvent("LogScreen", {{"screen", std::string("GameMap")}});
//
// Parameters keep their order. State: the two current services (analytics_service.cpp), main
// thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int64_t, double, std::string, bool>;

struct AnalyticsParameter {
    std::string key;
    AnalyticsValue value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // An empty name is refused with a logged error.
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) = 0;

    // The analytics service (recorded with source "service").
    static AnalyticsService& Service();
    // The runtime's own analytics (recorded with source "runtime").
    static AnalyticsService& Runtime();
    // Null puts the default recorder back.
    static void SetService(std::unique_ptr<AnalyticsService> service);
    static void SetRuntime(std::unique_ptr<AnalyticsService> service);
};

}  // namespace engine
