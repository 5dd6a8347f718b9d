// Local notifications: the plugin's JSON form, the once-per-installation cancel of obsolete ones,
// plugin failures, and the scene component's next-day time (across clock changes), its once-only
// repeating notifications, its text choice and its delayed build.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app_services/notifications/native_notifications.hpp"
#include "app_services/notifications/notification_builder.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/java_bridge.hpp"
#include "engine/platform/services/notification_service.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"

namespace {

using Zorv::NativeNotifications;
using Zorv::NotificationBuilder;
using Builder = NativeNotifications::Builder;

constexpr std::string_view kClass = engine::JavaBridge::kNotificationClass;

class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::SetTimeZoneForTests("Europe/Berlin");
        // Noon in Berlin on this winter day is 11:00 UTC. The fixed clock lets the tests compare
        // target times to the millisecond.
        engine::Clock::SetNowForTests(engine::Clock::FromLocal({2026, 3, 10, 12, 0, 0}));
        // Every plugin call is recorded, then answered by the stand-in.
        for (const char* method : {"initNotification", "cancelObsoleteNotifications"}) {
            // The handler captures the fixture, so TearDown has to reset the bridge before the
            // fixture goes away. A call is recorded before it may throw, which means that calls
            // also lists the failed ones.
            engine::JavaBridge::Register(kClass, method, [this, method](const engine::JavaArgs& args) {
                calls.push_back(method);
                if (failing == method) throw engine::JavaException("plugin down");
                if (std::string(method) == "initNotification") {
                    // The second argument is the notification's JSON. The raw text is kept for
                    // exact comparison, then parsed and handed to the notification service, so
                    // Scheduled shows what a successful call leaves behind.
                    json.push_back(std::get<std::string>(args.at(1)));
                    const auto doc = nlohmann::json::parse(json.back());
                    engine::NotificationService::Current().Schedule({.id = doc["id"], .title = doc["title"],
                        .text = doc["message"], .fireTimeUtcMs = doc["targetTime"], .repeatMs = doc["repeatRate"]});
                }
                return engine::JavaValue{};
            });
        }
    }
    // The handlers, the service, the clock, the time zone, the platform and the plugin's validity
    // flag are all static, and each would carry over into the next test.
    void TearDown() override {
        engine::JavaBridge::ResetForTests();
        engine::NotificationService::SetCurrent(nullptr);
        engine::Clock::ClearNowOverride();
        engine::Clock::ClearTimeZoneOverride();
        NativeNotifications::ResetForTests();
        engine::Application::ResetForTests();
    }
    static std::vector<engine::ScheduledNotification> Scheduled() { return engine::NotificationService::Current().All(); }

    engine::testing::Harness h;
    std::vector<std::string> calls;
    std::vector<std::string> json;
    // Holds the name of the plugin method that shall throw. It is read at each call, so a test may
    // set it after SetUp has registered the handlers.
    std::string failing;
};

TEST_F(Notifications, TheJsonFormHasTwelveMembersInOrderAndCompact) {
    Builder b;
    b.id = 7;
    b.title = "Rocket \"One\"";
    b.message = "Возвращайся\n";
    b.targetTime = 1773140400000;
    b.repeatRate = 86400000;
    // The whole string is compared, so the order of the members and the absence of spaces count as
    // much as the values. Quotes and line breaks are escaped, while Cyrillic letters stay as plain
    // UTF-8.
    EXPECT_EQ(b.ToJson(),
              "{\"id\":7,\"title\":\"Rocket \\\"One\\\"\",\"message\":\"Возвращайся\\n\",\"targetTime\":1773140400000,"
              "\"repeatRate\":86400000,\"intentInfo\":\"\",\"sound\":1,\"visibleIcon\":1,\"url\":\"\","
              "\"backgroundName\":\"zorv_style_1\",\"smallIconName\":\"ic_notify_small_gamepad\","
              "\"styleName\":\"zorv_notification_default\"}");
    // An untouched builder shows the defaults: id -1 stands for no id given, and target time 0 for
    // no time set, which Build refuses.
    Builder empty;
    EXPECT_EQ(empty.ToJson(),
              "{\"id\":-1,\"title\":\"\",\"message\":\"\",\"targetTime\":0,\"repeatRate\":0,\"intentInfo\":\"\","
              "\"sound\":1,\"visibleIcon\":1,\"url\":\"\",\"backgroundName\":\"zorv_style_1\","
              "\"smallIconName\":\"ic_notify_small_gamepad\",\"styleName\":\"zorv_notification_default\"}");
    // The byte FF cannot occur in UTF-8. It turns into the replacement character U+FFFD, whose
    // UTF-8 bytes are EF BF BD, so the title remains valid text and ToJson does not throw.
    b.title = "\xff";
    EXPECT_NE(b.ToJson().find("\"title\":\"\xEF\xBF\xBD\""), std::string::npos) << "bytes that are no UTF-8 are replaced";
}

