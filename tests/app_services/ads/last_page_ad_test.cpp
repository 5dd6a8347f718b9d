// The last-page ad: the fallback page, the two-day store lookup that replaces it, its cache, what
// each failure of the lookup falls back to, hostile ids, and the stand-in's house ad.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_services/ads/last_page_ad.hpp"
#include "engine/core/clock.hpp"
#include "engine/net/scripted_web.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "framework/store/application_info.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"

namespace {

using Zorv::LastPageAd;
using Zorv::AppStore::ApplicationInfo;
using namespace ads_test;

// One day is 86,400,000 ms. The 64-bit type carries over into `days * kDayMs`, which in 32 bits
// would overflow from 25 days on.
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
// Scripted replies are registered under this exact address, "&hl=en" included. The fallback page
// links to the same account without that suffix, so the two strings are not interchangeable.
constexpr const char* kAccountUrl = "https://play.google.com/store/apps/dev?id=5700000000000000000&hl=en";
constexpr const char* kAppUrl = "https://play.google.com/store/apps/details?id=com.orbit.first&hl=en";
// The referrer is one parameter with its own query packed inside: %3D stands for "=" and %26 for
// "&". Left unencoded, utm_medium and utm_campaign would become parameters of the store link
// itself.
constexpr const char* kDestination =
    "https://play.google.com/store/apps/details?id=com.orbit.first&referrer=utm_source%3DZORVTargetAd"
    "%26utm_medium%3Dzorv_lastpage%26utm_campaign%3Dcom.starport.kids";

// Overwrites as many spaces as the content is long, so the page keeps its size while `at +
// content.size()` stays within it. Content reaching past the end makes the page longer, and an
// `at` beyond the size throws.
std::string Padded(std::size_t size, std::size_t at, const std::string& content) {
    std::string page(size, ' ');
    page.replace(at, content.size(), content);
    return page;
}

// The link sits 200,000 characters into a page of 300,000, so the lookup has to search deep into
// the body to find it. The id goes in unescaped, which lets a test plant a hostile one.
std::string AccountPage(const std::string& id = "com.orbit.first") {
    return Padded(300000, 200000, "<a href=\"/store/apps/details?id=" + id + "\">");
}

// Holds the four things the lookup takes from an app page: icon, name, screenshot and description.
// The description goes in unescaped, so a double quote in it would end the attribute early.
std::string AppPage(const std::string& description = "Fly the orbit!") {
    return "<html>x<img src=\"https://img.example/orbit-icon\"><h1 itemprop=\"name\"><span>Orbit</span></h1>"
           "<div data-screenshot-item-index=\"0\"><img srcset=\"https://img.example/orbit-shot 2x\"></div>"
           "<meta itemprop=\"description\" content=\"" +
           description + "\"></html>";
}

// What AppPage() with its default description must turn into. The screenshot address comes from a
// srcset, whose " 2x" size mark must not end up in the result.
const engine::LastPageContent kLookedUp{"Orbit", "Fly the orbit!", kDestination, "https://img.example/orbit-shot",
                                        "https://img.example/orbit-icon"};
// Differs from both the looked-up page and the fallback, so a comparison tells which source
// supplied the page. Its image is empty, which a cached page may have.
const engine::LastPageContent kCached{"Cached", "From before", "https://play.google.com/store/apps/details?id=com.old.one",
                                      "", "https://img.example/old-icon"};

class LastPage : public AdsTest {
public:
    // The fixed clock, 10:00 UTC on 4 May 2026, lets the tests compare stored time stamps for
    // equality instead of within a tolerance.
    void SetUp() override {
        AdsTest::SetUp();
        engine::ScriptedWeb::Enable();
        engine::Clock::SetNowForTests(engine::Clock::FromUtc({2026, 5, 4, 10, 0, 0}));
    }
    // The scripted replies, the clock override and the application record are static and would
    // otherwise carry over into the next test. The base class is torn down last, the reverse of
    // the set-up order.
    void TearDown() override {
        engine::ScriptedWeb::Reset();
        engine::Clock::ClearNowOverride();
        ApplicationInfo::ResetForTests();
        AdsTest::TearDown();
    }
    static std::filesystem::path Cache() { return engine::Folders::temporaryCachePath() / LastPageAd::cacheTargetInfoFile; }
    // The JSON is put together by hand without escaping, so the values must hold no quotes or
    // backslashes. A failed write ends only this helper, not the calling test, though the test is
    // still marked as failed.
    static void WriteCache(const engine::LastPageContent& page) {
        ASSERT_TRUE(engine::WriteFileAtomically(
            Cache(), "{\"headline\":\"" + page.headline + "\",\"adText\":\"" + page.adText + "\",\"destinationURL\":\"" +
                         page.destinationURL + "\",\"imageURL\":\"" + page.imageURL + "\",\"iconURL\":\"" + page.iconURL +
                         "\"}"));
    }
    // The stamp is stored as decimal text in milliseconds. With 3 days it lies 259,200,000 ms
    // back, past the two-day limit of 172,800,000; with 1 day it is still inside.
    static void LookedUpDaysAgo(int days) {
        engine::Prefs::SetString(LastPageAd::updateTargetTimeStampPref,
                                 std::to_string(engine::Clock::NowUtcMs() - days * kDayMs));
    }
    // Empty when no page has been set on the current network, which differs from a page with empty
    // fields.
    static std::optional<engine::LastPageContent> Page() { return engine::AdNetwork::Current().lastPageContent(); }
    // Both replies are needed for a full lookup: the account page supplies the app id from which
    // the second address is built.
    void ScriptTheStore() {
        engine::ScriptedWeb::Reply(kAccountUrl, {.body = AccountPage()});
        engine::ScriptedWeb::Reply(kAppUrl, {.body = AppPage()});
    }
    // Init() returns before the lookup has finished; the six steps give both requests time to
    // complete and the result time to be set.
    void InitAndWait() {
        LastPageAd::Init();
        h.Step(6);
    }
};

TEST_F(LastPage, TheFirstStartSetsTheFallbackThenTheLookedUpPageAndCachesIt) {
    ScriptTheStore();
    // No step runs between this call and the next check, so the fallback must be in place before
    // any reply arrives.
    LastPageAd::Init();
    EXPECT_EQ(Page(), LastPageAd::FallbackPage()) << "at once";
    EXPECT_EQ(Page()->headline, "StarPort Kids");
    EXPECT_EQ(Page()->destinationURL, "https://play.google.com/store/apps/dev?id=5700000000000000000");
    h.Step(6);
    // The order is fixed, since the app's address is known only once the account page has been
    // read.
    ASSERT_EQ(engine::ScriptedWeb::requests().size(), 2u);
    EXPECT_EQ(engine::ScriptedWeb::requests()[0].url, kAccountUrl);
    EXPECT_EQ(engine::ScriptedWeb::requests()[1].url, kAppUrl);
    EXPECT_EQ(Page(), kLookedUp);
    // A successful lookup stores the current time, which starts the next two-day wait.
    EXPECT_EQ(engine::Prefs::GetString(LastPageAd::updateTargetTimeStampPref), std::to_string(engine::Clock::NowUtcMs()));
    ASSERT_TRUE(std::filesystem::exists(Cache()));
    // The next start reads it back.
    engine::AdNetwork::SetCurrent(nullptr);
    // The network that held the page has just been dropped, so only the file can supply these
    // values.
    EXPECT_TRUE(LastPageAd::TryInitFromCache());
    EXPECT_EQ(Page(), kLookedUp);
}

TEST_F(LastPage, TheCacheServesWithinTwoDaysOrOfflineWithoutARequest) {
    struct Case {
        const char* name;
        int daysAgo;
        bool online;
    };
    // In the second case the lookup is overdue, 3 days against a limit of 2, and only the missing
    // connection holds it back.
    for (Case c : {Case{"within two days", 1, true}, Case{"after two days, offline", 3, false}}) {
        Fresh();
        engine::ScriptedWeb::Reset();
        engine::ScriptedWeb::Enable();
        // The store would answer properly here. Had a lookup run by mistake, it would replace the
        // cached page and the comparison below would show it.
        ScriptTheStore();
        WriteCache(kCached);
        LookedUpDaysAgo(c.daysAgo);
        if (!c.online) engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::NotReachable);
        InitAndWait();
        EXPECT_EQ(Page(), kCached) << c.name;
        EXPECT_TRUE(engine::ScriptedWeb::requests().empty()) << c.name;
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Last Page Ad init from cache")) << c.name;
    }
}

