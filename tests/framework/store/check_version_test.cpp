// The store version check: when it asks the store, what it records from the page, the update form
// it opens (dismissible, then forced after 14 days) and what a failure forgets.
#include <gtest/gtest.h>

#include "engine/core/startup.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/languages.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/store/store_texts.hpp"
#include "framework/store/check_version_module.hpp"
#include "tests/framework/store/store_fixture.hpp"

namespace {

using Zorv::CheckVersionModule;
using Zorv::WarningPanel;
using namespace store_test;

// Scripted replies are matched by address, so this has to equal what the check builds, down to the
// order of the query values.
constexpr const char* kPageUrl = "https://play.google.com/store/apps/details?id=com.starport.kids&hl=en";
// These three keys are spelled as the module stores them. Tidying the spelling here would make the
// tests read and write keys that the module does not use.
constexpr const char* kLast = "dateVersLastCheck";
constexpr const char* kFirst = "dateFirstRequereUpdate";
constexpr const char* kVersion = "requereVersionUpdateStr";

// A store page whose version sits, as on the real page, a few tags after the marker.
std::string Page(const std::string& version, std::size_t tail = 200) {
    // The filler keeps the marker away from the start of the page and leaves enough text after the
    // version. With too little behind the marker the check gives up, as the "too short" row of the
    // page table shows.
    return std::string(300, 'x') + ">Current Version<</div><span class=\"htlgb\"><div class=\"IQ1z0d\">" +
           "<span class=\"htlgb\">" + version + "</span></div></span>" + std::string(tail, 'y');
}

// Dates are kept in the prefs as decimal text of UTC milliseconds, so expected values are built
// the same way.
std::string Stamp(std::int64_t ms) { return std::to_string(ms); }

class CheckVersion : public StoreFixture {
protected:
    void SetUp() override {
        // The base comes first, so the scripted network and the pinned clock are in place before
        // the harness starts. Version 1.0.0 is the one that store versions are compared with
        // unless a test sets another.
        StoreFixture::SetUp();
        engine::Application::SetVersion("1.0.0");
        h.Start("Empty");
    }
    // The check, then frames enough for the request (one frame).
    void Run() {
        CheckVersionModule::CheckVersion();
        h.Step(5);
    }
    // Before the next case of a table: no form, no script, no logs.
    void NextCase() {
        // Closing takes frames, so the panel gets 40 of them after HideMessage before the loop
        // looks again. A form left open would let the next case pass its IsShown check wrongly.
        while (WarningPanel::IsShown()) {
            WarningPanel::agent->HideMessage();
            h.Step(40);
        }
        // Reset drops the replies and recorded requests of the case before. Enable follows it, so
        // that the next case again runs on the scripted network.
        engine::ScriptedWeb::Reset();
        engine::ScriptedWeb::Enable();
        // Undoes the offline case, which would otherwise keep the rows after it from making a
        // request.
        engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        h.ClearLogs();
    }
    // Writes the state an earlier check would have left: the newer version, when it was first seen
    // and when the store was last asked, both times in UTC milliseconds.
    static void Record(const std::string& version, std::int64_t firstSeen, std::int64_t lastCheck) {
        engine::Prefs::SetString(kVersion, version);
        engine::Prefs::SetString(kFirst, Stamp(firstSeen));
        engine::Prefs::SetString(kLast, Stamp(lastCheck));
    }
    // The clock is pinned, so two calls give the same value and stamps can be compared exactly.
    static std::int64_t Now() { return engine::Clock::NowUtcMs(); }
};

TEST_F(CheckVersion, ANewerStoreVersionIsRecordedAndTheUpdateFormOpens) {
    engine::ScriptedWeb::Reply(kPageUrl, {.body = Page("1.2.3")});
    std::vector<std::string> told;
    // The lambda refers to a local of this test. The fixture's TearDown clears the subscribers, so
    // it is not called in a later test.
    CheckVersionModule::OnVersionChecked() +=
        engine::Delegate<void(const std::string&)>::Lambda([&](const std::string& v) { told.push_back(v); });
    Run();
    ASSERT_EQ(engine::ScriptedWeb::requests().size(), 1u);
    EXPECT_EQ(engine::ScriptedWeb::requests()[0].url, kPageUrl);
    EXPECT_EQ(engine::ScriptedWeb::requests()[0].Header("User-Agent"),
              "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 Firefox/2.0.0.6");
    EXPECT_EQ(engine::Prefs::GetString(kVersion), "1.2.3");
    EXPECT_EQ(engine::Prefs::GetString(kFirst), Stamp(Now()));
    EXPECT_EQ(engine::Prefs::GetString(kLast), Stamp(Now()));
    // One call with the version alone, without the markup around it.
    EXPECT_EQ(told, std::vector<std::string>{"1.2.3"});
    EXPECT_TRUE(CheckVersionModule::IsAvailableUpdateApp());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Version in market: '1.2.3' need update."));
    ASSERT_TRUE(WarningPanel::IsShown());
    EXPECT_EQ(WarningPanel::agent->tigle_text->text, "Update is available!");
    EXPECT_EQ(WarningPanel::agent->warning_text->text, "Please update!");
}

TEST_F(CheckVersion, TheFirstSightingIsKeptWhenTheNewerVersionIsSeenAgain) {
    const std::int64_t firstSeen = Now() - 3 * kDayMs;
    // 1.2.0 is already newer than the app and the last check is two days old, so a request is due.
    // The version then moves to 1.2.3 but the first date stays: a new release does not restart the
    // 14 days.
    Record("1.2.0", firstSeen, Now() - 2 * kDayMs);
    engine::ScriptedWeb::Reply(kPageUrl, {.body = Page("1.2.3")});
    Run();
    EXPECT_EQ(engine::Prefs::GetString(kVersion), "1.2.3");
    EXPECT_EQ(engine::Prefs::GetString(kFirst), Stamp(firstSeen));
}

TEST_F(CheckVersion, NoRequestWithoutInternetOrWithinADayButTheRecordedVersionIsShown) {
    struct Case {
        const char* name;
        bool online;
        std::int64_t lastCheckAgo;
    };
    // Each row leaves a single reason for not asking. The offline row was last checked five days
    // ago, so the daily limit cannot be the cause; the online row has a connection and is held
    // back by the check an hour ago.
    for (Case c : {Case{"offline, checked long ago", false, 5 * kDayMs},
                   Case{"online, checked an hour ago", true, 3600 * 1000}}) {
        NextCase();
        if (!c.online) engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::NotReachable);
        Record("9.9.9", Now() - kDayMs, Now() - c.lastCheckAgo);
        Run();
        EXPECT_TRUE(engine::ScriptedWeb::requests().empty()) << c.name;
        ASSERT_TRUE(WarningPanel::IsShown()) << c.name;
        WarningPanel& panel = *WarningPanel::agent;
        // Counts the listeners on the area around the form: one means a tap there closes it, zero
        // that the form is forced.
        EXPECT_EQ(panel.FadeClickCount(), 1) << c.name << ": a tap beside the form closes it";
        panel.cancel_button->Press();
        EXPECT_TRUE(panel.disposed) << c.name << ": cancel closes the dismissible form";
        EXPECT_FALSE(h.world().quitRequested()) << c.name;
        EXPECT_EQ(engine::Prefs::GetString(kVersion), "9.9.9") << c.name;
    }
}

