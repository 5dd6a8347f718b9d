// Store links per platform with their encoding, the language codes, the app's own record, and the
// two page parsers and the developer-page readers on synthetic pages and their byte windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/resources.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/store/account_info.hpp"
#include "framework/store/application_info_loader.hpp"
#include "framework/store/store_texts.hpp"
#include "tests/framework/store/store_fixture.hpp"

namespace {

using namespace store_test;
using Zorv::ConstSettings;
using Zorv::AppStore::AccountInfo;
using Zorv::AppStore::ApplicationInfo;
using Zorv::AppStore::ApplicationInfoLoader;
using P = engine::RuntimePlatform;

class StorePages : public StoreFixture {
protected:
    // Sets the kept record directly, so that neither the cache file nor the packaged record is
    // read. On iOS the app's alias is taken from it.
    static void OwnIosRecord(const std::string& bundleId, const std::string& trackId) {
        auto info = std::make_shared<ApplicationInfo>();
        info->bundleId = bundleId;
        info->trackId = trackId;
        ApplicationInfo::current = info;
    }
    // Path of a file in the temporary cache folder, where both the cached app record and the dump
    // of an unreadable page are expected.
    static std::filesystem::path CacheFile(const char* name) { return engine::Folders::temporaryCachePath() / name; }
};

// --- links ------------------------------------------------------------------------------------

TEST_F(StorePages, TheAppsOwnStoreLinkPerPlatform) {
    struct Case {
        P platform;
        const char* alias;
        const char* market;
        const char* withCampaign;
    };
    // Android gets the campaign as a referrer, while Linux and the editor get the same store link
    // without one. Windows and macOS have no store link at all. On iOS the plain link is a web
    // address, and the campaign link wraps it as an encoded parameter.
    const Case cases[] = {
        {P::Android, "com.starport.kids", "market://details?id=com.starport.kids",
         "market://details?id=com.starport.kids&referrer=utm_source%3DOpenSelf%26utm_medium%3Dzorv_referral"},
        {P::LinuxPlayer, "com.starport.kids", "market://details?id=com.starport.kids",
         "market://details?id=com.starport.kids"},
        {P::Editor, "com.starport.kids", "market://details?id=com.starport.kids", "market://details?id=com.starport.kids"},
        {P::WindowsPlayer, "com.starport.kids", "", ""},
        {P::OSXPlayer, "com.starport.kids", "", ""},
        {P::IPhonePlayer, "1600000000", "https://apps.apple.com/us/app/id1600000000",
         "https://starport.links.starport-kids.example/?link=https%3A%2F%2Fapps.apple.com%2Fapp%2Fapple-store%2F"
         "id1600000000&ibi=1600000000&isi=1600000000&utm_source=OpenSelf&utm_medium=zorv_referral&efr=1"},
    };
    // Set once before the loop. It matters for the iOS row alone, where the alias is the record's
    // trackId; the other rows use the package name.
    OwnIosRecord("com.starport.kids", "1600000000");
    for (const Case& c : cases) {
        Platform(c.platform);
        EXPECT_EQ(ConstSettings::GetApplicationAlias(), c.alias) << static_cast<int>(c.platform);
        EXPECT_EQ(ConstSettings::GetMarketURL(c.alias), c.market) << static_cast<int>(c.platform);
        EXPECT_EQ(ConstSettings::GetApplicationMarketURL(), c.withCampaign) << static_cast<int>(c.platform);
    }
}

TEST_F(StorePages, CampaignValuesAreEncodedAndTheReferrerTwice) {
    Platform(P::Android);
    // Values are encoded, joined with = and &, and the whole referrer is encoded again. A space
    // goes to %20 and then %2520, and the & in the medium to %26 and then %2526. The separators
    // pass through one round and appear as %3D and %26.
    EXPECT_EQ(ConstSettings::GetUTMLink("com.a.b", "src x", "med&", "camp=1", "com.a.b"),
              "market://details?id=com.a.b&referrer=utm_source%3Dsrc%2520x%26utm_medium%3Dmed%2526"
              "%26utm_campaign%3Dcamp%253D1");
    // An empty medium and a missing campaign are left out together with their names, so no empty
    // parameters appear.
    EXPECT_EQ(ConstSettings::GetUTMLink("com.a.b", "s", "", std::nullopt, ""),
              "market://details?id=com.a.b&referrer=utm_source%3Ds");
    EXPECT_EQ(ConstSettings::GetUTMLink("com.a.b", "", "m", "c", ""), "market://details?id=com.a.b")
        << "no source: the plain store link";
    EXPECT_EQ(ConstSettings::GetMarketURL("a&b=c"), "market://details?id=a%26b%3Dc");
    Platform(P::IPhonePlayer);
    // Here the campaign values are ordinary query parameters and are encoded once: "c d" becomes
    // c%20d. The empty medium and the empty last argument leave no utm_medium, ibi or isi behind.
    EXPECT_EQ(ConstSettings::GetUTMLink("123", "s", "", "c d", ""),
              "https://starport.links.starport-kids.example/?link=https%3A%2F%2Fapps.apple.com%2Fapp%2Fapple-store%2F"
              "id123&utm_source=s&utm_campaign=c%20d&efr=1");
    EXPECT_EQ(ConstSettings::GetMarketURL("../1"), "") << "only digits go into the iOS store path";
}

TEST_F(StorePages, OnIosTheAliasNeedsTheAppsOwnRecord) {
    Platform(P::IPhonePlayer);
    struct Case {
        const char* bundleId;
        const char* trackId;
    };
    // Either fault is enough to give no alias: a record that belongs to another package, or the
    // right package without a trackId.
    for (Case c : {Case{"com.other.app", "1600000000"}, Case{"com.starport.kids", ""}}) {
        OwnIosRecord(c.bundleId, c.trackId);
        EXPECT_EQ(ConstSettings::GetApplicationAlias(), "") << c.bundleId << " " << c.trackId;
    }
    ApplicationInfo::ResetForTests();
    // With no kept record the lookup would fall back to the packaged one. Pointing the resources
    // at the harness's data folder removes that last source, so the alias and the link come out
    // empty and an error is logged.
    engine::Resources::SetRoot(h.dataDir());  // no packaged record here
    EXPECT_EQ(ConstSettings::GetApplicationAlias(), "");
    EXPECT_EQ(ConstSettings::GetApplicationMarketURL(), "");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "ConstSettings: GetMarketURL( app_alias ) is empty"));
    // Put back here because the fixture's TearDown does not touch the resource root.
    engine::Resources::SetRoot({});
    EXPECT_EQ(ConstSettings::GetMarketURL("a"), "");
}