// Two days after the last lookup, online, with a cached page: what each failing step leaves.
TEST_F(LastPage, EveryFailureOfTheLookupFallsBackToTheCache) {
    struct Case {
        const char* name;
        engine::ScriptedReply account;
        engine::ScriptedReply app;
        const char* warning;
    };
    // The first three cases end at the account page and the last three at the app page, as the
    // warnings tell. The hostile id is refused as a whole: had it been cut to "com.x", the lookup
    // would have gone on and ended with the other warning.
    const std::vector<Case> cases = {
        {"developer page fails", {.status = 500}, {.body = AppPage()}, "Target Application ID not found"},
        {"developer page without an app", {.body = std::string(300000, ' ')}, {.body = AppPage()},
         "Target Application ID not found"},
        {"a hostile app id", {.body = AccountPage("com.x&y=../z")}, {.body = AppPage()}, "Target Application ID not found"},
        {"app page fails", {.body = AccountPage()}, {.status = 404}, "Target Application Info not loaded"},
        {"app page empty", {.body = AccountPage()}, {.body = ""}, "Target Application Info not loaded"},
        {"app page unreadable", {.body = AccountPage()}, {.body = "<html>nothing"}, "Target Application Info not loaded"},
    };
    for (const Case& c : cases) {
        Fresh();
        h.ClearLogs();
        engine::ScriptedWeb::Reset();
        engine::ScriptedWeb::Enable();
        engine::ScriptedWeb::Reply(kAccountUrl, c.account);
        engine::ScriptedWeb::Reply(kAppUrl, c.app);
        WriteCache(kCached);
        // Three days make the lookup due. With a newer stamp the cache would be served without any
        // request, and none of these failures would occur.
        LookedUpDaysAgo(3);
        InitAndWait();
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, c.warning)) << c.name;
        EXPECT_EQ(Page(), kCached) << c.name;
        // The old stamp has to survive a failure. Storing the current time here would hold back
        // the next attempt for two days.
        EXPECT_EQ(engine::Prefs::GetString(LastPageAd::updateTargetTimeStampPref),
                  std::to_string(engine::Clock::NowUtcMs() - 3 * kDayMs))
            << c.name << ": retried at the next start";
    }
    // Without a cache the fallback stays.
    std::filesystem::remove(Cache());
    Fresh();
    // One failing account page is enough to end the lookup, and with the cache file removed there
    // is nothing to replace the fallback set at the start.
    engine::ScriptedWeb::Reply(kAccountUrl, {.status = 500});
    InitAndWait();
    EXPECT_EQ(Page(), LastPageAd::FallbackPage());
}