TEST_F(CheckVersion, FourteenDaysAfterTheFirstSightingTheFormCanOnlyBeAcceptedOrAnsweredByQuitting) {
    // One millisecond past the limit. The last check was an hour ago, so no request is made and
    // the form comes from the recorded values alone.
    Record("9.9.9", Now() - 14 * kDayMs - 1, Now() - 3600 * 1000);
    Run();
    ASSERT_TRUE(WarningPanel::IsShown());
    WarningPanel& panel = *WarningPanel::agent;
    EXPECT_EQ(panel.FadeClickCount(), 0) << "a tap beside the forced form does nothing";
    panel.accept_button->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.starport.kids&referrer=utm_source%3DOpenSelf"
                                               "%26utm_medium%3Dzorv_referral"});
    EXPECT_FALSE(panel.disposed) << "accepting on Android leaves the form open";
    panel.cancel_button->Press();
    // On the forced form the cancel button asks the application to quit, where on the dismissible
    // one it just closes the form.
    EXPECT_TRUE(h.world().quitRequested());
    EXPECT_FALSE(panel.disposed) << "quitting does not close the form";
}

TEST_F(CheckVersion, ExactlyFourteenDaysIsNotYetForced) {
    // The limit itself still belongs to the dismissible form: the age has to be greater than 14
    // days, and the test above crosses that by one millisecond.
    Record("9.9.9", Now() - 14 * kDayMs, Now() - 3600 * 1000);
    Run();
    ASSERT_TRUE(WarningPanel::IsShown());
    EXPECT_EQ(WarningPanel::agent->FadeClickCount(), 1);
}

