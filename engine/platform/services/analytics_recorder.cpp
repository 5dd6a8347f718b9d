/*
 * Turns each named event into one JSON object and appends it to a file opened anew for every
 * event. Between events only the written count and the failure flag change.
 */
#include "engine/platform/services/analytics_recorder.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/folders.hpp"

namespace engine {

// An empty file name would make path() name the folder itself, so it falls back to the default.
AnalyticsRecorder::AnalyticsRecorder(std::string source, std::string fileName)
    : source_(std::move(source)), fileName_(fileName.empty() ? kDefaultFileName : std::move(fileName)) {}

std::filesystem::path AnalyticsRecorder::path() const { return Folders::persistentDataPath() / fileName_; }

void AnalyticsRecorder::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (name.empty()) {
        Log::Error("Analytics (" + source_ + "): an event without a name was dropped");
        return;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        // The visitor assigns the alternative the variant holds, so its type carries into the
        // JSON. A key given twice keeps its first position but takes the last value.
        std::visit([&](const auto& value) { params[p.key] = value; }, p.value);
    }
    nlohmann::ordered_json line;
    line["time"] = Clock::NowUtcMs();
    line["source"] = source_;
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path file = path();
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes the buffered bytes out now, so that a write error shows in the check below and not
    // unseen in the destructor.
    if (out) out.flush();
    if (!out) {
        if (!failing_) Log::Error("Analytics (" + source_ + "): could not append to " + file.string());
        failing_ = true;
        return;
    }
    failing_ = false;
    ++eventsWritten_;
}

}  // namespace engine
