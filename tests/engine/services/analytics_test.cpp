/*
 * Logs events through the analytics recorders and reads back the JSON lines they append. Calls
 * made through the service and the runtime end up in one file, in call order, and carry the time
 * of a clock frozen in SetUp. The second test covers bad input and a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/platform/services/analytics_recorder.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/testing/harness.hpp"

namespace {

// Parses one JSON value per line. The ordered type keeps the keys as written, so a test can
// compare the exact text, and a malformed line throws and fails the test. A file that cannot be
// opened gives an empty list.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both services are cleared so that a test does not reuse a recorder left by an earlier
        // one.
        engine::AnalyticsService::SetService(nullptr);
        engine::AnalyticsService::SetRuntime(nullptr);
        engine::Clock::SetNowForTests(1718000000123);
    }
    void TearDown() override { engine::Clock::ClearNowOverride(); }
    engine::testing::Harness h;
};

TEST_F(AnalyticsTest, BothServicesAppendTypedJsonLinesInOrder) {
    // The explicit types matter: the 64-bit 3 must be written as 3, not 3.0.
    engine::AnalyticsService::Service().LogEvent(
        "level_end", {{"level", std::int64_t{3}}, {"stars", 2.5}, {"scene", std::string("Minigame6")}, {"won", true}});
    engine::AnalyticsService::Runtime().LogEvent("LogScreen", {{"screen", std::string("GameMap")}});
    engine::AnalyticsService::Service().LogEvent("StartApplication");

    const auto path = engine::Folders::persistentDataPath() / engine::AnalyticsRecorder::kDefaultFileName;
    const std::vector<nlohmann::ordered_json> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(),
              R"({"time":1718000000123,"source":"service","event":"level_end","params":{"level":3,"stars":2.5,"scene":"Minigame6","won":true}})");
    EXPECT_EQ(lines[1]["source"], "runtime");
    EXPECT_EQ(lines[1]["event"], "LogScreen");
    EXPECT_EQ(lines[1]["params"]["screen"], "GameMap");
    EXPECT_TRUE(lines[2]["params"].is_object());
    EXPECT_TRUE(lines[2]["params"].empty());
    EXPECT_TRUE(lines[0]["params"]["level"].is_number_integer());
}

TEST_F(AnalyticsTest, BadInputAndFailedWritesAreLoggedAndTheGameGoesOn) {
    engine::AnalyticsRecorder recorder("service", "events.jsonl");
    recorder.LogEvent("");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "without a name"));
    // Invalid UTF-8 must not cost the line.
    recorder.LogEvent("odd", {{"text", std::string("bad \xff byte")}});
    // One line after two calls: the nameless event wrote nothing.
    ASSERT_EQ(ReadLines(recorder.path()).size(), 1u);
    EXPECT_EQ(recorder.eventsWritten(), 1);

    // A folder where the file should be makes every append fail; one error, not one per event.
    engine::AnalyticsRecorder blocked("service", "blocked.jsonl");
    std::filesystem::create_directories(blocked.path());
    h.ClearLogs();
    blocked.LogEvent("a");
    blocked.LogEvent("b");
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_EQ(blocked.eventsWritten(), 0);
}

}  // namespace