TEST_F(StorePages, StoreHostsFromTheSettingsMustBeHostNames) {
    Zorv::ZorvSettingsData settings;
    // The value carries a path and a question mark, which would change the whole address if it
    // were pasted in. It is refused, the default host is used and an error names the setting.
    settings.android_store_host = "evil.example/phish?";
    Zorv::ZorvSettings::SetForTests(settings);
    EXPECT_EQ(ApplicationInfoLoader::GetAndroidAppInfoURL("com.a.b", 10),
              "https://play.google.com/store/apps/details?id=com.a.b&hl=en");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "'android_store_host' is not a host name"));
    // A plain host name is taken over, which shows that the refusal above was about the form of
    // the value and not about changing it.
    settings.android_store_host = "store.example";
    Zorv::ZorvSettings::SetForTests(settings);
    EXPECT_EQ(ApplicationInfoLoader::GetAndroidAppInfoURL("com.a.b", 10),
              "https://store.example/store/apps/details?id=com.a.b&hl=en");
}

TEST_F(StorePages, PageAddressesEncodeEveryQueryValue) {
    // The second argument is the language number from the table below: 30 gives ru and 10 gives
    // en.
    EXPECT_EQ(ApplicationInfoLoader::GetAndroidAppInfoURL("com.x.y", 30),
              "https://play.google.com/store/apps/details?id=com.x.y&hl=ru");
    // The slash is encoded too, so "../" in an id stays part of the query value. Dots need no
    // encoding and remain.
    EXPECT_EQ(ApplicationInfoLoader::GetAndroidAppInfoURL("a&b c/../", 10),
              "https://play.google.com/store/apps/details?id=a%26b%20c%2F..%2F&hl=en");
    // For iOS the language picks a path segment, not a query value: 16 gives gr, and a number that
    // is not in the table gives us.
    EXPECT_EQ(ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId("123", 16), "https://itunes.apple.com/gr/lookup?id=123");
    EXPECT_EQ(ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId("1&x=2", 0),
              "https://itunes.apple.com/us/lookup?id=1%26x%3D2");
}

