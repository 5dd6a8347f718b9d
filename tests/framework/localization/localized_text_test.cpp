// Text tables: the three forms, lookups, the table paths, the loadable text over the packaged
// resources, the cache and downloads (answered by the scripted web), and how the manager takes,
// refuses and falls back between tables while the language switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/storage/folders.hpp"
#include "framework/localization/csv_reader.hpp"
#include "framework/localization/loadable_lang_text.hpp"
#include "framework/localization/localization_resources.hpp"
#include "framework/localization/localization_text.hpp"
#include "framework/localization/path_info.hpp"
#include "tests/framework/localization/localization_fixture.hpp"

namespace {

using namespace localization_test;
using Zorv::LocalizationManager;
using Zorv::PathInfo;
using Zorv::TextFormat;
using Zorv::Localization::CSVReader;
using Zorv::Localization::LoadableLangText;
using Zorv::Localization::LocalizationText;
using Table = std::shared_ptr<LocalizationText>;

// Turns a table into plain pairs that can be compared with ==, keeping order and repeated keys. It
// dereferences the table, so a caller has to rule out null first.
std::vector<std::pair<std::string, std::string>> Entries(const Table& table) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : table->data) out.emplace_back(e.key, e.text);
    return out;
}

TEST(TextTables, EachFormReadsItsEntriesInFileOrder) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        TextFormat format;
        std::string content;
        bool ok;
        Pairs entries;
    };
    // Gaps are forgiven but broken structure isn't: an entry without a text gets an empty one,
    // extra members are ignored and a missing "data" gives an empty table, while truncated input
    // or a wrong root fails. In the CSV form the language names the column to read, cells are
    // trimmed and a row without a key is skipped.
    const Case cases[] = {
        {"json", TextFormat::JsonSingleRoot,
         R"({"data": [{"key": "b", "text": "Bee"}, {"key": "a", "text": "A", "note": 1}, {"key": "c"}], "x": 2})", true,
         {{"b", "Bee"}, {"a", "A"}, {"c", ""}}},
        {"json several roots", TextFormat::JsonSeveralRoot, R"({"data": [{"key": "k", "text": "Привет"}]})", true,
         {{"k", "Привет"}}},
        {"json without data", TextFormat::JsonSingleRoot, R"({"other": []})", true, {}},
        {"json broken", TextFormat::JsonSingleRoot, R"({"data": [)", false, {}},
        {"json not an object", TextFormat::JsonSingleRoot, R"([1, 2])", false, {}},
        {"xml", TextFormat::XmlSingleRoot,
         R"(<?xml version="1.0"?><LocalizationText><data><String key="q" text="Quit?"/><String key="n"/>)"
         R"(<Other key="x" text="y"/><String key="amp" text="A &amp; B &#1055;"/></data></LocalizationText>)",
         true, {{"q", "Quit?"}, {"n", ""}, {"amp", "A & B П"}}},
        {"xml several roots", TextFormat::XmlSeveralRoot,
         R"(<LocalizationText><data><String key="a" text="1"/></data></LocalizationText>)", true, {{"a", "1"}}},
        {"xml wrong root", TextFormat::XmlSingleRoot, R"(<Texts><data/></Texts>)", false, {}},
        {"xml broken", TextFormat::XmlSingleRoot, R"(<LocalizationText><data>)", false, {}},
        // A declared entity is never expanded: its reference is no known entity and stays as written.
        {"xml with a DTD", TextFormat::XmlSingleRoot,
         "<!DOCTYPE LocalizationText [<!ENTITY big \"BOOM\">]><LocalizationText><data>"
         "<String key=\"k\" text=\"&big;\"/></data></LocalizationText>",
         true, {{"k", "&big;"}}},
        {"csv", TextFormat::Obsolete, "Keys,English,Russian\nplay, Play ,Играть\n,skipped,x\nquit,\"Quit, now\",Выход\n",
         true, {{"play", "Play"}, {"quit", "Quit, now"}}},
        {"csv header only", TextFormat::Obsolete, "Keys,English\n", false, {}},
        {"csv without the language", TextFormat::Obsolete, "Keys,German\na,b\n", false, {}},
        {"csv row without its text", TextFormat::Obsolete, "Keys,English\na,b\nc\n", false, {}},
        {"none", TextFormat::none, R"({"data": []})", false, {}},
    };
    for (const Case& c : cases) {
        // A new null pointer for each case, so the check after a failed parse shows that no table
        // was handed out and can't see one left from the case before.
        Table table;
        EXPECT_EQ(LocalizationText::TryParse(c.content, c.format, table, "English"), c.ok) << c.name;
        if (c.ok) {
            // ASSERT is used and not EXPECT because Entries would dereference a null table in the
            // next step.
            ASSERT_TRUE(table) << c.name;
            EXPECT_EQ(Entries(table), c.entries) << c.name;
        } else {
            EXPECT_FALSE(table) << c.name;
        }
    }
}

