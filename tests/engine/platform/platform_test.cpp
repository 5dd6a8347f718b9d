/*
 * Checks how the engine names, parses and switches its platform, and how a locale becomes a system
 * language. The settings are static state on Application, so the base fixture resets them around
 * each test and the parameterised suites inherit that. A locale set by a test comes first;
 * otherwise the language is taken from LC_ALL, LC_MESSAGES and LANG, in that order. Two scoped
 * helpers support this: one counts logged errors while it lives, the other changes an environment
 * variable and puts it back.
 */
#include "engine/platform/platform.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/support/case_name.hpp"

namespace {

using engine::Application;
using engine::NetworkReachability;
using engine::RuntimePlatform;
using engine::SystemLanguage;

// Counts errors from its construction onwards, so a test creates it after its setup calls and just
// before the calls that should fail.
class ErrorCount {
public:
    ErrorCount() {
        // The listener captures this object, so it must be removed before the object goes away.
        // The key returned here is what the destructor uses to do that.
        key_ = engine::Log::AddListener([this](const engine::LogMessage& message) {
            if (message.level == engine::LogLevel::Error) ++count_;
        });
    }
    ~ErrorCount() { engine::Log::RemoveListener(key_); }
    int count() const { return count_; }

private:
    int key_ = 0;
    int count_ = 0;
};

// Changes one environment variable for the length of a scope. The environment belongs to the whole
// process, so a value left behind would alter the language seen by later tests.
class ScopedEnv {
public:
    // A null value removes the variable, while an empty string sets it to nothing. The locale
    // cases need both states.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may stop being valid once setenv
        // or unsetenv is called.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being set to an empty string.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object. The callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class PlatformTest : public ::testing::Test {
protected:
    // Resetting beforehand as well as afterwards keeps a test independent of whatever ran earlier
    // in the process.
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

TEST_F(PlatformTest, StartsAsTheAndroidPhoneOnTheLocalNetwork) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::identifier(), "com.starport.kids");
    EXPECT_EQ(Application::productName(), "StarPort");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
#ifdef NDEBUG
    // The default follows the way the tests were built, so the expected value flips with NDEBUG.
    // Tests that depend on it set the flag themselves.
    EXPECT_FALSE(Application::isDebugBuild());
#else
    EXPECT_TRUE(Application::isDebugBuild());
#endif
}

TEST_F(PlatformTest, SettingsAreKeptUntilReset) {
    Application::SetVersion("2.3.1");
    Application::SetIdentifier("com.starport.test");
    Application::SetProductName("StarPort Test");
    Application::SetInternetReachabilityForTests(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::version(), "2.3.1");
    EXPECT_EQ(Application::identifier(), "com.starport.test");
    EXPECT_EQ(Application::productName(), "StarPort Test");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::ResetForTests();
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

struct PlatformCase {
    RuntimePlatform platform;
    bool mobile;
    bool editor;
};

// GoogleTest finds this through the argument's namespace and uses it in failure messages, where it
// would otherwise dump the bytes of the struct. It has to stay in the same namespace as the type.
void PrintTo(const PlatformCase& c, std::ostream* out) { *out << engine::PlatformName(c.platform); }

// Deriving from PlatformTest brings in its reset, so one platform case cannot leak into the next.
class PlatformFactsTest : public PlatformTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformFactsTest, MobileAndEditorFollowThePlatform) {
    // The Editor is accepted only in a debug build. Without this line its case would fail the
    // assertion below when the tests are compiled with NDEBUG.
    Application::SetDebugBuildForTests(true);
    ASSERT_TRUE(Application::SetPlatform(GetParam().platform));
    EXPECT_EQ(Application::platform(), GetParam().platform);
    EXPECT_EQ(Application::isMobilePlatform(), GetParam().mobile);
    EXPECT_EQ(Application::isEditor(), GetParam().editor);
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlatformFactsTest,
                         ::testing::Values(PlatformCase{RuntimePlatform::Android, true, false},
                                           PlatformCase{RuntimePlatform::IPhonePlayer, true, false},
                                           PlatformCase{RuntimePlatform::WindowsPlayer, false, false},
                                           PlatformCase{RuntimePlatform::OSXPlayer, false, false},
                                           PlatformCase{RuntimePlatform::LinuxPlayer, false, false},
                                           PlatformCase{RuntimePlatform::WebGLPlayer, false, false},
                                           PlatformCase{RuntimePlatform::Editor, false, true}),
                         [](const auto& info) {
                             // GoogleTest needs a suffix that is unique and made of letters,
                             // digits and underscores. These platform names can be used unchanged.
                             return std::string(engine::PlatformName(info.param.platform));
                         });