TEST_F(Notifications, ABuilderWithTextsGetsARandomIdAndDelaysFromNow) {
    // The id is random, so the range of 50 to 1499 is sampled many times rather than proved.
    for (int i = 0; i < 200; ++i) {
        Builder b("t", "m");
        EXPECT_GE(b.id, 50);
        EXPECT_LE(b.id, 1499);
    }
    Builder b("Rocket", "Come back!");
    // Each call overwrites the target time of the same builder; nothing adds up. Delays count from
    // now, whereas TargetTime takes local time: 10:00 in Berlin on 11 March is 09:00 UTC.
    EXPECT_EQ(b.DelaySeconds(10).targetTime, engine::Clock::NowUtcMs() + 10000);
    EXPECT_EQ(b.DelayMillis(5).targetTime, engine::Clock::NowUtcMs() + 5);
    EXPECT_EQ(b.TargetTime({2026, 3, 11, 10, 0, 0}).targetTime, engine::Clock::FromUtc({2026, 3, 11, 9, 0, 0}));
}

TEST_F(Notifications, ObsoleteOnesAreCancelledOnceBeforeTheFirstNotification) {
    Builder first("Rocket", "Come back!");
    first.DelaySeconds(60);
    EXPECT_TRUE(first.Build());
    Builder second("Rocket", "Again");
    second.DelaySeconds(120);
    EXPECT_TRUE(second.Build());
    // The cancel runs within the first Build, ahead of its notification, and the stored 1 keeps
    // the second Build from repeating it.
    EXPECT_EQ(calls, (std::vector<std::string>{"cancelObsoleteNotifications", "initNotification", "initNotification"}));
    EXPECT_EQ(engine::Prefs::GetInt("ObsoleteNotifications"), 1);
}

TEST_F(Notifications, WithoutATargetTimeNothingIsScheduled) {
    Builder b("Rocket", "Come back!");
    EXPECT_FALSE(b.Build());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "NativeNotifications: Unable to build a notification without target time."));
    // Obsolete notifications are cancelled before the target time is checked, so even a refused
    // Build makes that one plugin call.
    EXPECT_EQ(calls, std::vector<std::string>{"cancelObsoleteNotifications"});
}

TEST_F(Notifications, APluginFailureTurnsNativeCallsOffAndStoresNothing) {
    // The cancel is the first call that Build makes, so its failure also stops the notification
    // that was to follow. The exception is caught and logged, and the flag valid_class turns off
    // further calls, including the one that reads the saved list.
    failing = "cancelObsoleteNotifications";
    Builder b("Rocket", "Come back!");
    b.DelaySeconds(60);
    EXPECT_FALSE(b.Build());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "NativeNotifications: Exeption in method cancelObsoleteNotifications with 1 args\n"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "plugin down"));
    EXPECT_FALSE(NativeNotifications::valid_class);
    EXPECT_FALSE(engine::Prefs::HasKey("ObsoleteNotifications")) << "asked again on a later run";
    EXPECT_EQ(calls, std::vector<std::string>{"cancelObsoleteNotifications"}) << "no call after the failure";
    EXPECT_EQ(NativeNotifications::GetAllNotifications(), "");
}

TEST_F(Notifications, OnlyAndroidCallsThePlugin) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    Builder b("Rocket", "Come back!");
    b.DelaySeconds(60);
    EXPECT_FALSE(b.Build());
    EXPECT_TRUE(calls.empty());
    // The platform check is separate from the failure flag: an unsupported platform makes Build
    // return false without marking the plugin as broken.
    EXPECT_TRUE(NativeNotifications::valid_class);
}