TEST(TextTables, CsvCellsLoseQuotesAndBackslashesAndNumbersComeBackAsNumbers) {
    // The text mixes "\r\n", "\n\r" and a lone "\r", and each of them ends one row, which gives
    // three rows and no empty ones between. The second cell of the second row is quoted, so its
    // comma doesn't split it, and its backslash is dropped: a,\b becomes a,b.
    std::vector<CSVReader::Row> rows =
        CSVReader::Read("Keys,Value,Value\r\nzero,007,\"first\"\n\rhalf,2.50,\"a,\\b\"\rword,\"\"\"q\"\"\",x");
    ASSERT_EQ(rows.size(), 3u);
    // Both columns are named "Value", so the row's first cell, 007, is overwritten by "first".
    EXPECT_EQ(CSVReader::AsText(rows[0].at("Value")), "first") << "a repeated column keeps the later cell";
    EXPECT_EQ(CSVReader::AsText(rows[1].at("Keys")), "half");
    EXPECT_EQ(CSVReader::AsText(rows[1].at("Value")), "a,b");
    // A cell is read as a whole number if it can be, then as a float, and otherwise stays text. So
    // 007 loses its zeros, 2.50 its last digit, and 12x is kept as written. 99999999999 doesn't
    // fit into 32 bits, whose largest value is 2147483647, and becomes a float that prints as
    // 1e+11.
    std::vector<CSVReader::Row> numbers = CSVReader::Read("Keys,N\na,007\nb,2.50\nc,-3\nd,1e3\ne,12x\nf,99999999999");
    const char* expected[] = {"7", "2.5", "-3", "1000", "12x", "1e+11"};
    ASSERT_EQ(numbers.size(), 6u);
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(CSVReader::AsText(numbers[i].at("N")), expected[i]) << i;
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(numbers[0].at("N")));
    EXPECT_TRUE(std::holds_alternative<float>(numbers[1].at("N")));
    // A header alone has no rows, which TryParse reports as a failure for the CSV form.
    EXPECT_TRUE(CSVReader::Read("Keys,English").empty());
    EXPECT_TRUE(CSVReader::Read("").empty());
}

TEST(TextTables, LookupTakesTheFirstEqualKeyThenTheDefaultThenTheMarker) {
    engine::testing::Harness h;
    Table table;
    ASSERT_TRUE(LocalizationText::TryParse(
        JsonTable({{"dup", "first"}, {"dup", "second"}, {"blank", ""}, {"Case", "upper"}}), TextFormat::JsonSingleRoot,
        table, "English"));
    // Repeated keys are all kept in the table, and the lookup stops at the first one.
    EXPECT_EQ(table->Item("dup"), "first");
    EXPECT_EQ(table->Item("blank", "fallback"), "") << "an empty text is still the entry's";
    // Keys are compared with case, unlike clip names, so "case" doesn't find "Case" and the
    // default is returned.
    EXPECT_EQ(table->Item("case", "fallback"), "fallback");
    // This count has to be taken before the next lookup. A miss with a default is silent; only a
    // miss without one logs an error and returns the marker "####".
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    EXPECT_EQ(table->Item("missing"), "####");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LocalizationManager: Text with key 'missing'  does not exist ."));
}

class Paths : public LocalizationTest {};