TEST_F(PlatformTest, AReleaseBuildRefusesTheEditor) {
    Application::SetDebugBuildForTests(false);
    // Starts from a platform that is not the default, so the later check can tell a refused change
    // from a fall back to Android.
    ASSERT_TRUE(Application::SetPlatform(RuntimePlatform::IPhonePlayer));
    ErrorCount errors;
    EXPECT_FALSE(Application::SetPlatform(RuntimePlatform::Editor));
    // The text overload must apply the same rule as the enum one. Each refused call logs one
    // error, which makes two.
    EXPECT_FALSE(Application::SetPlatform("editor"));
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_FALSE(Application::isEditor());

    Application::SetDebugBuildForTests(true);
    // The same request succeeds once the debug flag is on, so the earlier refusal came from the
    // build kind and not from the name.
    EXPECT_TRUE(Application::SetPlatform("Editor"));
    EXPECT_TRUE(Application::isEditor());
}

struct NameCase {
    const char* text;
    // Empty when the text must not be recognised.
    std::optional<RuntimePlatform> platform;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class PlatformNameTest : public PlatformTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlatformNameTest, ParsesCommandLineNames) {
    EXPECT_EQ(engine::ParsePlatform(GetParam().text), GetParam().platform);
}

// Letter case is ignored and short forms such as iOS, mac and Windows are accepted, but text is
// not trimmed: "Android " with its trailing space is refused. The raw texts cannot serve as test
// names, so they pass through Sanitised. The results must still differ from each other, because
// GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Names, PlatformNameTest,
                         ::testing::Values(NameCase{"Android", RuntimePlatform::Android},
                                           NameCase{"ANDROID", RuntimePlatform::Android},
                                           NameCase{"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                           NameCase{"iphone", RuntimePlatform::IPhonePlayer},
                                           NameCase{"iOS", RuntimePlatform::IPhonePlayer},
                                           NameCase{"windowsplayer", RuntimePlatform::WindowsPlayer},
                                           NameCase{"Windows", RuntimePlatform::WindowsPlayer},
                                           NameCase{"OSX", RuntimePlatform::OSXPlayer},
                                           NameCase{"mac", RuntimePlatform::OSXPlayer},
                                           NameCase{"LinuxPlayer", RuntimePlatform::LinuxPlayer},
                                           NameCase{"WebGL", RuntimePlatform::WebGLPlayer},
                                           NameCase{"eDiToR", RuntimePlatform::Editor},
                                           NameCase{"", std::nullopt}, NameCase{"Android ", std::nullopt},
                                           NameCase{"PlayStation", std::nullopt}),
                         [](const auto& info) { return testnames::Sanitised(info.param.text); });

