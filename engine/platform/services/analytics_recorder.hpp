#pragma once
// AnalyticsRecorder: the analytics stand-in. Every event becomes one line of JSON appended to a file
// in the persistent folder (engine::Folders::persistentDataPath(), looked up at each write), so a
// run's events can be read back and checked:
//
//   {"time":1718000000000,"source":"service","event":"LogScreen","params":{"screen_name":"GameMap"}}
//
// time is UTC milliseconds from engine::Clock; params keep the order they were given in (an empty
// object when there are none); integers, floating-point numbers, texts and booleans keep their JSON
// type. Text that is not valid UTF-8 has its bad bytes replaced, so one odd string never loses the
// line. A failed write is logged as an error (once until a write succeeds again) and the game goes on.
#include <filesystem>
#include <string>

#include "engine/platform/services/analytics_service.hpp"

namespace engine {

class AnalyticsRecorder : public AnalyticsService {
public:
    static constexpr const char* kDefaultFileName = "analytics_events.jsonl";

    // `source` names the service in each line ("service", "runtime").
    explicit AnalyticsRecorder(std::string source, std::string fileName = kDefaultFileName);

    void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;

    std::filesystem::path path() const;
    const std::string& source() const { return source_; }
    int eventsWritten() const { return eventsWritten_; }

private:
    std::string source_;
    std::string fileName_;
    int eventsWritten_ = 0;
    bool failing_ = false;
};

}  // namespace engine
