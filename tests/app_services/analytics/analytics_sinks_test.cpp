// The analytics sinks: what each service receives, read back from the recorders' lines, and when
// the sinks attach during start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app_services/analytics/analytics_runtime_sink.hpp"
#include "app_services/analytics/analytics_service_sink.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/platform/services/analytics_recorder.hpp"
#include "engine/testing/harness.hpp"
#include "framework/analytics/analytics_manager.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using nlohmann::json;
using Zorv::AnalyticsFields;
using Zorv::AnalyticsLog::AnalyticsRuntimeSink;
using Zorv::AnalyticsLog::AnalyticsServiceSink;

// Recorders append to a file in the persistent folder; start each run with none.
void ClearRecords() {
    // With an error code passed in, remove() does not throw, and a file that does not exist yet is
    // no problem.
    std::error_code ignored;
    std::filesystem::remove(dynamic_cast<engine::AnalyticsRecorder&>(engine::AnalyticsService::Service()).path(), ignored);
}

// Returns the static state shared by these tests to its starting point. Clearing the start-up list
// matters for the test that registers its hooks twice, and after the services are set to null the
// next access yields a recorder, which ClearRecords() relies on.
void ResetAll() {
    Zorv::AnalyticsManager::ResetForTests();
    AnalyticsServiceSink::ResetForTests();
    Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
    Zorv::ZorvSettings::ResetForTests();
    Zorv::AwakeStatic::enabled = true;
    engine::Startup::Clear();
    engine::AnalyticsService::SetService(nullptr);
    engine::AnalyticsService::SetRuntime(nullptr);
}

// The recorded lines of one source ("service" or "runtime"), without their time stamps.
std::vector<json> Lines(const std::string& source) {
        // The cast is to a reference, so a service that is not a recorder throws instead of giving
        // an empty result.
        auto& recorder = dynamic_cast<engine::AnalyticsRecorder&>(source == "service" ? engine::AnalyticsService::Service()
                                                                                      : engine::AnalyticsService::Runtime());
        std::vector<json> lines;
        std::ifstream file(recorder.path());
        for (std::string line; std::getline(file, line);) {
            // Each line is one JSON object. A malformed one throws and fails the test rather than
            // being passed over.
            json entry = json::parse(line);
            if (entry.at("source") != source) continue;
            // The time differs from run to run and the source is already known from the filter.
            // Without them, entries can be compared whole and in the order they were written.
            entry.erase("time");
            entry.erase("source");
            lines.push_back(entry);
        }
        return lines;
}

class SinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, because ClearRecords() asks the current service for the file path
        // and needs a recorder there.
        ResetAll();
        ClearRecords();
    }
    void TearDown() override {
        h.Step();  // runs what the manager posted (its start event), so no later test receives it
        ResetAll();
    }

    engine::testing::Harness h;
};

TEST_F(SinksTest, ServiceSinkConvertsEveryKindOfValue) {
    h.Start();
    AnalyticsServiceSink::Subscribe();
    AnalyticsServiceSink::Subscribe();  // once per run
    // The second Subscribe() must add nothing; with two handlers every event would be recorded
    // twice.
    EXPECT_EQ(Zorv::AnalyticsManager::OnLogEvent().Count(), 1);
    const std::string longText(150, 'x');
    // Text is trimmed before it is cut: two spaces and 150 letters give 100 letters, where cutting
    // first would leave only 98. An empty value is sent as 0.
    Zorv::AnalyticsManager::Log("Custom", AnalyticsFields{{"int", 5},
                                                          {"big", 5'000'000'000LL},
                                                          {"float", 2.5f},
                                                          {"double", 0.1},
                                                          {"text", std::string("  padded\t")},
                                                          {"long", "  " + longText},
                                                          {"none", std::monostate{}}});
    // This event is recorded without its fields, so "ignored" must not appear in the expected
    // line.
    Zorv::AnalyticsManager::Log("StartApplication", AnalyticsFields{{"ignored", 1}});
    Zorv::AnalyticsManager::Log("LogScreen", AnalyticsFields{{"message", std::string("GameMap")}});
    // The "message" field becomes the screen name, and other fields such as "level" are passed on
    // beside it.
    Zorv::AnalyticsManager::Log("LogScreen", AnalyticsFields{{"level", 3}, {"message", std::string("Minigame2")}});
    // An empty table leaves neither a line nor an exception; the two exceptions counted at the end
    // come from the direct calls to the sink below.
    Zorv::AnalyticsManager::Log("LogScreen", AnalyticsFields{});
    Zorv::AnalyticsManager::Log("Plain");
    AnalyticsServiceSink::Log(std::string(45, 'n'), nullptr);  // the manager refuses such names; the sink cuts them
    AnalyticsServiceSink::Log("LogScreen", nullptr);           // no table: logged and dropped
    // The table exists but lacks the field that names the screen, so the event is dropped with an
    // exception in the log.
    const AnalyticsFields noMessage{{"screen", std::string("x")}};
    AnalyticsServiceSink::Log("LogScreen", &noMessage);

    // Listed in call order. The three LogScreen calls without a screen name have no entry, so a
    // line recorded for one of them would break the comparison.
    const std::vector<json> expected = {
        json{{"event", "Custom"},
             {"params",
              {{"int", 5}, {"big", 5'000'000'000LL}, {"float", 2.5}, {"double", 0.1}, {"text", "padded"},
               {"long", std::string(100, 'x')}, {"none", 0}}}},
        json{{"event", "StartApplication"}, {"params", json::object()}},
        json{{"event", "screen_view"}, {"params", {{"screen_name", "GameMap"}, {"screen_class", "game.scene"}}}},
        json{{"event", "screen_view"},
             {"params", {{"screen_name", "Minigame2"}, {"screen_class", "game.scene"}, {"level", 3}}}},
        json{{"event", "Plain"}, {"params", json::object()}},
        json{{"event", std::string(40, 'n')}, {"params", json::object()}},
    };
    EXPECT_EQ(Lines("service"), expected);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Exception), 2);  // the missing table and the missing "message"
}