TEST_F(Paths, IdentifiersOfLanguageTables) {
    // Only English counts as packaged, so for a server path English can be read locally while
    // Russian has to be downloaded. The cases below rely on this difference.
    settings.localized_local_storage = {10};
    settings.global_bundle_storage_path = "https://cdn.example/game/";
    UseSettings();
    struct Case {
        PathInfo path;
        Lang lang;
        bool allowLocal;
        bool forceLocal;
        std::string expected;
    };
    // An identifier is the prefix, the language name in lower case and then the suffix:
    // "LanguageText/Text", "russian" and ".v2" give "LanguageText/Textrussian.v2". A server path
    // read locally keeps only its last two parts. That happens for a packaged language when local
    // reading is allowed, or for any language when it is forced. Lang::None adds no name.
    const Case cases[] = {
        {{"LanguageText/Text", ""}, Lang::English, true, false, "LanguageText/Textenglish"},
        {{"LanguageText/Text", ".v2"}, Lang::Russian, true, false, "LanguageText/Textrussian.v2"},
        {{"https://cdn.example/a/LanguageText/Text", ""}, Lang::English, true, false, "LanguageText/Textenglish"},
        {{"https://cdn.example/a/LanguageText/Text", ""}, Lang::English, false, false,
         "https://cdn.example/a/LanguageText/Text" "english"},
        {{"https://cdn.example/a/LanguageText/Text", ""}, Lang::Russian, true, false,
         "https://cdn.example/a/LanguageText/Textrussian"},
        {{"https://cdn.example/a/LanguageText/Text", ""}, Lang::Russian, true, true, "LanguageText/Textrussian"},
        {{"Text", ""}, Lang::English, true, true, "Textenglish"},  // no two slashes: stays whole
        {{"", false}, Lang::Russian, true, false, "https://cdn.example/game/russian"},
        {{"", true}, Lang::Russian, true, false, "russian"},
        {{"LanguageText/Text", ""}, Lang::None, true, false, "LanguageText/Text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path.PathResource(c.lang, c.allowLocal, c.forceLocal), c.expected) << c.path.prefix;

    PathInfo server{"https://cdn.example/LanguageText/Text", ""};
    // Whether a path is a web address depends on the language and the flag, not on the prefix
    // alone. For packaged English the same server path is local while local reading is allowed,
    // and then it has no root; without the flag it is a web address again.
    EXPECT_TRUE(server.IsHttps(Lang::Russian, true));
    EXPECT_FALSE(server.IsHttps(Lang::English, true)) << "English is packaged";
    EXPECT_TRUE(server.IsLocal(Lang::English, true));
    EXPECT_TRUE(server.IsHttps(Lang::English, false));
    EXPECT_EQ(server.GetRoot(Lang::English, true), std::nullopt);
    // The double negation means that the path is expected to be unique.
    EXPECT_FALSE(PathInfo("", true).IsUnique() == false);
    EXPECT_FALSE(PathInfo("x", false).IsUnique());
    EXPECT_EQ(PathInfo("a", "b"), PathInfo("a", "b"));
    EXPECT_NE(PathInfo("a", "b"), PathInfo("a", "c"));
    // Equal paths must have equal hashes, or an unordered container keyed by them would miss
    // entries it holds.
    EXPECT_EQ(std::hash<PathInfo>{}(PathInfo("a", "b")), std::hash<PathInfo>{}(PathInfo("a", "b")));
}

TEST_F(Paths, BundlePathsPutPlatformAndVersionFolders) {
    struct Platform {
        engine::RuntimePlatform platform;
        const char* folder;
    };
    for (const Platform& p : {Platform{engine::RuntimePlatform::Android, "AndroidBundles"},
                              Platform{engine::RuntimePlatform::IPhonePlayer, "iOSBundles"},
                              Platform{engine::RuntimePlatform::OSXPlayer, "StandaloneOSXBundles"},
                              Platform{engine::RuntimePlatform::WindowsPlayer, "StandaloneWindowsBundles"},
                              Platform{engine::RuntimePlatform::LinuxPlayer, "LinuxPlayerBundles"}})
        EXPECT_EQ(PathInfo::GetPlatformFolderName(p.platform), p.folder);

    PathInfo server{"https://cdn.example/b/", "_sounds"};
    // The server form joins the prefix, the platform folder, the version, the language name and
    // the suffix. The local root "/local" plays no part as long as the path has a root of its own.
    EXPECT_EQ(server.Path(Lang::Russian, "/local", "AndroidBundles", "7", false, true),
              "https://cdn.example/b/AndroidBundles/7/russian_sounds");
    PathInfo local{"", "_sounds"};
    local.SetUnique(true);
    EXPECT_EQ(local.Path(Lang::English, "/local", "AndroidBundles", "7", false, true),
              "/local/AndroidBundles/english_sounds") << "without a root the version is not used";
    // With an empty local root and folder no separator is put in front, so the bare file name
    // remains.
    EXPECT_EQ(local.Path(Lang::English, "", "", "", false, true), "english_sounds");
    // The packaged resources are the local root of the plain form.
    EXPECT_EQ(local.Path(Lang::English, "P", "", false), engine::Resources::root().string() + "/P/english_sounds");
    EXPECT_EQ(PathInfo("LanguageText/Text", "").ToString(), "LanguageText/Text");
    PathInfo::ClearOtherCachedVersions("bundles/english_sounds", "0a1b");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "english_sounds"));
}