TEST_F(LastPage, WithoutItsOwnRecordOrDeveloperIdTheFallbackStaysAndTheCacheIsNotTried) {
    struct Case {
        const char* name;
        engine::RuntimePlatform platform;
        std::string artistId;
        const char* warning;
    };
    // The cases follow the order of the checks: the application's own record, then its developer
    // id, then whether that id can be used for the account page.
    for (const Case& c : {Case{"no record", engine::RuntimePlatform::LinuxPlayer, "", "AppStore info of current Application not found"},
                          Case{"no developer id", engine::RuntimePlatform::Android, "", "Acount ID for current Application not found"},
                          Case{"a hostile developer id", engine::RuntimePlatform::Android, "store/apps/dev/../../x",
                               "Target Application ID not found"}}) {
        Fresh();
        h.ClearLogs();
        // Clears the record left by the previous case, which would otherwise supply a developer
        // id.
        ApplicationInfo::ResetForTests();
        engine::Application::SetPlatform(c.platform);
        if (c.platform == engine::RuntimePlatform::Android) {
            // A record that holds nothing but the developer id. An empty id therefore passes the
            // record check and stops at the next one.
            ApplicationInfo::current = std::make_shared<ApplicationInfo>();
            ApplicationInfo::current->artistId = c.artistId;
        }
        InitAndWait();
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, c.warning)) << c.name;
        EXPECT_EQ(Page(), LastPageAd::FallbackPage()) << c.name;
        // Holds for the hostile id too: it is refused before a request goes out, not after a
        // failed reply.
        EXPECT_TRUE(engine::ScriptedWeb::requests().empty()) << c.name;
    }
}

TEST_F(LastPage, ADamagedCacheCountsAsMissing) {
    // Covers broken JSON, an array in place of an object, an empty destination, a script address,
    // a number in place of text and 71,680 spaces. In the icon case one bad field spoils the whole
    // file, although its destination is acceptable.
    for (const std::string& damaged :
         {std::string("{headline"), std::string("[1,2]"), std::string("{\"destinationURL\":\"\"}"),
          std::string("{\"destinationURL\":\"javascript:alert(1)\"}"),
          std::string("{\"destinationURL\":\"https://x.example/\",\"iconURL\":\"http://x.example/i.png\"}"),
          std::string("{\"destinationURL\":7}"), std::string(70 * 1024, ' ')}) {
        Fresh();
        ASSERT_TRUE(engine::WriteFileAtomically(Cache(), damaged));
        EXPECT_FALSE(LastPageAd::TryInitFromCache()) << damaged.substr(0, 60);
        // A rejected file leaves no page at all, not even the fallback, because TryInitFromCache()
        // is called here without Init().
        EXPECT_FALSE(Page()) << damaged.substr(0, 60);
    }
}