TEST_F(SinksTest, RuntimeSinkKeepsTextAnd32BitValuesAndTurnsTheRestIntoText) {
    h.Start();
    AnalyticsRuntimeSink::Subscrbe();
    AnalyticsRuntimeSink::Subscrbe();  // exactly once
    EXPECT_EQ(Zorv::AnalyticsManager::OnLogEvent().Count(), 1);
    // Unlike the service sink, this one keeps the spaces around the text. The 64-bit integer and
    // the double arrive as "5000000000" and "0.25", while the int and the float stay numbers.
    Zorv::AnalyticsManager::Log("Custom", AnalyticsFields{{"text", std::string(" a ")},
                                                          {"int", 7},
                                                          {"float", 2.5f},
                                                          {"big", 5'000'000'000LL},
                                                          {"double", 0.25}});
    Zorv::AnalyticsManager::Log("CloseApplication", AnalyticsFields{{"ignored", 1}});
    // The event keeps its name here, "message" is sent as "screen", and "level" is left out,
    // whereas the service sink passes it on.
    Zorv::AnalyticsManager::Log("LogScreen", AnalyticsFields{{"level", 3}, {"message", std::string("GameMap")}});
    Zorv::AnalyticsManager::Log("LogScreen", AnalyticsFields{});
    Zorv::AnalyticsManager::Log("Plain", AnalyticsFields{});
    // One value without a usable form discards the whole event, where the service sink would send
    // 0.
    Zorv::AnalyticsManager::Log("Broken", AnalyticsFields{{"none", std::monostate{}}});  // dropped, logged

    const std::vector<json> expected = {
        json{{"event", "Custom"},
             {"params", {{"text", " a "}, {"int", 7}, {"float", 2.5}, {"big", "5000000000"}, {"double", "0.25"}}}},
        json{{"event", "CloseApplication"}, {"params", json::object()}},
        json{{"event", "LogScreen"}, {"params", {{"screen", "GameMap"}}}},
        json{{"event", "Plain"}, {"params", json::object()}},
    };
    EXPECT_EQ(Lines("runtime"), expected);
    // With no "Broken" entry in the list above, this log line is the only trace of the dropped
    // event.
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Runtime Analytics"));
}

// The runtime sink attaches before the zero scene and obeys the start-up switch; the service sink
// attaches after it, always. Both then see the start event.
TEST(SinksStartup, RuntimeSinkBeforeTheZeroSceneAndTheServiceSinkAfter) {
    for (bool startupSwitch : {true, false}) {
        SCOPED_TRACE(startupSwitch);
        // Runs before the harness is created, so each pass begins without the hooks and
        // subscriptions of the previous one.
        ResetAll();
        engine::testing::Harness run;
        ClearRecords();
        Zorv::ZorvSettingsData settings;
        settings.static_awake_initialization = startupSwitch;
        // Must be in place before the start, since the switch decides whether the runtime sink
        // attaches at all.
        Zorv::ZorvSettings::SetForTests(settings);
        // Stays at -1 if the scene is never built, which keeps that failure apart from a true
        // count of 0.
        int sinksWhenBuilt = -1;
        // The count is taken while the zero scene is being built, the one moment that shows what
        // was attached before it.
        engine::SceneManager::RegisterScene("Zero", [&](engine::Scene) {
            sinksWhenBuilt = Zorv::AnalyticsManager::OnLogEvent().Count();
        });
        Zorv::RegisterStartup();
        Zorv::SceneManagement::RegisterSceneStartup();
        Zorv::AnalyticsLog::RegisterAnalyticsSinksStartup();
        run.Start("Zero");
        EXPECT_EQ(sinksWhenBuilt, startupSwitch ? 1 : 0);
        EXPECT_TRUE(AnalyticsServiceSink::subscribed);
        // The service sink has been added by now whatever the switch says, so the count is one
        // higher than during the scene's construction.
        EXPECT_EQ(Zorv::AnalyticsManager::OnLogEvent().Count(), startupSwitch ? 2 : 1);
        // The start event is posted rather than sent at once, so the recorders receive it only
        // when the loop steps.
        run.Step(2);
        // Attached before the zero scene, the runtime sink also sees the zero scene's screen event.
        const json start = {{"event", "StartApplication"}, {"params", json::object()}};
        const json zero = {{"event", "LogScreen"}, {"params", {{"screen", "Zero"}}}};
        // The service sink attached too late for the zero scene's own event and has only the start
        // event.
        EXPECT_EQ(Lines("service"), std::vector<json>{start});
        // With the switch off the runtime sink never attached, so not even the start event is
        // recorded for it.
        EXPECT_EQ(Lines("runtime"), startupSwitch ? (std::vector<json>{zero, start}) : std::vector<json>{});
    }
    // This test has no fixture to clean up after it, so it leaves the static state reset for
    // whichever test runs next.
    ResetAll();
}

}  // namespace