TEST(StoreLanguageCodes, EveryRowOfTheTable) {
    struct Row {
        int lang;
        const char* android;
        const char* ios;
    };
    // Android takes a language code and iOS a store country, which often differ: 7 gives cs and
    // cz, 35 gives sv and se. Numbers without an entry of their own, among them 0, -5 and 999,
    // fall back to en and us.
    const Row rows[] = {
        {1, "ar", "bh"},  {6, "zh", "hk"},  {7, "cs", "cz"},  {8, "da", "dk"},  {9, "nl", "nl"},  {13, "fi", "fi"},
        {14, "fr", "fr"}, {15, "de", "de"}, {16, "el", "gr"}, {21, "it", "it"}, {22, "ja", "jp"}, {23, "ko", "kr"},
        {26, "no", "no"}, {27, "pl", "pl"}, {28, "pt", "pt"}, {29, "ro", "ro"}, {30, "ru", "ru"}, {34, "es", "es"},
        {35, "sv", "se"}, {36, "th", "th"}, {37, "tr", "tr"}, {10, "en", "us"}, {38, "en", "us"}, {0, "en", "us"},
        {-5, "en", "us"}, {999, "en", "us"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ApplicationInfoLoader::GetLanguageISO2(r.lang, P::Android), r.android) << r.lang;
        EXPECT_EQ(ApplicationInfoLoader::GetLanguageISO2(r.lang, P::IPhonePlayer), r.ios) << r.lang;
        // Windows stands for the platforms that are not Android: it gets the iOS column.
        EXPECT_EQ(ApplicationInfoLoader::GetLanguageISO2(r.lang, P::WindowsPlayer), r.ios) << r.lang;
    }
}

// --- the app's own record ---------------------------------------------------------------------

