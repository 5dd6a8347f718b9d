/*
 * Holds two independent slots, each null until its first request creates a recorder. Setting null
 * only empties a slot; the next request builds a recorder whose count starts at zero. Setting a
 * slot destroys its old service, so earlier references to it must not be used afterwards.
 */
#include "engine/platform/services/analytics_service.hpp"

#include "engine/platform/services/analytics_recorder.hpp"

namespace engine {
namespace {

std::unique_ptr<AnalyticsService>& ServiceSlot() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}

std::unique_ptr<AnalyticsService>& RuntimeSlot() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}

}  // namespace

AnalyticsService& AnalyticsService::Service() {
    auto& slot = ServiceSlot();
    if (!slot) slot = std::make_unique<AnalyticsRecorder>("service");
    return *slot;
}

AnalyticsService& AnalyticsService::Runtime() {
    auto& slot = RuntimeSlot();
    // Both default recorders append to the same file; the source tells their lines apart.
    if (!slot) slot = std::make_unique<AnalyticsRecorder>("runtime");
    return *slot;
}

void AnalyticsService::SetService(std::unique_ptr<AnalyticsService> service) { ServiceSlot() = std::move(service); }

void AnalyticsService::SetRuntime(std::unique_ptr<AnalyticsService> service) { RuntimeSlot() = std::move(service); }

}  // namespace engine
