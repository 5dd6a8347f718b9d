// The language enumeration, the device-language detection with its fallbacks, the stored choice
// and the current-language query before and after a storage is installed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/json_file.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/system_language.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/resources.hpp"
#include "engine/testing/harness.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/languages.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/localization/localization_storage.hpp"
#include "framework/services/next_frame_call.hpp"

namespace {

using Lang = Languages::Language;

// Project settings with the given JSON text. The settings load once per process, so this works
// when each test runs in its own process (as ctest runs them); false when they were loaded already.
bool UseSettings(const engine::testing::Harness& h, const std::string& json,
                 const std::vector<std::int32_t>& expectedAvailable) {
    // The file has to exist and the root has to point at its folder before settings() is read, so
    // the order of these steps matters. The final comparison is how a caller learns whether this
    // JSON took effect. It looks at the available list alone, not at the local-storage list.
    std::filesystem::path root = h.dataDir() / "res";
    std::filesystem::create_directories(root);
    std::ofstream(root / "ProjectSettings.json") << json;
    engine::Resources::SetRoot(root);
    Zorv::ZorvSettings::ResetForTests();
    return Zorv::ZorvSettings::settings().available_languages == expectedAvailable;
}

// The expected list is taken as variadic arguments because the preprocessor splits {30, 34} at its
// comma, and __VA_ARGS__ joins the pieces again. GTEST_SKIP returns from the function it stands
// in, so the macro belongs directly in a test body; in a helper it would leave only the helper.
#define USE_SETTINGS(h, json, ...)                                                              \
    if (!UseSettings(h, json, std::vector<std::int32_t> __VA_ARGS__))                           \
    GTEST_SKIP() << "the project settings were loaded earlier in this process; run it alone"

// A storage that loads nothing but makes the detected or required language ready, as the real
// one does after loading its clips.
class ReadyStorage : public Zorv::Localization::LocalizationStorage {
public:
    // Detects with the availability check, so under the default settings a Ukrainian device ends
    // up with Russian, then hands over to the other overload. Both are overridden here because
    // declaring one InitLanguage in a derived class hides the base's others.
    void InitLanguage() override { InitLanguage(Languages::DetectLanguage(true)); }
    void InitLanguage(Lang required_lang) override { SetReadyLanguage(required_lang, true); }
};

class UninstallStorage : public ::testing::Test {
protected:
    // The installed storage is process-wide, so without this the next test in the same process
    // would not start with a null storage(). TearDown also runs when an ASSERT has ended the test
    // early.
    void TearDown() override { Zorv::LocalizationManager::InstallStorage(nullptr); }
};

TEST(Languages, NumbersFollowThePlatformsSystemLanguages) {
    // The stored choice and the settings lists are platform numbers, so every member that the
    // platform knows must carry the platform's number under the same name.
    for (Lang lang : Languages::AllLanguages()) {
        // These two are left out of the comparison with the platform's names; their numbers, 50
        // and 51, are checked one by one below.
        if (lang == Lang::Hindi || lang == Lang::Filipino) continue;
        auto platform = static_cast<engine::SystemLanguage>(static_cast<int>(lang));
        EXPECT_EQ(engine::SystemLanguageName(platform), Languages::Name(lang)) << static_cast<int>(lang);
    }
    // A new member changes this count, so whoever adds one is led here to check its number against
    // the platform's.
    EXPECT_EQ(Languages::AllLanguages().size(), 30u);
    EXPECT_EQ(static_cast<int>(Lang::Hindi), 50);
    EXPECT_EQ(static_cast<int>(Lang::Filipino), 51);
    EXPECT_EQ(Languages::Name(Lang::Hindi), "Hindi");
    EXPECT_EQ(Languages::Name(Lang::None), "None");
    // An unknown number gives an empty name instead of failing, while FromValue gives no value for
    // it. FromValue refuses 0 as well, which is what the prefs return for a key that was never
    // set, so an absent choice can't pass for a language.
    EXPECT_EQ(Languages::Name(static_cast<Lang>(2)), "");  // Basque: no member
    EXPECT_EQ(Languages::FromValue(2), std::nullopt);
    EXPECT_EQ(Languages::FromValue(0), std::nullopt);
    EXPECT_EQ(Languages::FromValue(38), Lang::Ukrainian);
}

TEST(Languages, NamesMatchIgnoringCase) {
    struct Case {
        const char* name;
        std::optional<Lang> expected;
    };
    // The whole name must match, with case as the only freedom: a missing last letter or a
    // trailing space is refused, and "ChineseSimplified" is not shortened to "Chinese". "None" is
    // refused although Languages::Name gives that name for Lang::None.
    const std::vector<Case> cases = {
        {"English", Lang::English},   {"ENGLISH", Lang::English},     {"russian", Lang::Russian},
        {"cHiNeSe", Lang::Chinese},   {"filipino", Lang::Filipino},   {"Ukrainian", Lang::Ukrainian},
        {"ChineseSimplified", std::nullopt}, {"Hungarian", std::nullopt}, {"Unknown", std::nullopt},
        {"None", std::nullopt},       {"", std::nullopt},             {"Englis", std::nullopt},
        {"English ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Languages::FromName(c.name), c.expected) << c.name;
    // The round trip also shows that AllLanguages leaves out Lang::None, whose name would come
    // back as no value.
    for (Lang lang : Languages::AllLanguages()) EXPECT_EQ(Languages::FromName(Languages::Name(lang)), lang);
}

TEST(Languages, OverridesBendNeighbourLanguages) {
    struct Case {
        Lang target;
        Lang expected;
    };
    // A language without an override, None included, comes back unchanged. The override doesn't
    // look at the available list: Catalan gives Spanish here although the default settings don't
    // offer it, and it is DetectLanguage that checks the result.
    const std::vector<Case> cases = {{Lang::Belarusian, Lang::Russian}, {Lang::Ukrainian, Lang::Russian},
                                     {Lang::Catalan, Lang::Spanish},    {Lang::Russian, Lang::Russian},
                                     {Lang::German, Lang::German},      {Lang::None, Lang::None}};
    for (const Case& c : cases) EXPECT_EQ(Languages::GetOverrideLanguage(c.target), c.expected) << Languages::Name(c.target);
}

// Detection under the default settings (available: English, Russian).
struct DetectCase {
    const char* locale;
    int stored;  // "CurrentLanguage"; 0: nothing stored
    // False skips the comparison with the available list, so a German device gives German. With
    // true, the override and then the main language are tried for a language that isn't offered.
    bool checkAvailable;
    Lang expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of DetectCase. It makes a failing case readable instead of a dump of its bytes.
void PrintTo(const DetectCase& c, std::ostream* out) {
    *out << c.locale << " stored " << c.stored << (c.checkAvailable ? " checked" : " unchecked");
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite. The locale loses its punctuation and the other inputs are added: "uk_UA.UTF-8"
// with nothing stored and the check on becomes "ukUAUTF8_stored0_checked", which keeps it apart
// from the unchecked case of the same locale.
std::string DetectCaseName(const ::testing::TestParamInfo<DetectCase>& info) {
    std::string name;
    // The cast to unsigned char is needed because std::isalnum is undefined for negative values,
    // which a plain char can hold.
    for (const char* p = info.param.locale; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    name += "_stored" + std::to_string(info.param.stored) + (info.param.checkAvailable ? "_checked" : "_unchecked");
    return name;
}

class DetectLanguage : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectLanguage, FollowsStoredChoiceThenDeviceThenAvailability) {
    const DetectCase& c = GetParam();
    engine::testing::Harness h;
    engine::Application::SetSystemLocaleForTests(c.locale);
    // A stored value of 0 stands for an absent key, so nothing is written for it. The last check
    // of the test still works then, because GetInt gives 0 for a key that was never set.
    if (c.stored != 0) engine::Prefs::SetInt("CurrentLanguage", c.stored);
    EXPECT_EQ(Languages::DetectLanguage(c.checkAvailable), c.expected);
    // Detection never stores anything by itself.
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLanguage"), c.stored);
}

// Cases sharing a locale show what the check changes. Ukrainian isn't among the offered 10 and 30,
// so the checked case takes its override, Russian; German has no override and drops to English. A
// device language without a member gives English even unchecked. The stored numbers 30, 10, 14 and
// 51 are Russian, English, French and Filipino.
INSTANTIATE_TEST_SUITE_P(
    Devices, DetectLanguage,
    ::testing::Values(
        DetectCase{"ru_RU.UTF-8", 0, true, Lang::Russian}, DetectCase{"en_GB.UTF-8", 0, true, Lang::English},
        DetectCase{"uk_UA.UTF-8", 0, false, Lang::Ukrainian}, DetectCase{"uk_UA.UTF-8", 0, true, Lang::Russian},
        DetectCase{"be_BY", 0, true, Lang::Russian},
        // Catalan bends to Spanish, which is not offered either: the main language.
        DetectCase{"ca_ES", 0, false, Lang::Catalan}, DetectCase{"ca_ES", 0, true, Lang::English},
        DetectCase{"de_DE", 0, false, Lang::German}, DetectCase{"de_DE", 0, true, Lang::English},
        // The platform reports ChineseSimplified / Hungarian / Unknown, which no member is named.
        DetectCase{"zh_CN.UTF-8", 0, false, Lang::English}, DetectCase{"zh_TW", 0, false, Lang::English},
        DetectCase{"hu_HU", 0, false, Lang::English}, DetectCase{"hi_IN", 0, false, Lang::English},
        DetectCase{"C", 0, false, Lang::English},
        // A stored choice wins, available or not.
        DetectCase{"de_DE", 30, true, Lang::Russian}, DetectCase{"ru_RU", 10, true, Lang::English},
        DetectCase{"ru_RU", 14, true, Lang::French}, DetectCase{"en_US", 51, false, Lang::Filipino}),
    DetectCaseName);

TEST(Languages, DamagedStoredChoiceIsLoggedAndIgnored) {
    engine::testing::Harness h;
    // A Russian device is used on purpose: with an English one, falling through to the device and
    // falling back to the main language would give the same answer.
    engine::Application::SetSystemLocaleForTests("ru_RU.UTF-8");
    // The three values are a platform number without a member, a number past the members and a
    // negative one. Each counts as nothing stored, and detection goes on to the device.
    for (int stored : {2, 99, -7}) {
        engine::Prefs::SetInt("CurrentLanguage", stored);
        EXPECT_EQ(Languages::DetectLanguage(true), Lang::Russian) << stored;
    }
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "CurrentLanguage 99 is no language"));
}

TEST(Languages, DebugBuildsLogTheDeviceLanguage) {
    engine::testing::Harness h;
    engine::Application::SetSystemLocaleForTests("zh_CN.UTF-8");
    // The release case has to come first. The harness keeps its log lines, so a line from the
    // debug case would make the check for its absence fail.
    engine::Application::SetDebugBuildForTests(false);
    Languages::GetSystemLanguage();
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Info, "Device language is"));
    engine::Application::SetDebugBuildForTests(true);
    Languages::GetSystemLanguage();
    // The line carries the platform's own name for the language, not the English that detection
    // settles on for this device.
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Device language is ChineseSimplified"));
}

TEST(Languages, ChineseDeviceWithoutEnglishTakesTheFirstAvailable) {
    engine::testing::Harness h;
    // The lists hold Russian and Spanish as available, and Russian and English as local storage.
    // They differ so that the index checks below can tell which of the two is used.
    USE_SETTINGS(h, R"({"available_languages": [30, 34], "localized_local_storage": [30, 10]})", {30, 34});
    engine::Application::SetSystemLocaleForTests("zh_CN.UTF-8");
    // The device's language has no member, and English, the usual answer then, isn't offered, so
    // the first available entry, 30, decides.
    EXPECT_EQ(Languages::DetectLanguage(true), Lang::Russian);
    EXPECT_EQ(Languages::GetMainLanguage(), Lang::Russian);
    EXPECT_EQ(Languages::available_languages(), (std::vector<Lang>{Lang::Russian, Lang::Spanish}));
    EXPECT_TRUE(Languages::IsAvailable(Lang::Spanish));
    EXPECT_FALSE(Languages::IsAvailable(Lang::English));
    // Catalan now bends to an offered language.
    engine::Application::SetSystemLocaleForTests("ca_ES");
    // Spanish, 34, is in the list this time, so the override is accepted and the main language,
    // Russian, is not reached.
    EXPECT_EQ(Languages::DetectLanguage(true), Lang::Spanish);

    // The index is the position in localized_local_storage, [30, 10]: English has index 1 although
    // it isn't available, and Spanish has -1 although it is. IsLocalStorage agrees with an index
    // of 0 or more.
    EXPECT_EQ(Languages::IndexOfLocalStorage(Lang::Russian), 0);
    EXPECT_EQ(Languages::IndexOfLocalStorage(Lang::English), 1);
    EXPECT_EQ(Languages::IndexOfLocalStorage(Lang::Spanish), -1);
    EXPECT_EQ(Languages::IndexOfLocalStorage(Lang::None), -1);
    EXPECT_TRUE(Languages::IsLocalStorage(Lang::English));
    EXPECT_FALSE(Languages::IsLocalStorage(Lang::Spanish));
}

TEST(Languages, MainLanguageIsEnglishForAnEmptyList) {
    engine::testing::Harness h;
    USE_SETTINGS(h, R"({"available_languages": []})", {});
    // German has no override and an empty list offers nothing, so detection goes through to the
    // main language, which is English when there is no first entry to take.
    engine::Application::SetSystemLocaleForTests("de_DE");
    EXPECT_EQ(Languages::GetMainLanguage(), Lang::English);
    EXPECT_EQ(Languages::DetectLanguage(true), Lang::English);
}

TEST(Languages, NumbersThatAreNoLanguageAreSkippedInTheAvailableList) {
    engine::testing::Harness h;
    // The settings keep the raw numbers, so all four are expected here. Languages drops 99 and 2
    // when it reads the list and keeps the order of the rest, which makes 34, Spanish, the main
    // language.
    USE_SETTINGS(h, R"({"available_languages": [99, 34, 2, 30]})", {99, 34, 2, 30});
    EXPECT_EQ(Languages::GetMainLanguage(), Lang::Spanish);
    EXPECT_EQ(Languages::available_languages(), (std::vector<Lang>{Lang::Spanish, Lang::Russian}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "available_languages holds 99"));
}

TEST(Languages, MuslimRegionsByDeviceLanguage) {
    engine::testing::Harness h;
    struct Case {
        const char* locale;
        bool expected;
    };
    const std::vector<Case> cases = {{"tr_TR", true}, {"ar_EG.UTF-8", true}, {"id_ID", true},
                                     {"en_US", false}, {"ru_RU", false},     {"kk_KZ", false}};
    for (const Case& c : cases) {
        // One harness serves all cases and only the locale changes, so an answer kept from the
        // first call would fail at "en_US".
        engine::Application::SetSystemLocaleForTests(c.locale);
        EXPECT_EQ(Languages::IsMuslim(), c.expected) << c.locale;
    }
}

TEST_F(UninstallStorage, BeforeStartUpTheDeviceDecidesAndNothingIsStored) {
    engine::testing::Harness h;
    h.Start();
    engine::Application::SetSystemLocaleForTests("ru_RU.UTF-8");
    // The save count runs on through the process, so tests compare it with a value taken
    // beforehand and not with zero.
    const int savesBefore = Zorv::NextFrameCall::prefsSaveCount();
    EXPECT_EQ(Zorv::LocalizationManager::storage(), nullptr);
    EXPECT_EQ(Zorv::LocalizationManager::GetLanguage(), Lang::Russian);
    EXPECT_EQ(Languages::GetLanguageName(), "Russian");
    // Without the availability check: a German device reads German before start-up.
    engine::Application::SetSystemLocaleForTests("de_DE");
    EXPECT_EQ(Languages::GetLanguage(), Lang::German);
    // Saves are made in a later frame, so the frames have to run before the unchanged count proves
    // anything.
    h.Step(2);
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentLanguage"));
    EXPECT_EQ(Zorv::NextFrameCall::prefsSaveCount(), savesBefore);
}

TEST_F(UninstallStorage, FirstRunStoresTheDetectedLanguageThenTheChoiceWins) {
    engine::testing::Harness h;
    h.Start();
    engine::Application::SetSystemLocaleForTests("uk_UA.UTF-8");
    // The manager takes over the storage, and the raw pointer fetched next is good only until
    // another one is installed. That is why the second half of the test asks storage() again
    // instead of using the old pointer.
    Zorv::LocalizationManager::InstallStorage(std::make_unique<ReadyStorage>());
    Zorv::Localization::LocalizationStorage* storage = Zorv::LocalizationManager::storage();
    ASSERT_NE(storage, nullptr);
    // Installed but nothing loaded yet: the detection without availability check.
    EXPECT_FALSE(storage->IsLanguageReady());
    EXPECT_EQ(Zorv::LocalizationManager::GetLanguage(), Lang::Ukrainian);

    const int savesBefore = Zorv::NextFrameCall::prefsSaveCount();
    // The checked detection turns Ukrainian, 38, into Russian, 30. Making the language ready also
    // writes it as the stored choice, although DetectLanguage itself writes nothing.
    storage->InitLanguage();
    EXPECT_TRUE(storage->IsLanguageReady());
    EXPECT_EQ(Zorv::LocalizationManager::GetLanguage(), Lang::Russian);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLanguage"), 30);
    h.Step();
    EXPECT_EQ(Zorv::NextFrameCall::prefsSaveCount(), savesBefore + 1);
    // The save count rises before the file has to be on disk, so the existence check would be a
    // race without this wait.
    engine::FinishFileWrites();  // written off the frame
    EXPECT_TRUE(std::filesystem::exists(engine::Prefs::FilePath()));

    // The next start: a fresh storage on a device now set to English still gets Russian.
    engine::Application::SetSystemLocaleForTests("en_US.UTF-8");
    Zorv::LocalizationManager::InstallStorage(std::make_unique<ReadyStorage>());
    // The stored 30 is read even before InitLanguage is called on the new storage; calling it then
    // confirms the choice and doesn't detect afresh.
    EXPECT_EQ(Zorv::LocalizationManager::GetLanguage(), Lang::Russian);
    Zorv::LocalizationManager::storage()->InitLanguage();
    EXPECT_EQ(Zorv::LocalizationManager::GetLanguage(), Lang::Russian);
}

}  // namespace