// --- the loadable text ---

class LoadableText : public LocalizationTest {
protected:
    // The count is kept beside the result because a callback that never came and one that reported
    // failure both leave ok false and the table null.
    struct Outcome {
        int calls = 0;
        bool ok = false;
        Table table;
        Lang lang = Lang::None;
    };
    std::shared_ptr<LoadableLangText> Make(const std::string& prefix, TextFormat format, Lang lang) {
        // The callback writes into the fixture through this, so a text must not report after the
        // fixture is gone. The tests run it to its end first.
        return std::make_shared<LoadableLangText>(
            PathInfo(prefix, ""), format,
            [this](Table table, bool ok, Lang l) {
                ++outcome.calls;
                outcome.ok = ok;
                outcome.table = std::move(table);
                outcome.lang = l;
            },
            lang);
    }
    // Loading moves on only while frames run, so the wait has to drive the harness. It gives false
    // when the limit runs out, which is why callers assert on it instead of reading an outcome
    // that may not be there.
    bool RunUntilDone(const std::shared_ptr<LoadableLangText>& text) {
        return h.RunUntil([&] { return text->isDone(); }, 30.f);
    }
    // The cache name is the last part of the identifier with the application version added, so a
    // program of another version looks for a different file and doesn't read this one.
    std::filesystem::path CacheFile(const std::string& name) {
        return engine::Folders::temporaryCachePath() / "CachedText" / (name + engine::Application::version() + ".t");
    }
    Outcome outcome;
};

TEST_F(LoadableText, ReadsThePackagedTable) {
    PutFile("LanguageText/Textenglish.json", JsonTable({{"play_btn", "Play"}, {"quit_dialogue", "Quit?"}}));
    StartInMenu();
    auto text = Make("LanguageText/Text", TextFormat::JsonSingleRoot, Lang::English);
    // The identifier has no extension. The loader adds ".json" for the JSON forms, both for
    // packaged files and for the addresses in the download tests below.
    EXPECT_EQ(text->identifier(), "LanguageText/Textenglish");
    text->LoadAsync();
    ASSERT_TRUE(RunUntilDone(text));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.lang, Lang::English);
    ASSERT_TRUE(outcome.table);
    EXPECT_EQ(outcome.table->Item("quit_dialogue"), "Quit?");
}

TEST_F(LoadableText, AMissingOrDamagedResourceReportsFailureOnce) {
    // The Russian table is cut off in the middle and the German one doesn't exist, so the loop
    // meets a parse failure first and a missing file second. Each must reach the callback once,
    // without a table.
    PutFile("LanguageText/Textrussian.json", "{\"data\": [");
    StartInMenu();
    for (Lang lang : {Lang::Russian, Lang::German}) {
        // The outcome is cleared for each round; otherwise the second text's single call would be
        // counted as two.
        outcome = {};
        auto text = Make("LanguageText/Text", TextFormat::JsonSingleRoot, lang);
        text->LoadAsync();
        ASSERT_TRUE(RunUntilDone(text));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.table);
    }
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "LoadableLangText: could not read resources LanguageText/Textgerman"));
}

