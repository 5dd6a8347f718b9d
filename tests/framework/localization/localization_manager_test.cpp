// The localization manager's clips and switching: the clip storage over the packaged sounds,
// lookups by name, the ready event, the stored choice, the early-call errors and the next language.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/localization/localization_resources.hpp"
#include "tests/framework/localization/localization_fixture.hpp"

namespace {

using namespace localization_test;
using Zorv::LocalizationManager;
using Zorv::Localization::LocalizationResources;

// The sample counts serve as identities: 10 and 11 are the language-independent clips, the 100s
// English, the 200s Russian and 300 German. A lookup that returns the wrong "Hello" therefore
// shows at once as 11 or 200 instead of 100.
class Clips : public LocalizationTest {
protected:
    void SetUp() override {
        // The base comes first because it creates the resources root the clips are written under
        // and resets the manager the handler is added to.
        LocalizationTest::SetUp();
        PutClip("NonLanguage/Click", 10);
        PutClip("NonLanguage/Hello", 11);  // shadowed by the language clips
        PutClip("MultiLanguage/English/Hello", 100);
        PutClip("MultiLanguage/Russian/Hello", 200);
        PutClip("MultiLanguage/Russian/Privet", 201);
        PutClip("MultiLanguage/German/Hallo", 300);
        LocalizationManager::OnLanguageLoaded += Handler(&Clips::Record);
    }
    void TearDown() override {
        // A new Handler made from the same function counts as the one added in SetUp, so it can be
        // removed without keeping the old object. The base's TearDown comes last because it resets
        // the manager and its events.
        LocalizationManager::OnLanguageLoaded -= Handler(&Clips::Record);
        events().clear();
        LocalizationTest::TearDown();
    }
    using Handler = Zorv::SafeEvent<void(Lang)>::Handler;
    // The list is static because Record has no fixture to write to. It outlives each test, so
    // TearDown has to empty it or the next test would begin with old events.
    static std::vector<Lang>& events() {
        static std::vector<Lang> list;
        return list;
    }
    static void Record(Lang lang) { events().push_back(lang); }
    // A missing clip becomes -1, a count no real clip has, so a failed lookup shows up as a wrong
    // number and not as a null dereference.
    static std::int64_t Samples(const engine::AudioClipPtr& clip) { return clip ? clip->samples() : -1; }
};

TEST_F(Clips, StartUpLoadsTheDetectedLanguageAndStoresIt) {
    h.Start();
    // Lang::None asks for detection, and the fixture's en_US device gives English, 10. A named
    // language, as in most other tests here, is taken without asking the device.
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::None);
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::English);
    EXPECT_EQ(events(), std::vector<Lang>{Lang::English});
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLanguage"), 10);
    // Names in any case; language clips before language-independent ones.
    struct Case {
        const char* name;
        std::int64_t samples;
    };
    // "Hello" must give 100 and not the 11 of the language-independent clip. "Privet" exists only
    // in the Russian folder, so with English loaded it is not found and is logged.
    for (const Case& c : {Case{"Hello", 100}, Case{"HELLO", 100}, Case{"click", 10}, Case{"Privet", -1}}) {
        EXPECT_EQ(Samples(LocalizationManager::GetSound(c.name)), c.samples) << c.name;
    }
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LocalizationManager: Sound [Privet] not found!"));
}

TEST_F(Clips, SwitchingReplacesTheLanguageClipsAndRaisesOneEvent) {
    h.Start();
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::English);
    events().clear();

    // These frames let the save from start-up happen first; counted later, it would be taken for
    // the save of the switch.
    h.Step(2);
    const int savesBefore = Zorv::NextFrameCall::prefsSaveCount();
    Languages::SetLanguage(Lang::Russian);
    h.Step(2);
    EXPECT_EQ(Zorv::NextFrameCall::prefsSaveCount(), savesBefore + 1) << "one save of the new choice";
    EXPECT_EQ(events(), std::vector<Lang>{Lang::Russian});
    EXPECT_EQ(Samples(LocalizationManager::GetSound("hello")), 200);
    EXPECT_EQ(Samples(LocalizationManager::GetSound("privet")), 201);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLanguage"), 30);

    h.ClearLogs();
    // Neither call may raise an event or save. Russian is already current, and German is refused
    // by the available list {10, 30} even though a German clip folder exists.
    Languages::SetLanguage(Lang::Russian);  // the same: nothing at all
    EXPECT_EQ(events().size(), 1u);
    Languages::SetLanguage(Lang::German);   // not available: refused
    EXPECT_EQ(events().size(), 1u);
    h.Step(2);
    EXPECT_EQ(Zorv::NextFrameCall::prefsSaveCount(), savesBefore + 1) << "no save for a refused switch";
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LocalizationManager: Language are not available for project German"));
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::Russian);
    EXPECT_EQ(Samples(LocalizationManager::GetSound("hello")), 200);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLanguage"), 30);
}