TEST_F(StorePages, TheOwnRecordComesFromTheCacheWhenItPassesItsChecksElseFromTheResources) {
    struct Case {
        const char* name;
        std::string cache;        // empty: no file
        const char* trackName;    // of the record read
        const char* logged;       // an exception log expected, or null
    };
    // One bad field discards the whole cached record, so the name "Evil" does not come through
    // even where the name itself is well formed. A missing file is a normal state and logs
    // nothing, while a file that fails is logged before the packaged record is used.
    const std::vector<Case> cases = {
        {"no cache", "", "StarPort: Space and Airport Games for Kids", nullptr},
        {"a good cache", R"({"trackName":"Cached","bundleId":"com.starport.kids","trackId":1600000000})", "Cached",
         nullptr},
        {"not JSON", "{trackName", "StarPort: Space and Airport Games for Kids", "Read AppStore Info from Cache"},
        {"a hostile id", R"({"trackName":"Evil","bundleId":"com.x/../../y"})",
         "StarPort: Space and Airport Games for Kids", "Read AppStore Info from Cache"},
        {"an http icon", R"({"trackName":"Evil","artworkUrl100":"http://x.example/i.png"})",
         "StarPort: Space and Airport Games for Kids", "Read AppStore Info from Cache"},
        {"a field of another shape", R"({"trackName":["x"]})", "StarPort: Space and Airport Games for Kids",
         "Read AppStore Info from Cache"},
    };
    Platform(P::Android);
    for (const Case& c : cases) {
        // Drops the record kept by the case before. Without this GetCurrent would return it again
        // and not look at the new file.
        ApplicationInfo::ResetForTests();
        h.ClearLogs();
        // Removed before the optional write, so that the case without a cache really finds no
        // file.
        std::filesystem::remove(CacheFile(ApplicationInfo::kCacheFileName));
        if (!c.cache.empty()) ASSERT_TRUE(engine::WriteFileAtomically(CacheFile(ApplicationInfo::kCacheFileName), c.cache));
        auto info = ApplicationInfo::GetCurrent();
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->trackName, c.trackName) << c.name;
        EXPECT_EQ(ApplicationInfo::GetCurrent(), info) << c.name << ": read once and kept";
        if (c.logged) EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, c.logged)) << c.name;
    }
    ApplicationInfo::ResetForTests();
    std::filesystem::remove(CacheFile(ApplicationInfo::kCacheFileName));
    // The packaged record depends on the platform asked for. iOS has one, while the last line
    // shows that Windows gets null.
    auto packaged = ApplicationInfo::GetCurrentFromResources(P::IPhonePlayer);
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged->trackId, "1600000000");
    EXPECT_EQ(packaged->accountId(), "1500000000");
    EXPECT_EQ(packaged->imageURL(), "https://starport-kids.example/store/screenshot1.png");
    EXPECT_FALSE(ApplicationInfo::GetCurrentFromResources(P::WindowsPlayer));
}

// --- the Android app page ---------------------------------------------------------------------

std::string AndroidPage(const std::string& description = "A game about rockets.") {
    // A small page with one part for each field the parser reads. The text before the first
    // picture matters: a picture mark at the very start of the page counts as missing, as a later
    // test checks.
    return "<html><head>x<img src=\"https://img.example/icon=s180\" alt=\"\"></head>"
           "<h1 itemprop=\"name\"><span>Rocket &#39;Run&#39;</span></h1>"
           "<a href=\"/store/apps/developer?id=Orbit+Games\">Orbit Games</a>"
           "<div data-screenshot-item-index=\"0\"><img srcset=\"https://img.example/shot1 2x\" src=\"x\"></div>"
           "<meta itemprop=\"description\" content=\"" +
           description +
           "\">"
           "<div>Updated</div><div>Current Version</div>x"
           "<div class=\"hAyfc\"><div>>Current Version<</div><span><div><span>10.2.3</span></div></span></div>"
           "</html>";
}

TEST_F(StorePages, TheAndroidPageFillsEveryField) {
    // No callback is passed because the test calls the parser directly and nothing is loaded.
    auto loader = ApplicationInfoLoader::Create(P::Android, nullptr);
    auto info = loader->ParseAndroidPage(AndroidPage());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->artworkUrl100, "https://img.example/icon=s180");
    // The encoded quotes around Run are removed from the name, not turned into characters.
    EXPECT_EQ(info->trackName, "Rocket Run");
    // The link is kept without its leading slash. That is the form LoadMostImportantApp takes for
    // an account in the last test.
    EXPECT_EQ(info->artistId, "store/apps/developer?id=Orbit+Games");
    // The srcset entry ends in a size hint, " 2x", which is cut off so that just the address
    // remains.
    EXPECT_EQ(info->imageURL(), "https://img.example/shot1");
    EXPECT_EQ(info->description, "A game about rockets.");
    EXPECT_EQ(info->version, "10.2.3") << "the whole run of digits before the dot";
    // The parser returns the record and also leaves it in the loader, where a later step can pick
    // it up.
    EXPECT_EQ(loader->info, info);
}