TEST_F(Notifications, TheSavedListIsThePluginsText) {
    engine::JavaBridge::ResetForTests();  // the stand-in alone
    Builder b;
    b.id = 12;
    b.title = "Rocket";
    b.message = "Come back!";
    b.TargetTime({2026, 3, 11, 10, 0, 0});
    ASSERT_TRUE(b.Build());
    // One line per notification: id, time in UTC with milliseconds, title and message. The local
    // 10:00 given above therefore reads 09:00.
    EXPECT_EQ(NativeNotifications::GetAllNotifications(), "12 2026-03-11 09:00:00.000 UTC: Rocket | Come back!\n");
}

// --- the scene component ------------------------------------------------------------------------

std::vector<NotificationBuilder::LocalizedNotify> EnglishAndRussian() {
    // The numbers are language values as the device language is cast to int: 10 is English and 30
    // is Russian. SelectText compares against them.
    return {{10, "StarPort", "Come back tomorrow!"}, {30, "StarPort", "Возвращайся завтра!"}};
}

TEST_F(Notifications, SixHundredMinutesIsTenOClockTomorrowAlsoAcrossAClockChange) {
    struct Case {
        engine::DateTime now;       // local, Berlin
        engine::DateTime expected;  // UTC
    };
    // On the component the target time is minutes into the next local day, so 600 is 10:00 on the
    // wall clock. Counting 600 elapsed minutes from midnight would give 11:00 on 29 March, a day
    // of 23 hours, and 9:00 on 25 October, a day of 25. The last case crosses the year.
    for (Case c : {Case{{2026, 3, 10, 12, 0, 0}, {2026, 3, 11, 9, 0, 0}},
                   Case{{2026, 3, 28, 23, 30, 0}, {2026, 3, 29, 8, 0, 0}},   // summer time starts at night
                   Case{{2026, 10, 24, 0, 10, 0}, {2026, 10, 25, 9, 0, 0}},  // winter time starts at night
                   Case{{2026, 12, 31, 18, 0, 0}, {2027, 1, 1, 9, 0, 0}}}) {
        json.clear();
        engine::Clock::SetNowForTests(engine::Clock::FromLocal(c.now));
        NativeNotifications::Builder info;
        // The id is the same in all four rounds. That is fine because nothing repeats here: only a
        // repeating notification is held back by a stored key.
        info.id = 3;
        info.targetTime = 600;
        ASSERT_TRUE(NotificationBuilder::Build(info, EnglishAndRussian())) << c.now.ToString();
        ASSERT_EQ(json.size(), 1u);
        // The comma in the searched text closes the number, so a longer value that merely begins
        // with the same digits does not match.
        EXPECT_NE(json[0].find("\"targetTime\":" + std::to_string(engine::Clock::FromUtc(c.expected)) + ","),
                  std::string::npos)
            << c.now.ToString() << " " << json[0];
    }
}

TEST_F(Notifications, ARepeatingNotificationWithAFixedIdIsScheduledOnce) {
    NativeNotifications::Builder info;
    info.id = 7;
    info.targetTime = 600;
    info.repeatRate = 86400000;
    EXPECT_TRUE(NotificationBuilder::Build(info, EnglishAndRussian()));
    EXPECT_EQ(engine::Prefs::GetString("BuildNotify_7"), "1");
    // The second call finds the key BuildNotify_7 and returns false before it reaches the plugin.
    // Scheduling again is left out because the first notification goes on repeating by itself.
    EXPECT_FALSE(NotificationBuilder::Build(info, EnglishAndRussian()));
    EXPECT_EQ(json.size(), 1u);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].repeatMs, 86400000);
}

TEST_F(Notifications, ARepeatingNotificationWithoutAnIdIsScheduledEveryRun) {
    NativeNotifications::Builder info;
    info.targetTime = 600;
    info.repeatRate = 86400000;
    EXPECT_TRUE(NotificationBuilder::Build(info, EnglishAndRussian()));
    // Without a fixed id there is no key to remember the notification by, so the same info builds
    // again. That also shows that Build leaves the given info as it was: neither the random id nor
    // the computed time is written back.
    EXPECT_TRUE(NotificationBuilder::Build(info, EnglishAndRussian()));
    EXPECT_EQ(json.size(), 2u);
    // The fixed beginning up to the colon takes six characters, so twelve are enough to cover an
    // id of up to four digits.
    EXPECT_NE(json[0].substr(0, 12), json[1].substr(0, 12)) << "a new random id each time";
}