TEST_F(CheckVersion, AFailedRequestForgetsTheNewerVersionAndLeavesTheCheckForTheNextStart) {
    struct Case {
        const char* name;
        engine::ScriptedReply reply;
    };
    for (const Case& c : {Case{"404", {.status = 404}},
                          Case{"no connection", {.failure = engine::WebRequestResult::ConnectionError, .error = "down"}}}) {
        NextCase();
        engine::ScriptedWeb::Reply(kPageUrl, c.reply);
        // The last check is older than a day, so the request really goes out and it is the failure
        // that clears the keys.
        Record("9.9.9", Now() - kDayMs, Now() - 2 * kDayMs);
        Run();
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Check version on market failed! Error:")) << c.name;
        EXPECT_FALSE(engine::Prefs::HasKey(kVersion)) << c.name;
        EXPECT_FALSE(engine::Prefs::HasKey(kFirst)) << c.name;
        // The date of the last check is left as it was. Had it been stamped, the daily limit would
        // hold back the retry.
        EXPECT_EQ(engine::Prefs::GetString(kLast), Stamp(Now() - 2 * kDayMs)) << c.name << ": asked again next start";
        EXPECT_FALSE(WarningPanel::IsShown()) << c.name;
    }
}

// What a page read successfully does to the three keys (recorded before: 9.9.9, first seen a day ago).
TEST_F(CheckVersion, PagesThatGiveNoVersionTable) {
    struct Case {
        const char* name;
        std::string page;
        bool forgotten;      // the recorded newer version is deleted
        const char* warning;  // a warning that must be logged
    };
    // The recorded version is deleted when the page has no marker, no version after it, or a
    // version that is not newer. It is kept when the text found has an unexpected form: six
    // characters, five that do not parse, or a page that ends early.
    const std::vector<Case> cases = {
        {"no marker", std::string(500, 'x'), true, nullptr},
        {"marker without a version", Page("abc"), true, "Check version on market failed! Error: not found version"},
        {"1.10.3 is six characters", Page("1.10.3"), false,
         "Check version on market failed! Error: wrong version size 6 chars."},
        {"five characters that are no version", Page("1.a.3"), false, "'1.a.3' is not a version"},
        {"too short after the marker", std::string(300, 'x') + ">Current Version<<span>1.2.3</span>", false,
         "the page ends too soon"},
        {"the same version as the app", Page("1.0.0"), true, "Version in market: '1.0.0' no update required."},
        {"an older version", Page("0.9.9"), true, "no update required"},
    };
    for (const Case& c : cases) {
        NextCase();
        engine::ScriptedWeb::Reply(kPageUrl, {.body = c.page});
        Record("9.9.9", Now() - kDayMs, Now() - 2 * kDayMs);
        Run();
        // The date is stamped for every row, even where no version could be read, so a page that
        // cannot be parsed is not requested again within the day.
        EXPECT_EQ(engine::Prefs::GetString(kLast), Stamp(Now())) << c.name << ": the request succeeded";
        EXPECT_EQ(engine::Prefs::HasKey(kVersion), !c.forgotten) << c.name;
        EXPECT_EQ(engine::Prefs::HasKey(kFirst), !c.forgotten) << c.name;
        if (c.warning) {
            // The rows differ in the level they log at, so a match at either level counts.
            const bool logged = h.HasLog(engine::LogLevel::Warning, c.warning) ||
                                h.HasLog(engine::LogLevel::Info, c.warning);
            EXPECT_TRUE(logged) << c.name;
        }
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0) << c.name;
    }
}

TEST_F(CheckVersion, RemoteTextReachesTheLogWithoutControlCharacters) {
    std::string page = Page("1.2.3");
    // The marker is 17 characters long, so an offset of 20 lands three characters behind it. The
    // marker is still found, and the inserted text falls into the part of the page that gets
    // logged.
    page.insert(page.find(">Current Version<") + 20, "\x1b[31m\r\nFAKE LINE");
    engine::ScriptedWeb::Reply(kPageUrl, {.body = page});
    Run();
    bool sliceLogged = false;
    for (const engine::LogMessage& log : h.logs()) {
        for (char c : log.text) EXPECT_FALSE(c == '\x1b' || c == '\r' || c == '\n') << log.text;
        if (log.text.find("FAKE LINE") != std::string::npos) sliceLogged = true;
    }
    // Without this the loop above would also pass if the inserted text had not been logged at all.
    EXPECT_TRUE(sliceLogged);
}