TEST_F(Clips, AStoredChoiceWinsOverTheDevice) {
    // The choice has to be stored before Initialize, which is where it is read. Without it the
    // en_US device would give English and 100 samples.
    engine::Prefs::SetInt("CurrentLanguage", 30);
    h.Start();
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::None);
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::Russian);
    EXPECT_EQ(Samples(LocalizationManager::GetSound("Hello")), 200);
}

TEST_F(Clips, ADuplicateNameKeepsTheFirstClip) {
    h.Start();
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::English);
    // "HELLO" collides with the loaded "Hello" because clip names ignore case. The clip of 555
    // samples is reported and dropped, and the one of 100 stays.
    LocalizationManager::AddSound(engine::AudioClip::Create("HELLO", 555, 1, 1000), true);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "LocalizationManager: Can't add sound [HELLO]"));
    EXPECT_EQ(Samples(LocalizationManager::GetSound("hello")), 100);
    LocalizationManager::AddSound(engine::AudioClip::Create("Boom", 7, 1, 1000), false);
    EXPECT_EQ(Samples(LocalizationManager::GetSound("boom")), 7);
    LocalizationManager::AddSound(nullptr, false);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LocalizationManager: You try to add the NULL AudioClip"));
}

TEST_F(Clips, CallsBeforeStartUpLogTheEarlyErrorAndChangeNothing) {
    // Starting the frame loop doesn't initialise the manager. Until Initialize is called there is
    // no storage, so each call below logs its own error and leaves clips, events and prefs as they
    // were.
    h.Start();
    EXPECT_EQ(LocalizationManager::GetSound("Hello"), nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LocalizationManager: You try to get the AudioClip [Hello] early. "
                                                  "Resources are still being analyzed."));
    LocalizationManager::AddSound(engine::AudioClip::Create("Boom", 7, 1, 1000), false);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "You try to add the AudioClip [Boom] early."));
    Languages::SetLanguage(Lang::Russian);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "You try to set the language [Russian] early."));
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentLanguage"));
    EXPECT_EQ(LocalizationManager::storage(), nullptr);
}

TEST_F(Clips, WithoutLanguageIndependentClipsAMissingNameIsQuiet) {
    // The folder has to go before Initialize loads the clips. The error for an unknown name, seen
    // for "Privet" at start-up, is then not logged, but the lookup still gives null.
    std::filesystem::remove_all(root / "Sounds" / "NonLanguage");
    h.Start();
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::English);
    h.ClearLogs();
    EXPECT_EQ(LocalizationManager::GetSound("Missing"), nullptr);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    EXPECT_EQ(Samples(LocalizationManager::GetSound("hello")), 100);
}

TEST_F(Clips, NextLanguageWrapsAndSwitchingByNameCountsCase) {
    // The order of this list is the order of switching: English, Russian, German. Starting from
    // German, the last entry, the next language wraps round to English.
    settings.available_languages = {10, 30, 15};
    UseSettings();
    h.Start();
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::German);
    EXPECT_EQ(Languages::GetNextLanguage(), Lang::English);
    Languages::SetLanguage(Languages::GetNextLanguage());
    EXPECT_EQ(Languages::GetNextLanguage(), Lang::Russian);
    // Switching by name compares case exactly, unlike Languages::FromName, so "russian" changes
    // nothing and adds no event to the three expected below.
    Languages::SetLanguageByName("russian");
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::English);
    Languages::SetLanguageByName("Russian");
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::Russian);
    EXPECT_EQ(events(), (std::vector<Lang>{Lang::German, Lang::English, Lang::Russian}));

    settings.available_languages = {10, 30};
    UseSettings();
    LocalizationManager::SetLanguage(Lang::English);
    // Pretend the current language is one the list no longer has: the next one is itself.
    LocalizationManager::storage()->loaded_lang = Lang::German;
    EXPECT_EQ(Languages::GetNextLanguage(), Lang::German);
}

TEST_F(Clips, TheReadyEventKeepsOneCopyOfAHandlerAndSurvivesAFailingOne) {
    h.Start();
    LocalizationManager::OnLanguageLoaded += Handler(&Clips::Record);  // a second add: still one
    // A static can be used in the lambda without being captured. It keeps its value between runs
    // of the test in one process, hence the reset at the end.
    static int thrown = 0;
    auto fails = [](Lang) {
        ++thrown;
        throw std::runtime_error("listener broke");
    };
    // OnLangChange gives access to the same event as OnLanguageLoaded. This handler throws on the
    // first load and is dropped, so after two loads the count is 1, while Record has received
    // both.
    Languages::OnLangChange() += Handler("fails", fails);
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::English);
    LocalizationManager::SetLanguage(Lang::Russian);
    EXPECT_EQ(events(), (std::vector<Lang>{Lang::English, Lang::Russian}));
    EXPECT_EQ(thrown, 1) << "a failing handler is logged and dropped";
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "listener broke"));
    thrown = 0;
}

}  // namespace