TEST_F(StorePages, ALongDescriptionIsCutTo95CharactersAndDots) {
    auto loader = ApplicationInfoLoader::Create(P::Android, nullptr);
    // 100 characters is the longest text left whole. At 101 it is cut to 95 and three dots are
    // added, which makes 98.
    const std::string hundred(100, 'd');
    EXPECT_EQ(loader->ParseAndroidPage(AndroidPage(hundred))->description, hundred);
    // Clears the first result, so that the second parse does not start with a record already in
    // place.
    loader->info.reset();
    EXPECT_EQ(loader->ParseAndroidPage(AndroidPage(hundred + "e"))->description, std::string(95, 'd') + "...");
    // Characters, not bytes: a Cyrillic text is not cut inside a letter.
    std::string cyrillic;
    for (int i = 0; i < 101; ++i) cyrillic += "ж";
    const std::string cut = ApplicationInfoLoader::ShortDescription(cyrillic);
    // 101 letters of two bytes each make 202 bytes. Cutting after 95 letters leaves 190 bytes, and
    // the dots bring that to 193.
    EXPECT_EQ(cut.size(), 95u * 2 + 3);
    // ValidUtf8 replaces broken sequences, so an unchanged result means that the cut left no half
    // letter.
    EXPECT_EQ(Zorv::AppStore::StoreTexts::ValidUtf8(cut), cut);
}

TEST_F(StorePages, HostileOrBrokenPartsOfAnAndroidPageAreDropped) {
    std::string page = AndroidPage();
    // Replaces the first occurrence. The text must be on the page: otherwise find gives npos and
    // replace throws std::out_of_range, which fails the test instead of quietly testing an
    // unchanged page.
    auto replace = [&](const std::string& from, const std::string& to) { page.replace(page.find(from), from.size(), to); };
    // Three addresses are spoiled in different ways: a script instead of a web address, a
    // developer link with a path in an extra parameter, and http where https is required. Each
    // costs its own field, and the rest of the record is still filled.
    replace("https://img.example/icon=s180", "javascript:alert(1)");
    replace("/store/apps/developer?id=Orbit+Games", "/store/apps/developer?id=x&y=../../etc");
    replace("https://img.example/shot1", "http://img.example/shot1");
    // Two bytes that cannot occur in UTF-8. Each is replaced by U+FFFD, which is the byte sequence
    // EF BF BD expected in the name below.
    page.insert(page.find("Rocket"), "\xff\xfe");
    auto loader = ApplicationInfoLoader::Create(P::Android, nullptr);
    auto info = loader->ParseAndroidPage(page);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->artworkUrl100, "");
    EXPECT_EQ(info->artistId, "");
    EXPECT_TRUE(info->ipadScreenshotUrls.empty());
    EXPECT_EQ(info->trackName, "\xEF\xBF\xBD\xEF\xBF\xBDRocket Run") << "made valid UTF-8";
    // Check returns the complaint as text, so an empty string means that the remaining record
    // passes.
    EXPECT_EQ(info->Check(), "");
}

TEST_F(StorePages, APageWithoutThePictureMarkIsDumpedToTheCacheFolderAtMost64KiB) {
    // One size on each side of the limit of 65536 bytes. The page of 1000 bytes is written whole,
    // and the one of 100000 is cut to 65536.
    for (std::size_t size : {std::size_t{1000}, std::size_t{100000}}) {
        auto loader = ApplicationInfoLoader::Create(P::Android, nullptr);
        // A record is put in first, to show that a failed parse clears it and does not leave an
        // older result in the loader.
        loader->info = std::make_shared<ApplicationInfo>();
        EXPECT_FALSE(loader->ParseAndroidPage(std::string(size, 'q')));
        EXPECT_FALSE(loader->info);
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Parse wrong Applciation page"));
        const auto dump = CacheFile(ApplicationInfoLoader::kDumpFileName);
        ASSERT_TRUE(std::filesystem::exists(dump));
        EXPECT_EQ(std::filesystem::file_size(dump), std::min<std::size_t>(size, 64 * 1024));
    }
    auto loader = ApplicationInfoLoader::Create(P::Android, nullptr);
    EXPECT_FALSE(loader->ParseAndroidPage("<img src=\"https://x.example/\"")) << "the mark at the very start counts as missing";
}