TEST_F(LoadableText, UnreadFormatsEndAtOnceCallingNothing) {
    StartInMenu();
    // Obsolete is the CSV form, which LocalizationText::TryParse can read but the loadable text
    // refuses. The value 9 belongs to no enumerator and must be refused as well.
    for (TextFormat format : {TextFormat::none, TextFormat::Obsolete, static_cast<TextFormat>(9)}) {
        outcome = {};
        auto text = Make("LanguageText/Text", format, Lang::English);
        text->LoadAsync();
        h.Step(2);
        // The text is done although its callback never ran, so code that waits for a text has to
        // watch isDone() and not count on the callback.
        EXPECT_TRUE(text->isDone()) << static_cast<int>(format);
        EXPECT_EQ(outcome.calls, 0);
    }
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LoadableLangText: are not supported text format none"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LoadableLangText: are not supported text format Obsolete"));
}

TEST_F(LoadableText, DownloadsOnceThenReadsTheCache) {
    engine::ScriptedWeb::Enable();
    // The reply has to be registered before the load asks for it. It takes three frames to arrive,
    // so the test passes through the waiting state and doesn't get its answer at once.
    engine::ScriptedWeb::Reply("https://cdn.example/LanguageText/Textrussian.json",
                               {.body = JsonTable({{"play_btn", "Играть"}}), .frames = 3});
    StartInMenu();
    auto first = Make("https://cdn.example/LanguageText/Text", TextFormat::JsonSingleRoot, Lang::Russian);
    first->LoadAsync();
    ASSERT_TRUE(RunUntilDone(first));
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.table->Item("play_btn"), "Играть");
    ASSERT_EQ(engine::ScriptedWeb::requests().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(CacheFile("Textrussian")));

    outcome = {};
    // A new object for the same path has no memory of the first download, so a table without a
    // second request can only come from the cache file.
    auto second = Make("https://cdn.example/LanguageText/Text", TextFormat::JsonSingleRoot, Lang::Russian);
    second->LoadAsync();
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.table->Item("play_btn"), "Играть");
    EXPECT_EQ(engine::ScriptedWeb::requests().size(), 1u) << "the cache answered";
}

TEST_F(LoadableText, ACorruptCacheIsReplacedByTheNextDownload) {
    engine::ScriptedWeb::Enable();
    engine::ScriptedWeb::Reply("https://cdn.example/LanguageText/Textrussian.json",
                               {.body = JsonTable({{"k", "fresh"}})});
    StartInMenu();
    // The folder has to be made by hand because nothing has been cached yet, and an ofstream into
    // a missing folder fails without a word.
    std::filesystem::create_directories(CacheFile("Textrussian").parent_path());
    std::ofstream(CacheFile("Textrussian")) << "{ not json";
    auto text = Make("https://cdn.example/LanguageText/Text", TextFormat::JsonSingleRoot, Lang::Russian);
    text->LoadAsync();
    ASSERT_TRUE(RunUntilDone(text));
    EXPECT_TRUE(outcome.ok);
    // One request shows that the damaged file was tried, found unreadable and passed over in
    // favour of the server, without reporting failure.
    EXPECT_EQ(engine::ScriptedWeb::requests().size(), 1u);
    std::ifstream cached(CacheFile("Textrussian"));
    std::string content((std::istreambuf_iterator<char>(cached)), std::istreambuf_iterator<char>());
    // The cache holds the reply exactly as received, not a table written out again.
    EXPECT_EQ(content, JsonTable({{"k", "fresh"}}));
}