TEST_F(PlatformTest, UnknownPlatformNamesChangeNothing) {
    // Linux is not the default, so reading it back below proves that the failed call neither
    // changed nor reset the platform.
    ASSERT_TRUE(Application::SetPlatform("linux"));
    ErrorCount errors;
    EXPECT_FALSE(Application::SetPlatform("toaster"));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

// Whatever PlatformName returns, ParsePlatform must turn back into the same value. The list is
// written by hand, so a new platform has to be added here to be covered.
TEST_F(PlatformTest, PlatformNamesReadBack) {
    for (RuntimePlatform platform :
         {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer,
          RuntimePlatform::OSXPlayer, RuntimePlatform::LinuxPlayer, RuntimePlatform::WebGLPlayer,
          RuntimePlatform::Editor}) {
        EXPECT_EQ(engine::ParsePlatform(engine::PlatformName(platform)), platform);
    }
}

struct LocaleCase {
    const char* locale;
    const char* language;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << '"' << c.locale << '"'; }

class LocaleTest : public PlatformTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(LocaleTest, MapsTheLocaleToALanguageName) {
    Application::SetSystemLocaleForTests(GetParam().locale);
    // The name is read in two ways, directly and through the enum, and both must agree.
    EXPECT_EQ(Application::systemLanguageName(), GetParam().language) << GetParam().locale;
    EXPECT_EQ(engine::SystemLanguageName(Application::systemLanguage()), GetParam().language);
}

// The encoding after a dot and the modifier after an at sign do not affect the result; case is
// ignored, and a hyphen works like an underscore. C, POSIX and an empty locale give English.
// Chinese is decided by region or script: TW, HK, MO and Hant are traditional, while CN, SG, Hans
// and plain zh are simplified. The older codes iw and in still mean Hebrew and Indonesian. The
// code is compared whole, so fil is not taken for fi, and languages without a member become
// Unknown.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleTest,
    ::testing::Values(
        LocaleCase{"en_US.UTF-8", "English"}, LocaleCase{"en_GB", "English"}, LocaleCase{"C", "English"},
        LocaleCase{"C.UTF-8", "English"}, LocaleCase{"POSIX", "English"}, LocaleCase{"", "English"},
        LocaleCase{"ru_RU.UTF-8", "Russian"}, LocaleCase{"ru", "Russian"}, LocaleCase{"RU_ru", "Russian"},
        LocaleCase{"uk_UA.UTF-8", "Ukrainian"}, LocaleCase{"be_BY", "Belarusian"},
        LocaleCase{"de_DE@euro", "German"}, LocaleCase{"fr_CA.utf8", "French"},
        LocaleCase{"es_MX", "Spanish"}, LocaleCase{"pt_BR", "Portuguese"}, LocaleCase{"pt-PT", "Portuguese"},
        LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"}, LocaleCase{"zh_SG", "ChineseSimplified"},
        LocaleCase{"zh", "ChineseSimplified"}, LocaleCase{"zh-Hans-CN", "ChineseSimplified"},
        LocaleCase{"zh_TW.Big5", "ChineseTraditional"}, LocaleCase{"zh_HK", "ChineseTraditional"},
        LocaleCase{"zh_MO", "ChineseTraditional"}, LocaleCase{"zh-Hant", "ChineseTraditional"},
        LocaleCase{"nb_NO.UTF-8", "Norwegian"}, LocaleCase{"nn_NO", "Norwegian"},
        LocaleCase{"no", "Norwegian"}, LocaleCase{"sr_RS@latin", "SerboCroatian"},
        LocaleCase{"hr_HR", "SerboCroatian"}, LocaleCase{"bs_BA", "SerboCroatian"},
        LocaleCase{"he_IL", "Hebrew"}, LocaleCase{"iw_IL", "Hebrew"}, LocaleCase{"id_ID", "Indonesian"},
        LocaleCase{"in", "Indonesian"}, LocaleCase{"ja_JP.eucJP", "Japanese"}, LocaleCase{"ko_KR", "Korean"},
        LocaleCase{"af_ZA", "Afrikaans"}, LocaleCase{"eu_ES", "Basque"}, LocaleCase{"fo_FO", "Faroese"},
        LocaleCase{"is_IS", "Icelandic"}, LocaleCase{"vi_VN", "Vietnamese"}, LocaleCase{"th_TH", "Thai"},
        LocaleCase{"tr_TR", "Turkish"}, LocaleCase{"el_GR", "Greek"}, LocaleCase{"hi_IN", "Unknown"},
        LocaleCase{"fil_PH", "Unknown"}, LocaleCase{"ast_ES", "Unknown"}, LocaleCase{"xx", "Unknown"}),
    [](const auto& info) { return testnames::Sanitised(info.param.locale); });