TEST_F(StorePages, ALargeAndroidPageIsOnlySearchedInItsMiddleWindow) {
    // Over 350000 bytes only [220000, length - 30000) is read.
    const std::string page = AndroidPage();
    struct Case {
        std::size_t at;
        bool found;
    };
    // In a page of 400000 bytes the window is [220000, 370000). The first row lies inside it and
    // the second before it. The third ends 10 bytes before the window does. The fourth is cut in
    // half by the end, which loses the version near the end of the small page.
    for (Case c : {Case{230000, true}, Case{100000, false}, Case{400000 - 30000 - page.size() - 10, true},
                   Case{400000 - 30000 - page.size() / 2, false}}) {
        std::string big(400000, ' ');
        big.replace(c.at, page.size(), page);
        auto loader = ApplicationInfoLoader::Create(P::Android, nullptr);
        auto info = loader->ParseAndroidPage(big);
        // Compares the version and not just the pointer, because a page cut by the window may
        // still yield a record with some of its fields.
        EXPECT_EQ(info && info->version == "10.2.3", c.found) << c.at;
    }
}

// --- the iOS lookup ---------------------------------------------------------------------------

TEST_F(StorePages, TheIosLookupGivesItsFirstResult) {
    auto loader = ApplicationInfoLoader::Create(P::IPhonePlayer, nullptr);
    // The ids arrive as JSON numbers and are read as text. The unknown field is ignored, and so is
    // the second result.
    auto info = loader->ParseiOSPage(
        R"({"resultCount":2,"results":[{"trackId":1234,"artistId":99,"trackName":"Orbit","bundleId":"com.orbit.game",)"
        R"("artworkUrl100":"https://img.example/a.png","ipadScreenshotUrls":["https://img.example/s.png","http://x"],)"
        R"("description":"d","version":"2.1","unknown":true}, {"trackName":"second"}]})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->trackId, "1234");
    EXPECT_EQ(info->artistId, "99");
    EXPECT_EQ(info->name(), "Orbit");
    EXPECT_EQ(info->imageURL(), "https://img.example/s.png");
    EXPECT_EQ(info->ipadScreenshotUrls.size(), 1u) << "the http address is dropped";
    EXPECT_EQ(info->version, "2.1");
}

TEST_F(StorePages, BadIosLookupsGiveNull) {
    struct Case {
        const char* name;
        std::string body;
        const char* log;
    };
    // Most rows are refused, and the text in log says why. The row that is not UTF-8 is the
    // exception: its null log marks a reply that is repaired, with the bad byte replaced by
    // U+FFFD, and still gives a record.
    const std::vector<Case> cases = {
        {"no results", R"({"resultCount":0,"results":[]})", "AppiOSLookup is empty"},
        {"not JSON", "<html>", "AppiOSLookup:"},
        {"a hostile id", R"({"results":[{"trackId":"12/../3"}]})", "trackId fails its check"},
        {"a hostile package", R"({"results":[{"trackId":"1","bundleId":"a&b"}]})", "bundleId fails its check"},
        {"not UTF-8", "{\"results\":[{\"trackName\":\"\xff\"}]}", nullptr},
    };
    for (const Case& c : cases) {
        h.ClearLogs();
        auto loader = ApplicationInfoLoader::Create(P::IPhonePlayer, nullptr);
        auto info = loader->ParseiOSPage(c.body);
        if (c.log) {
            EXPECT_FALSE(info) << c.name;
            // Some failures are logged as errors and others as exceptions, so either level is
            // accepted.
            EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, c.log) || h.HasLog(engine::LogLevel::Exception, c.log))
                << c.name;
        } else {
            ASSERT_TRUE(info) << c.name;
            EXPECT_EQ(info->trackName, "\xEF\xBF\xBD") << c.name;
        }
    }
}

// --- loading through the network --------------------------------------------------------------