TEST_F(Notifications, TheKeyIsStoredOnlyWhenThePluginTookTheNotification) {
    // Only the notification call fails; the cancel before it succeeds and keeps its own mark.
    // Without the key BuildNotify_9 a later run can try the notification again, whereas storing it
    // first would lose the notification for good.
    failing = "initNotification";
    NativeNotifications::Builder info;
    info.id = 9;
    info.targetTime = 600;
    info.repeatRate = 1000;
    EXPECT_FALSE(NotificationBuilder::Build(info, EnglishAndRussian()));
    EXPECT_FALSE(engine::Prefs::HasKey("BuildNotify_9"));
    EXPECT_EQ(engine::Prefs::GetInt("ObsoleteNotifications"), 1) << "the cancel itself went through";
}

TEST_F(Notifications, TheTextOfTheDeviceLanguageThenEnglishThenTheFirst) {
    struct Case {
        const char* locale;
        std::vector<NotificationBuilder::LocalizedNotify> texts;
        const char* message;  // null: none
    };
    // An exact match wins wherever it stands in the list, then English, then the first entry.
    // French with only a Russian text gets that one; French listed beside English gets French. An
    // empty list gives no text at all.
    const std::vector<Case> cases = {
        {"ru_RU.UTF-8", EnglishAndRussian(), "Возвращайся завтра!"},
        {"fr_FR.UTF-8", EnglishAndRussian(), "Come back tomorrow!"},
        {"fr_FR.UTF-8", {{30, "S", "ru only"}}, "ru only"},
        {"fr_FR.UTF-8", {{14, "S", "fr"}, {10, "S", "en"}}, "fr"},
        {"de_DE.UTF-8", {}, nullptr},
    };
    for (const Case& c : cases) {
        engine::Application::SetSystemLocaleForTests(c.locale);
        auto text = NotificationBuilder::SelectText(c.texts, static_cast<int>(engine::Application::systemLanguage()));
        EXPECT_EQ(text.has_value(), c.message != nullptr) << c.locale;
        if (text && c.message) EXPECT_EQ(text->message, c.message) << c.locale;
    }
    json.clear();
    NativeNotifications::Builder info;
    info.id = 4;
    info.targetTime = 600;
    // Two separate refusals: no text to show, and a negative number of minutes. The JSON list,
    // cleared just before, remains empty after both, so neither reached the plugin.
    EXPECT_FALSE(NotificationBuilder::Build(info, {}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "NotificationBuilder: localized text for not found."));
    info.targetTime = -5;
    EXPECT_FALSE(NotificationBuilder::Build(info, EnglishAndRussian()));
    EXPECT_TRUE(json.empty());
}

TEST_F(Notifications, TheComponentBuildsThreeSecondsAfterItsSceneOpensEvenWhenItIsGoneByThen) {
    engine::SceneManager::RegisterScene("Menu", [](engine::Scene) {
        auto& object = engine::GameObject::Create("Notify");
        auto& n = object.AddComponent<NotificationBuilder>();
        // The fields are filled in after AddComponent has returned on an active object, so the
        // component must not read them while waking. The delayed build sees the finished values.
        n.info.id = 21;
        n.info.targetTime = 600;
        n.localizedText = EnglishAndRussian();
    });
    h.Start("Menu");
    // The component is destroyed right after the scene opens, yet the notification still comes.
    // The delayed build therefore must not hang on the object's life or read from it once it is
    // gone.
    engine::Destroy(*engine::GameObject::Find("Notify"));
    // At sixty frames a second, 178 frames are 2.97 s and the five after them make 3.05 s, so the
    // build has to fall in between.
    h.Step(178);
    EXPECT_TRUE(json.empty()) << "not before 3 s";
    h.Step(5);
    ASSERT_EQ(json.size(), 1u);
    EXPECT_NE(json[0].find("\"id\":21,\"title\":\"StarPort\",\"message\":\"Come back tomorrow!\""), std::string::npos);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].fireTimeUtcMs, engine::Clock::FromUtc({2026, 3, 11, 9, 0, 0}));
}

}  // namespace