// 101 characters come out as 95 plus three dots, 98 in all, while the 14 characters of AppPage()'s
// default text are kept whole in the first-start test.
TEST_F(LastPage, ALongDescriptionIsCutTo95CharactersAndDots) {
    engine::ScriptedWeb::Reply(kAccountUrl, {.body = AccountPage()});
    engine::ScriptedWeb::Reply(kAppUrl, {.body = AppPage(std::string(101, 'o'))});
    InitAndWait();
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->adText, std::string(95, 'o') + "...");
}

TEST_F(LastPage, OnIosTheDestinationIsADynamicLinkWithEveryValueEncoded) {
    // Must come before Init(), because the platform decides which store addresses are requested
    // and how the destination is built.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    // The app id is found in a page where quotes are written as &quot;. It gives 7788, which goes
    // into the lookup address scripted next.
    engine::ScriptedWeb::Reply("https://apps.apple.com/us/developer/id1500000000",
                               {.body = Padded(150000, 20000, "https://apps.apple.com/us/app/orbit/id7788 "
                                                              "&quot;targetId&quot;:&quot;7788&quot;")});
    engine::ScriptedWeb::Reply("https://itunes.apple.com/us/lookup?id=7788",
                               {.body = R"({"results":[{"trackId":7788,"bundleId":"com.orbit.game","trackName":"Orbit",)"
                                        R"("artworkUrl100":"https://img.example/i.png"}]})"});
    InitAndWait();
    ASSERT_TRUE(Page());
    // The inner store link is percent-encoded, so its own "://" and slashes stay within the `link`
    // value. The bundle id from the lookup reply becomes `ibi`, and the app id becomes `isi`.
    EXPECT_EQ(Page()->destinationURL,
              "https://starport7788.links.starport-kids.example/?link=https%3A%2F%2Fapps.apple.com%2Fus%2Fapp%2Fid7788"
              "&ibi=com.orbit.game&isi=7788&utm_source=ZORVTargetAd&utm_medium=zorv_lastpage&utm_campaign=1600000000&efr=1");
    EXPECT_EQ(Page()->iconURL, "https://img.example/i.png");
}

TEST_F(LastPage, TheManagerSetsThePageUpOnlyOutsideTestAdMode) {
    CreateAndLoad();
    EXPECT_FALSE(Page()) << "the test-ad mode has no last page";
    // Changes only the mode and inherits everything else from the test network, so a different
    // outcome can come only from isTestMode().
    class LiveNetwork : public engine::TestAdNetwork {
    public:
        bool isTestMode() const override { return false; }
    };
    Zorv::AdsManager::ResetForTests();
    // The network has to be in place before CreateManager(), which decides from its mode whether
    // to set up the page.
    engine::AdNetwork::SetCurrent(std::make_unique<LiveNetwork>());
    Zorv::AdsManager::CreateManager();
    EXPECT_EQ(Page(), LastPageAd::FallbackPage());
}

TEST_F(LastPage, TheStandInShowsThePageAsItsHouseAdWhenItHasNoFill) {
    network->SetFillForTests(engine::AdType::Interstitial, false);
    // Set by hand, because in test-ad mode the manager leaves the page unset.
    network->SetLastPageContent(kLookedUp);
    CreateAndLoad();
    h.RunFor(60.f);  // the interstitial interval
    ASSERT_TRUE(network->Show(engine::AdType::Interstitial));
    EXPECT_TRUE(network->fullscreenAd().houseAd);
    EXPECT_EQ(network->fullscreenAd().headline, "Orbit");
    network->PressCloseButton();
    Fresh();
    // The same lack of fill as before, but this time no page is set, so there is nothing to show
    // in place of an ad.
    network->SetFillForTests(engine::AdType::Interstitial, false);
    Zorv::AdsManager::CreateManager();
    h.RunFor(1.f);
    EXPECT_FALSE(network->IsReady(engine::AdType::Interstitial)) << "no content, no house ad";
}

}  // namespace