// The start-up initialiser posts the check to the next frame on Android only.
TEST(CheckVersionStartup, OnlyAndroidChecks) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        // A new harness for each platform, so that the second pass starts without the frames and
        // the queue of the first. This test does not use the fixture and therefore cleans up by
        // itself.
        engine::testing::Harness run;
        engine::ScriptedWeb::Enable();
        engine::Application::SetPlatform(platform);
        Zorv::RegisterStoreStartup();
        run.Start("Empty");
        EXPECT_TRUE(engine::ScriptedWeb::requests().empty()) << "not before the next frame";
        run.Step(3);
        EXPECT_EQ(engine::ScriptedWeb::requests().size(), platform == engine::RuntimePlatform::Android ? 1u : 0u);
        engine::ScriptedWeb::Reset();
        // Removes the registered initialiser. Otherwise the second pass would run it twice, once
        // for each registration.
        engine::Startup::Clear();
    }
    engine::Application::ResetForTests();
}

TEST(VersionTexts, ParseAndCompare) {
    using Zorv::AppStore::StoreTexts;
    EXPECT_EQ(StoreTexts::ParseVersion("1.2.3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(StoreTexts::ParseVersion("10.0.2.7"), (std::vector<int>{10, 0, 2, 7}));
    // Two to four dot-separated parts are accepted, digits only. The list covers a single part,
    // empty parts, five parts, signs, spaces, a suffix and a part of ten digits.
    for (const char* bad : {"", "7", "1.", ".1", "1..2", "1.2.3.4.5", "1.a", " 1.2", "1.2 ", "-1.2", "1.2-beta",
                            "1234567890.1", "+1.2"})
        EXPECT_FALSE(StoreTexts::ParseVersion(bad)) << bad;
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts are compared as numbers from the left: 1.10 is above 1.9, and 01.2 equals 1.2. If the
    // shared parts are equal the longer version is the newer, so 1.2 is below 1.2.0.
    for (Case c : {Case{"1.2", "1.2.0", -1}, Case{"1.2.0", "1.2", 1}, Case{"1.10", "1.9", 1}, Case{"1.0.0", "1.0.0", 0},
                   Case{"2.0", "1.9.9.9", 1}, Case{"01.2", "1.2", 0}, Case{"1.2.3", "1.2.4", -1}}) {
        auto order = StoreTexts::CompareVersions(c.a, c.b);
        ASSERT_TRUE(order) << c.a << " " << c.b;
        // Reduces the result to its sign, since the size of the number is not part of what is
        // tested.
        EXPECT_EQ(*order > 0 ? 1 : *order < 0 ? -1 : 0, c.order) << c.a << " " << c.b;
    }
    // An unreadable version gives no result at all, which callers must not take for equal.
    EXPECT_FALSE(StoreTexts::CompareVersions("1.2", "beta"));
}

TEST_F(CheckVersion, AMalformedStoredOrAppVersionMeansNoUpdate) {
    struct Case {
        const char* app;
        const char* stored;
        bool available;
    };
    // The last two rows are mirror images: a stored 1.0 is not newer than 1.0.0, but a stored
    // 1.0.0 is newer than 1.0, because the longer version wins.
    for (Case c : {Case{"1.0.0", "9.9.9", true}, Case{"1.0.0", "x.y", false}, Case{"beta", "9.9.9", false},
                   Case{"1.0.0", "", false}, Case{"1.0.0", "1.0", false}, Case{"1.0", "1.0.0", true}}) {
        engine::Application::SetVersion(c.app);
        engine::Prefs::SetString(kVersion, c.stored);
        EXPECT_EQ(CheckVersionModule::IsAvailableUpdateApp(), c.available) << c.app << " / " << c.stored;
    }
    engine::Application::SetVersion("beta");
    // The last row of the loop left 1.0.0 under the key, so its absence afterwards shows that
    // CompareVersion deletes an old record and does not merely skip writing one.
    CheckVersionModule::CompareVersion("9.9.9");
    EXPECT_FALSE(engine::Prefs::HasKey(kVersion)) << "no newer version is recorded against an unreadable app version";
}

}  // namespace