TEST_F(LoadableText, FailedDownloadsReportFailureAndCacheNothing) {
    engine::ScriptedWeb::Enable();
    const std::string base = "https://cdn.example/LanguageText/Text";
    // The five replies fail in different ways: an error status, an empty body, a body that isn't
    // JSON, a broken connection and a body that is too long.
    engine::ScriptedWeb::Reply(base + "russian.json", {.status = 404, .body = "missing"});
    engine::ScriptedWeb::Reply(base + "german.json", {.body = ""});
    engine::ScriptedWeb::Reply(base + "french.json", {.body = "<html>"});
    engine::ScriptedWeb::Reply(base + "spanish.json",
                               {.frames = 2, .failure = engine::WebRequestResult::ConnectionError, .error = "Timeout"});
    // The text alone is exactly 1 MiB, so the JSON around it is what takes the reply over the cap.
    // The table itself is well formed, so nothing but its length can make it fail.
    engine::ScriptedWeb::Reply(base + "italian.json", {.body = JsonTable({{"k", std::string(1024 * 1024, 'x')}})});
    settings.available_languages = {10, 30, 15, 14, 34, 21};
    UseSettings();
    StartInMenu();
    for (Lang lang : {Lang::Russian, Lang::German, Lang::French, Lang::Spanish, Lang::Italian}) {
        outcome = {};
        auto text = Make(base, TextFormat::JsonSingleRoot, lang);
        text->LoadAsync();
        ASSERT_TRUE(RunUntilDone(text)) << Languages::Name(lang);
        EXPECT_EQ(outcome.calls, 1) << Languages::Name(lang);
        EXPECT_FALSE(outcome.ok) << Languages::Name(lang);
        h.Step(2);
        EXPECT_FALSE(std::filesystem::exists(CacheFile(std::string("Text") + std::string(Languages::Name(lang)))));
    }
    // One request each (the Italian reply is just over the 1 MiB cap).
    EXPECT_EQ(engine::ScriptedWeb::requests().size(), 5u);
}

TEST_F(LoadableText, ProgressCyclesEachSecond) {
    StartInMenu();
    auto text = Make("LanguageText/Text", TextFormat::JsonSingleRoot, Lang::English);
    // Progress runs with time even though LoadAsync was never called: after 1.25 seconds it shows
    // the fraction, 0.25. It says nothing about how much is loaded, so only isDone() tells the
    // end. The tolerance makes room for the length of a frame.
    h.RunFor(1.25f);
    EXPECT_NEAR(text->progress(), 0.25f, 0.02f);
}

// --- the manager's tables while switching ---

class Switching : public LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // A format of 1 turns the JSON tables on and 0 turns texts off. The base has already
        // passed on its settings, so the change has no effect until UseSettings hands them over
        // again.
        settings.locale_text_format = 1;
        UseSettings();
        // The lambda holds the fixture's address, so it must not stay registered after the test;
        // the base's TearDown empties this event. The name "record" identifies the handler, since
        // a lambda can't be compared as a function pointer can.
        LocalizationManager::OnLanguageTextLoaded += Handler("record", [this](Lang l) { textEvents.push_back(l); });
    }
    using Handler = Zorv::SafeEvent<void(Lang)>::Handler;
    void Init(Lang lang) {
        LocalizationManager::Initialize(std::make_unique<Zorv::Localization::LocalizationResources>(), lang);
    }
    bool RunUntilTextIs(Lang lang) {
        // The text language is polled because GetLanguage changes as soon as the clips are
        // switched, while the table arrives some frames later or, when it is missing, not at all.
        return h.RunUntil([lang] { return LocalizationManager::loaded_text_lang() == lang; }, 10.f);
    }
    std::vector<Lang> textEvents;
};

TEST_F(Switching, TextsFollowASwitchAndRaiseTheTextEvent) {
    PutFile("LanguageText/Textenglish.json", JsonTable({{"play_btn", "Play"}}));
    PutFile("LanguageText/Textrussian.json", JsonTable({{"play_btn", "Играть"}}));
    StartInMenu();
    // Before Initialize the default is still returned, but the call is logged as an error. After
    // start-up, the same miss with a default is silent.
    EXPECT_EQ(LocalizationManager::GetString("quit_dialogue", "Do you want to quit ?"), "Do you want to quit ?");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "You try to get the string [quit_dialogue] early."));
    Init(Lang::English);
    ASSERT_TRUE(RunUntilTextIs(Lang::English));
    EXPECT_EQ(LocalizationManager::GetString("play_btn"), "Play");
    LocalizationManager::SetLanguage(Lang::Russian);
    // The texts have to be waited for again after the switch; a string read right after
    // SetLanguage could still be the English one.
    ASSERT_TRUE(RunUntilTextIs(Lang::Russian));
    EXPECT_EQ(LocalizationManager::GetString("play_btn"), "Играть");
    EXPECT_EQ(textEvents, (std::vector<Lang>{Lang::English, Lang::Russian}));
    EXPECT_EQ(LocalizationManager::GetString("nothing", "def"), "def");
    EXPECT_EQ(LocalizationManager::GetString("nothing"), "####");
}