// Pins the numeric values at chosen points of the enum. Inserting or reordering a member would
// shift the numbers after it and fail here.
TEST_F(PlatformTest, LanguagesKeepTheEngineNumbering) {
    struct Numbered {
        SystemLanguage language;
        int number;
        const char* name;
    };
    for (const Numbered& n :
         {Numbered{SystemLanguage::Afrikaans, 0, "Afrikaans"},
          Numbered{SystemLanguage::Chinese, 6, "Chinese"}, Numbered{SystemLanguage::English, 10, "English"},
          Numbered{SystemLanguage::Indonesian, 20, "Indonesian"},
          Numbered{SystemLanguage::Russian, 30, "Russian"},
          Numbered{SystemLanguage::SerboCroatian, 31, "SerboCroatian"},
          Numbered{SystemLanguage::Vietnamese, 39, "Vietnamese"},
          Numbered{SystemLanguage::ChineseSimplified, 40, "ChineseSimplified"},
          Numbered{SystemLanguage::ChineseTraditional, 41, "ChineseTraditional"},
          Numbered{SystemLanguage::Unknown, 42, "Unknown"}}) {
        EXPECT_EQ(static_cast<int>(n.language), n.number) << n.name;
        EXPECT_EQ(engine::SystemLanguageName(n.language), n.name);
    }
    std::set<std::string> names;
    // Walks every value from 0 to 42, which is 43 names. If one in the middle lacked its own name
    // and fell back to Unknown, it would merge with 42 in the set and the size would drop.
    for (int i = 0; i <= 42; ++i) names.insert(std::string(engine::SystemLanguageName(SystemLanguage(i))));
    EXPECT_EQ(names.size(), 43u) << "every member has its own name";
    // A value outside the enum still gets a name instead of reading past a table.
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage(99)), "Unknown");
}

// Null stands for a variable that is not set, and an empty string for one set to nothing.
struct EnvironmentCase {
    const char* all;
    const char* messages;
    const char* lang;
    const char* language;
};

void PrintTo(const EnvironmentCase& c, std::ostream* out) {
    // Null is tested first because building a std::string from a null pointer is undefined.
    // Printing unset also keeps it apart from an empty value in quotes.
    const auto shown = [](const char* v) { return v ? '"' + std::string(v) + '"' : std::string("unset"); };
    *out << "LC_ALL=" << shown(c.all) << " LC_MESSAGES=" << shown(c.messages) << " LANG=" << shown(c.lang);
}

class LocaleEnvironmentTest : public PlatformTest, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(LocaleEnvironmentTest, TheFirstSetVariableWins) {
    const EnvironmentCase& c = GetParam();
    // All three variables are controlled, including the ones that should be absent, so the locale
    // of the machine running the tests cannot decide the result. The fixture has already cleared
    // any test locale, which would otherwise win.
    ScopedEnv all("LC_ALL", c.all);
    ScopedEnv messages("LC_MESSAGES", c.messages);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(Application::systemLanguageName(), c.language);
}

// An empty variable is passed over just like a missing one: with LC_ALL empty and LC_MESSAGES at
// de_DE the answer is German. With none set it is English.
INSTANTIATE_TEST_SUITE_P(Variables, LocaleEnvironmentTest,
                         ::testing::Values(EnvironmentCase{"ru_RU.UTF-8", "de_DE", "fr_FR", "Russian"},
                                           EnvironmentCase{nullptr, "de_DE", "fr_FR", "German"},
                                           EnvironmentCase{"", "de_DE", "fr_FR", "German"},
                                           EnvironmentCase{nullptr, nullptr, "fr_FR.UTF-8", "French"},
                                           EnvironmentCase{"", "", "it_IT", "Italian"},
                                           EnvironmentCase{nullptr, nullptr, nullptr, "English"}),
                         [](const auto& info) {
                             const EnvironmentCase& c = info.param;
                             // Sanitised receives null here for unset variables. The second and
                             // third cases differ only in null against empty, so it has to give
                             // the two different text to keep the names unique.
                             return testnames::Sanitised(c.all) + "_" + testnames::Sanitised(c.messages) + "_" +
                                    testnames::Sanitised(c.lang);
                         });

TEST_F(PlatformTest, TheTestLocaleWinsOverTheEnvironmentUntilReset) {
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    Application::SetSystemLocaleForTests("ja_JP");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    // Reset drops the test locale but leaves the environment alone, and LC_ALL stays German until
    // the end of the scope. The answer must therefore be worked out again and not remembered from
    // the Japanese lookup.
    Application::ResetForTests();
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
}

}  // namespace