TEST_F(StorePages, TheLoaderCallsBackOnceWithTheRecordOrNull) {
    // The reply arrives over the following frames, so the harness has to be running before a load
    // is started.
    h.Start("Empty");
    struct Case {
        const char* name;
        engine::ScriptedReply reply;
        bool record;
        const char* log;
    };
    // Each row ends in exactly one callback. Failures of the network, of an empty body and of the
    // parser differ in what they log, but all of them hand over null.
    const std::vector<Case> cases = {
        {"a page", {.body = AndroidPage()}, true, nullptr},
        {"an empty reply", {.body = ""}, false, "Application info loaded empty data"},
        {"404", {.status = 404}, false, "Load Application Page error:"},
        {"a page that does not parse", {.body = "nothing"}, false, "Parse wrong Applciation page"},
    };
    for (const Case& c : cases) {
        engine::ScriptedWeb::Reset();
        engine::ScriptedWeb::Enable();
        h.ClearLogs();
        // The same string is used for the scripted reply and for the load, because replies are
        // matched by address.
        const std::string url = ApplicationInfoLoader::GetAndroidAppInfoURL("com.orbit.game", 10);
        engine::ScriptedWeb::Reply(url, c.reply);
        int calls = 0;
        std::shared_ptr<ApplicationInfo> got;
        auto loader = ApplicationInfoLoader::Create(P::Android, [&](std::shared_ptr<ApplicationInfo> info) {
            ++calls;
            got = std::move(info);
        });
        auto operation = loader->LoadAppInfo(url);
        // While the request is under way the loader keeps the operation that it returned. This has
        // to be checked before the frames below, since the end of the load clears it.
        EXPECT_EQ(loader->operation, operation) << c.name;
        h.Step(4);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(static_cast<bool>(got), c.record) << c.name;
        // The callback is dropped once it has run. It cannot fire a second time, and the
        // references it captured are released with it.
        EXPECT_FALSE(loader->onLoaded) << c.name;
        EXPECT_FALSE(loader->operation) << c.name;
        if (c.log) EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, c.log) || h.HasLog(engine::LogLevel::Error, c.log))
            << c.name;
        ASSERT_EQ(engine::ScriptedWeb::requests().size(), 1u);
        EXPECT_FALSE(engine::ScriptedWeb::requests()[0].Header("User-Agent").empty());
    }
}

// --- developer pages --------------------------------------------------------------------------

std::string Padded(std::size_t size, std::size_t at, const std::string& content) {
    // Overwrites spaces instead of inserting, so the page keeps its exact size as long as the
    // content fits between at and the end. The windows depend on that size.
    std::string page(size, ' ');
    page.replace(at, content.size(), content);
    return page;
}

TEST_F(StorePages, TheAndroidDeveloperPageGivesItsFirstAppInsideItsWindow) {
    const std::string link = "<a href=\"/store/apps/details?id=com.orbit.first\">";
    struct Case {
        const char* name;
        std::string page;
        const char* id;  // null: none
    };
    // The link is found inside a window of the page, and the rows place it around the edges. At
    // offset 190000 it sits on the window's first byte and counts as not found, much like a
    // picture mark at the very start of an app page.
    const std::vector<Case> cases = {
        {"inside the window", Padded(300000, 200000, link), "com.orbit.first"},
        {"before the window", Padded(300000, 100000, link), nullptr},
        {"after the window", Padded(300000, 295000, link), nullptr},
        {"a page too short", Padded(209999, 195000, link), nullptr},
        {"at the window's first byte", Padded(300000, 190000, link), nullptr},
        {"a hostile id", Padded(300000, 200000, "<a href=\"/store/apps/details?id=com.x&y=../z\">"), nullptr},
        {"no quote after it", Padded(300000, 200000, "<a href=\"/store/apps/details?id=com.x"), nullptr},
    };
    for (const Case& c : cases) {
        auto id = AccountInfo::ParseAndroidAccountPage(c.page);
        // An id with characters that do not belong in one is refused as a whole. It is not
        // shortened to the valid part in front of them.
        EXPECT_EQ(id.has_value(), c.id != nullptr) << c.name;
        if (id && c.id) EXPECT_EQ(*id, c.id) << c.name;
    }
}

