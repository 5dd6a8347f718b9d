/*
 * Exercises the calls a game makes to the device: static Java methods by name, vibration,
 * notifications and opening links. JavaBridge looks up class and method in a table and passes the
 * arguments to a handler, which acts on the current vibrator or notification service. Failures
 * show up as log entries and an empty result, so the tests check the log as well as the return
 * value. The table, the services and the URL launcher are shared by the process and have to be
 * reset between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/platform/services/java_bridge.hpp"
#include "engine/platform/services/logging_vibrator.hpp"
#include "engine/platform/services/notification_service.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::JavaBridge;
using engine::JavaValue;

// Starts a test with the bridge reset, no vibrator or notification service carried over, and a
// frozen clock.
class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaBridge::ResetForTests();
        engine::Vibrator::SetCurrent(nullptr);
        engine::NotificationService::SetCurrent(nullptr);
        engine::Clock::SetNowForTests(1718000000000);
    }
    void TearDown() override { engine::Clock::ClearNowOverride(); }
    engine::testing::Harness h;
};

TEST_F(JavaBridgeTest, VibrationClassReachesTheVibratorAndMutingSilencesIt) {
    ASSERT_TRUE(JavaBridge::HasClass(JavaBridge::kVibrationClass));
    // The handler accepts a 64-bit integer and refuses other argument types, so the literal needs
    // its explicit type.
    JavaBridge::CallStatic(JavaBridge::kVibrationClass, "Vibrate", {std::int64_t{40}});
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Vibrate 40 ms"));
    auto& vibrator = static_cast<engine::LoggingVibrator&>(engine::Vibrator::Current());
    EXPECT_EQ(vibrator.pulsesRequested(), 1);

    vibrator.SetMuted(true);
    h.ClearLogs();
    JavaBridge::CallStatic(JavaBridge::kVibrationClass, "Vibrate", {std::int64_t{40}});
    vibrator.VibratePattern({0, 100, 50, 100});
    // Muted requests are neither logged nor counted, so the count stays at the one pulse from
    // before.
    EXPECT_EQ(vibrator.pulsesRequested(), 1);
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Info, "Vibrate"));

    vibrator.SetMuted(false);
    vibrator.VibratePattern({0, 100, 50, 100}, 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Vibrate pattern 0,100,50,100 ms repeat 1"));
    // A negative duration in a pattern and a zero pulse are each refused with one error. The logs
    // were last cleared before the muted calls, so exactly these two are counted.
    vibrator.VibratePattern({0, -5});
    vibrator.Vibrate(0);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 2);
}

TEST_F(JavaBridgeTest, NotificationClassSchedulesListsAndCancels) {
    const JavaValue activity = JavaBridge::CurrentActivity();
    const std::string json =
        R"({"id":7,"title":"Rocket","message":"Come back!","targetTime":1718000060000,"repeatRate":0,"intentInfo":"",)"
        R"("sound":1,"visibleIcon":1,"url":"","backgroundName":"zorv_style_1","smallIconName":"ic_notify_small_gamepad",)"
        R"("styleName":"zorv_notification_default"})";
    JavaBridge::CallStatic(JavaBridge::kNotificationClass, "initNotification", {activity, json});
    // The service is read directly to show that the JSON fields landed in the scheduled record.
    const auto all = engine::NotificationService::Current().All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (engine::ScheduledNotification{7, "Rocket", "Come back!", 1718000060000, 0, false}));

    const JavaValue text = JavaBridge::CallStatic(JavaBridge::kNotificationClass, "getAllSavedNotificationsString", {activity});
    ASSERT_TRUE(std::holds_alternative<std::string>(text));
    // The target 1718000060000 is in milliseconds, one minute after the frozen clock: 06:13:20 UTC
    // plus 60 s gives 06:14:20.
    EXPECT_EQ(std::get<std::string>(text), "7 2024-06-10 06:14:20.000 UTC: Rocket | Come back!\n");

    EXPECT_EQ(JavaBridge::CallStatic(JavaBridge::kNotificationClass, "cancelNotification", {activity, std::int64_t{7}}),
              JavaValue{true});
    EXPECT_TRUE(engine::NotificationService::Current().All().empty());
}

TEST_F(JavaBridgeTest, UnknownCallsAndWrongArgumentsLogAnErrorAndReturnNothing) {
    struct Case {
        std::string className;
        std::string method;
        engine::JavaArgs args;
        std::string logged;
    };
    // Each row breaks one thing and names a piece of the error it must log. The row without an
    // activity passes "{}", which is incomplete as well, so the activity error shows which check
    // comes first. The largest 64-bit integer is about 9.2e18, so 1e20 and 8.6e19 do not fit,
    // while 1.5 is not whole.
    const std::vector<Case> cases{
        {"com.example.Missing", "Vibrate", {std::int64_t{1}}, "class com.example.Missing not found"},
        {std::string(JavaBridge::kVibrationClass), "Shake", {}, "no static method"},
        {std::string(JavaBridge::kVibrationClass), "Vibrate", {std::string("40")}, "must be a 64-bit integer"},
        {std::string(JavaBridge::kVibrationClass), "Vibrate", {}, "expected 1 arguments"},
        {std::string(JavaBridge::kNotificationClass), "initNotification", {JavaBridge::CurrentActivity(), std::string("{")},
         "not a JSON object"},
        {std::string(JavaBridge::kNotificationClass), "initNotification", {std::string("no activity"), std::string("{}")},
         "must be the activity"},
        {std::string(JavaBridge::kNotificationClass), "initNotification", {JavaBridge::CurrentActivity(), std::string(R"({"id":1})")},
         "incomplete"},
        // Numbers that are not whole or do not fit are refused, never cast.
        {std::string(JavaBridge::kNotificationClass), "initNotification",
         {JavaBridge::CurrentActivity(), std::string(R"({"id":1e20,"targetTime":5})")}, "\"id\" is not a whole number"},
        {std::string(JavaBridge::kNotificationClass), "initNotification",
         {JavaBridge::CurrentActivity(), std::string(R"({"id":1,"targetTime":1.5})")}, "\"targetTime\" is not a whole"},
        {std::string(JavaBridge::kNotificationClass), "initNotification",
         {JavaBridge::CurrentActivity(), std::string(R"({"id":1,"targetTime":5,"repeatRate":8.6e19})")},
         "\"repeatRate\" is not a whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className + "." + c.method);
        h.ClearLogs();
        // An empty variant stands for no result, the same answer for an unknown class, an unknown
        // method and bad arguments.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(JavaBridge::CallStatic(c.className, c.method, c.args)));
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, c.logged));
    }
    // None of the refused initNotification calls may leave a partly filled notification behind.
    EXPECT_TRUE(engine::NotificationService::Current().All().empty());
}

TEST_F(JavaBridgeTest, RegisteredHandlersExtendTheTable) {
    JavaBridge::Register("com.example.Store", "price", [](const engine::JavaArgs& args) -> JavaValue {
        return std::string("1.99 ") + std::get<std::string>(args.at(0));
    });
    EXPECT_EQ(JavaBridge::CallStatic("com.example.Store", "price", {std::string("EUR")}), JavaValue{std::string("1.99 EUR")});
    // An exception from a handler stops at the bridge: it is logged and the caller gets the empty
    // result.
    JavaBridge::Register("com.example.Store", "boom", [](const engine::JavaArgs&) -> JavaValue { throw std::runtime_error("plugin died"); });
    EXPECT_TRUE(std::holds_alternative<std::monostate>(JavaBridge::CallStatic("com.example.Store", "boom")));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "plugin died"));
}

TEST(UrlOpenerTest, OnlyWebAndStoreLinksReachTheLauncherAsTheyAre) {
    engine::testing::Harness h;
    std::vector<std::string> launched;
    // Stands in for the system launcher, so accepted links are recorded and nothing is opened. It
    // refers to a local vector, so it has to be removed before the test ends.
    engine::UrlOpener::SetLauncherForTests([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"https://play.google.com/store/apps/details?id=com.starport.kids", true},
        {"http://example.org/privacy", true},
        {"HTTPS://Example.org", true},
        {"market://details?id=com.starport.kids", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https:example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        h.ClearLogs();
        launched.clear();
        EXPECT_EQ(engine::OpenUrl(c.url), c.accepted);
        // A refused link must not reach the launcher at all, so the list stays empty for it.
        EXPECT_EQ(launched, c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(h.HasLog(engine::LogLevel::Error, "OpenUrl refused"), !c.accepted);
    }
    engine::UrlOpener::SetLauncherForTests(nullptr);
}

TEST(UrlOpenerTest, RefusedSchemeIsNamedInTheLog) {
    engine::testing::Harness h;
    bool called = false;
    // The assignment is also the return value, so the launcher would report success if it were
    // reached.
    engine::UrlOpener::SetLauncherForTests([&](const std::string&) { return called = true; });
    EXPECT_FALSE(engine::OpenUrl("ftp://example.org/file"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "the scheme \"ftp\" is not allowed"));
    engine::UrlOpener::SetLauncherForTests(nullptr);
}

}  // namespace