TEST_F(Switching, ALateTableOfALanguageNoLongerWantedIsRefused) {
    engine::ScriptedWeb::Enable();
    const std::string base = "https://cdn.example/LanguageText/Text";
    // The delays decide the order of arrival. Russian is asked for first but needs 30 frames, and
    // English, asked for two frames later, needs only 2, so the English table is in place long
    // before the Russian one lands.
    engine::ScriptedWeb::Reply(base + "russian.json", {.body = JsonTable({{"k", "ru"}}), .frames = 30});
    engine::ScriptedWeb::Reply(base + "english.json", {.body = JsonTable({{"k", "en"}}), .frames = 2});
    settings.localized_text_path = {base, ""};
    UseSettings();
    StartInMenu();
    Init(Lang::Russian);
    h.Step(2);
    LocalizationManager::SetLanguage(Lang::English);
    ASSERT_TRUE(RunUntilTextIs(Lang::English));
    // Forty more frames take the test well past the Russian reply. The manager compares its
    // language with the one wanted now, refuses it with a warning and raises no event, so English
    // stays the only one recorded.
    h.Step(40);  // the Russian reply lands now
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Lang::English);
    EXPECT_EQ(LocalizationManager::GetString("k"), "en");
    EXPECT_EQ(textEvents, std::vector<Lang>{Lang::English});
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Text file for Russian arrived after the language changed"));
}

TEST_F(Switching, AMissingTableFallsBackToTheMainLanguageOnce) {
    PutFile("LanguageText/Textenglish.json", JsonTable({{"k", "en"}}));
    StartInMenu();
    // Russian is an available language, so the switch itself is accepted and only its table is
    // missing. The main language, English as the first of {10, 30}, is then tried for the texts
    // alone.
    Init(Lang::Russian);
    ASSERT_TRUE(RunUntilTextIs(Lang::English));
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::Russian) << "the clips stay Russian";
    EXPECT_EQ(LocalizationManager::GetString("k"), "en");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "LocalizationManager: Text file for Russian not found !"));
    EXPECT_EQ(textEvents, std::vector<Lang>{Lang::English});

    // Back to English: its table is loaded already, nothing is queued.
    std::filesystem::remove(root / "LanguageText/Textenglish.json");
    LocalizationManager::SetLanguage(Lang::English);
    h.Step(10);
    EXPECT_EQ(LocalizationManager::GetString("k"), "en");

    // Neither table there: Russian fails, English is tried once and fails too, no loop.
    LocalizationManager::ResetForTests();
    h.ClearLogs();
    Init(Lang::Russian);
    h.Step(10);
    std::vector<std::string> warnings;
    for (const auto& m : h.logs())
        if (m.text.find("not found !") != std::string::npos) warnings.push_back(m.text);
    // Comparing the whole list checks order and number together. A fallback that tried the main
    // language again after its own failure would add more lines within the ten frames.
    EXPECT_EQ(warnings, (std::vector<std::string>{"LocalizationManager: Text file for Russian not found !",
                                                  "LocalizationManager: Text file for English not found !"}));
    EXPECT_EQ(LocalizationManager::localization_text(), nullptr);
}

TEST_F(Switching, TextsOffLoadNothingAndGiveTheDefaultQuietly) {
    settings.locale_text_format = 0;
    UseSettings();
    // The table is there to be found, so a null text shows that the setting kept it from loading
    // and not that the file was missing.
    PutFile("LanguageText/Textenglish.json", JsonTable({{"k", "en"}}));
    StartInMenu();
    Init(Lang::English);
    h.Step(5);
    EXPECT_EQ(LocalizationManager::localization_text(), nullptr);
    // The default comes back without an error although no table is loaded, because texts that are
    // turned off are not texts asked for too early.
    EXPECT_EQ(LocalizationManager::GetString("k", "default"), "default");
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    EXPECT_TRUE(textEvents.empty());
}

TEST_F(Switching, InTheZeroSceneTheTableWaitsForTheNextTransition) {
    PutFile("LanguageText/Textenglish.json", JsonTable({{"k", "en"}}));
    // Starting in "InitScene" instead of the menu leaves the table queued until a scene
    // transition. None takes place here, so after five frames the text language is still None
    // although the file exists.
    h.Start("InitScene");
    Init(Lang::English);
    h.Step(5);
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Lang::None);
}

}  // namespace