TEST_F(StorePages, TheIosDeveloperPageGivesTheTargetIdAfterAnAppAddress) {
    // The id is read from the targetId field, whose quotes are HTML-encoded on the page. The
    // number in the app address differs on purpose, 77 against 7788, so that a mix-up would show.
    const std::string app = "https://apps.apple.com/us/app/orbit/id77 x &quot;targetId&quot;:&quot;7788&quot;";
    EXPECT_EQ(AccountInfo::ParseiOSAccountPage(Padded(150000, 20000, app)), "7788");
    EXPECT_FALSE(AccountInfo::ParseiOSAccountPage(Padded(150000, 1000, app))) << "before the window";
    EXPECT_FALSE(AccountInfo::ParseiOSAccountPage(Padded(99999, 20000, app))) << "too short";
    // The value has to be digits throughout; 77/../1 gives nothing, not 77.
    EXPECT_FALSE(AccountInfo::ParseiOSAccountPage(
        Padded(150000, 20000, "https://apps.apple.com/us/app/o &quot;targetId&quot;:&quot;77/../1&quot;")));
    EXPECT_FALSE(AccountInfo::ParseiOSAccountPage(Padded(150000, 20000, "&quot;targetId&quot;:&quot;1&quot;")))
        << "no app address before it";
}

TEST_F(StorePages, TheDeveloperPageIsRequestedOnlyForACheckedAccountId) {
    h.Start("Empty");
    // The account id is the path of the developer page, so the address is the host, the id and the
    // language parameter added behind it.
    engine::ScriptedWeb::Reply("https://play.google.com/store/apps/dev?id=570&hl=en",
                               {.body = Padded(300000, 200000, "<a href=\"/store/apps/details?id=com.orbit.first\">")});
    std::vector<std::string> results;
    // The callback gets a pointer that is null when no app was found. The text "null" makes such
    // calls visible in the list and keeps their order.
    auto record = [&](const std::string* id) { results.push_back(id ? *id : "null"); };
    // The AccountInfo is a temporary that the test lets go of at once. The result still arrives
    // some frames later, so the load must not depend on the caller keeping the object.
    EXPECT_TRUE(AccountInfo::Create(P::Android, record)->LoadMostImportantApp("store/apps/dev?id=570"));
    // These ids fail the check before a request is made: a path that climbs, a full address, an
    // extra parameter and a space. No operation is returned.
    for (const char* hostile : {"store/apps/dev/../../x", "https://evil.example/", "store/apps/dev?id=1&x=2",
                                "store/apps/dev?id=a b"})
        EXPECT_FALSE(AccountInfo::Create(P::Android, record)->LoadMostImportantApp(hostile)) << hostile;
    EXPECT_FALSE(AccountInfo::Create(P::IPhonePlayer, record)->LoadMostImportantApp("15a"));
    h.Step(4);
    // The accepted load was started first but reports last. The five refusals call back at once
    // with null, while the real answer needs frames.
    EXPECT_EQ(results, (std::vector<std::string>{"null", "null", "null", "null", "null", "com.orbit.first"}));
    // Only the accepted id reached the network.
    ASSERT_EQ(engine::ScriptedWeb::requests().size(), 1u);
    // An accepted iOS id is all digits. The server error here takes the same way out as a refusal,
    // a single null, but also logs a warning.
    engine::ScriptedWeb::Reply("https://apps.apple.com/us/developer/id15", {.status = 500});
    results.clear();
    AccountInfo::Create(P::IPhonePlayer, record)->LoadMostImportantApp("15");
    h.Step(4);
    EXPECT_EQ(results, std::vector<std::string>{"null"});
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Load Account page error:"));
}

}  // namespace
