// The rate dialog: the offer's road from a mini-game through "RateMeScene" to the scene asked for,
// ratings by star, button and close with their counters, the stars lit by position, the text and
// voice by language, and the template form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app_services/rate_me/rate_me_controls.hpp"
#include "app_services/rate_me/rate_me_module.hpp"
#include "app_services/rate_me/rate_me_offer.hpp"
#include "app_services/rate_me/rate_me_panel.hpp"
#include "app_services/rate_me/rate_me_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/store/application_info.hpp"

namespace {

using RateMeDialogue::RateMeModule;
using Lang = Languages::Language;
using Zorv::SceneManagement::SceneLoaderBase;

std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

// Gives the point to press as the mean of two opposite corners. The object must have a
// RectTransform, since the result of the cast is used unchecked.
engine::Vector2 ScreenCentre(const engine::GameObject& object) {
    auto* rt = dynamic_cast<engine::RectTransform*>(&object.transform());
    auto corners = rt->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
}

void Camera(engine::Scene) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>();
}

class RateMe : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(640, 360);
        SceneLoaderBase::ResetForTests();
        Zorv::ADS::Core::AdsInterop::ResetForTests();
        // Opened addresses are collected instead of launched, and true reports success to the
        // caller. The lambda captures the fixture, so TearDown must remove it.
        engine::UrlOpener::SetLauncherForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        RateMeDialogue::RegisterRateMe();
        // A stand-in of the real mini-game: the dialog follows it.
        engine::SceneManager::RegisterScene("Minigame6", Camera);
        engine::SceneManager::RegisterScene("GameMap", Camera);
        engine::SceneManager::RegisterScene("MainMenu", Camera);
    }
    void TearDown() override {
        RateMeModule::ResetForTests();
        SceneLoaderBase::ResetForTests();
        Zorv::ADS::Core::AdsInterop::ResetForTests();
        engine::UrlOpener::SetLauncherForTests(nullptr);
        Zorv::AppStore::ApplicationInfo::ResetForTests();
        engine::Application::ResetForTests();
    }

    // From the mini-game towards `target`: true once the dialog's scene is up.
    bool LeaveMinigame(const std::string& target = "GameMap") {
        // The switch asks for the target, but the scene waited for is the dialog's: the offer
        // steps in between and leads on to the target once the dialog is answered. The loading
        // flag is checked as well, so that taps do not meet a scene still being loaded.
        SceneLoaderBase::SwitchToScene(target, 0.f);
        return h.RunUntil([] { return ActiveScene() == RateMeDialogue::kRateMeScene && !SceneLoaderBase::IsLoadingLevel(); },
                          10.f);
    }
    bool ArriveAt(const std::string& scene) {
        return h.RunUntil([&] { return ActiveScene() == scene && !SceneLoaderBase::IsLoadingLevel(); }, 10.f);
    }
    void TapObject(const char* path) {
        engine::GameObject* object = engine::testing::Harness::FindByPath(path);
        // A fatal check leaves only this helper. The test that called it goes on without the tap,
        // and its later checks run all the same.
        ASSERT_TRUE(object) << path;
        h.Tap(ScreenCentre(*object));
    }
    // Stars are numbered from 1 to 5 in the scene. The lookup is not checked, so the dialog's
    // scene must be up when this is called.
    static RateMeDialogue::StarScript& Star(int n) {
        return *engine::testing::Harness::FindByPath("Canvas/Panel/Box/Stars/Star" + std::to_string(n))
                    ->GetComponent<RateMeDialogue::StarScript>();
    }
    // A counter that was never stored reads as 0, so a check for 0 does not need the key to exist.
    static int Stored(const char* key) { return engine::Prefs::GetInt(key, 0); }

    engine::testing::Harness h;
    std::vector<std::string> opened;
};

// The equals signs and the ampersand inside the referrer are percent-encoded as %3D and %26;
// unencoded, the ampersand would end the referrer's value and start another parameter of the outer
// address.
constexpr const char* kStoreLink =
    "market://details?id=com.starport.kids&referrer=utm_source%3DOpenSelf%26utm_medium%3Dzorv_referral";

TEST_F(RateMe, LeavingMinigame6GoesThroughTheDialogToTheMenu) {
    h.Start("Minigame6");
    ASSERT_TRUE(LeaveMinigame("MainMenu"));
    EXPECT_EQ(RateMeModule::is_shown, RateMeModule::DialogState::ShowOnScene);
    h.Step(30);
    EXPECT_EQ(engine::testing::Harness::FindByPath("Canvas/Panel/Box/Text")->GetComponent<engine::Text>()->text,
              "Do you like StarPort? Tap a star and rate us!");
    EXPECT_TRUE(RateMeModule::playing_sound.IsPlaying()) << "the voice line starts with the dialog";
    TapObject("Canvas/Panel/Box/CloseButton");
    ASSERT_TRUE(ArriveAt("MainMenu"));
    // Closing without a star is counted apart from the ratings and opens no store page. It also
    // stops the voice line, which would otherwise run on into the next scene.
    EXPECT_EQ(Stored(RateMeModule::closed_var), 1);
    EXPECT_EQ(RateMeModule::is_shown, RateMeModule::DialogState::Hided);
    EXPECT_FALSE(RateMeModule::playing_sound.IsPlaying());
    EXPECT_TRUE(opened.empty());
}

TEST_F(RateMe, APositiveStarRatesByItselfOneSecondLater) {
    h.Start("Minigame6");
    ASSERT_TRUE(LeaveMinigame());
    h.Step(30);
    h.PointerDown(ScreenCentre(Star(5).gameObject()));
    // The star acts on the press, not on the release: the rating is already positive while the
    // pointer is still down.
    EXPECT_TRUE(RateMeModule::positive);
    h.PointerUp(ScreenCentre(Star(5).gameObject()));
    // The timing is checked to the frame: 58 frames after the release the store is still closed,
    // one more opens it. No rate button is pressed in between.
    h.Step(58);
    EXPECT_TRUE(opened.empty()) << "not before a second has passed";
    h.Step(1);
    EXPECT_EQ(opened, std::vector<std::string>{kStoreLink});
    EXPECT_EQ(Stored(RateMeModule::positive_var), 1);
    EXPECT_FALSE(RateMeModule::IsValidEvaluation()) << "never offered again";
    ASSERT_TRUE(ArriveAt("GameMap"));
    // Back in the mini-game and out again: straight to the map.
    SceneLoaderBase::SwitchToScene("Minigame6", 0.f);
    ASSERT_TRUE(ArriveAt("Minigame6"));
    // Shows of the dialog lie at least 60 s apart. Waiting 70 s rules out that interval as the
    // reason, so only the positive rating keeps the dialog away.
    h.RunFor(70.f);
    SceneLoaderBase::SwitchToScene("GameMap", 0.f);
    ASSERT_TRUE(ArriveAt("GameMap"));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RateMe, StarsLightUpToTheTappedOneAndTheRateButtonWakesUp) {
    h.Start("Minigame6");
    ASSERT_TRUE(LeaveMinigame());
    h.Step(30);
    auto* rate = engine::testing::Harness::FindByPath("Canvas/Panel/Box/RateButton")->GetComponent<engine::Button>();
    EXPECT_FALSE(rate->interactable()) << "disabled until a star is tapped";
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(Star(n).IsLit()) << n;
    TapObject("Canvas/Panel/Box/Stars/Star3");
    // All stars up to the tapped one light up, here 1 to 3. Tapping the first star further down
    // puts 2 and 3 out again, so each tap sets the whole row anew.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Star(n).IsLit(), n <= 3) << n;
    EXPECT_TRUE(rate->interactable());
    EXPECT_FALSE(RateMeModule::positive) << "the third star is a negative one";
    // A full second passes after a negative star and the dialog is still there to be used: only a
    // positive star starts the automatic rating.
    h.Step(60);
    if (const char* dir = std::getenv("STARPORT_SCREENSHOTS")) {
        EXPECT_TRUE(h.Screenshot((std::filesystem::path(dir) / "rate_me_three_stars.png").string()));
    }
    TapObject("Canvas/Panel/Box/Stars/Star1");
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Star(n).IsLit(), n == 1) << n;
    TapObject("Canvas/Panel/Box/RateButton");
    ASSERT_TRUE(ArriveAt("GameMap"));
    // A negative rating raises its counter and leads on to the map, but it does not send the
    // player to the store.
    EXPECT_EQ(Stored(RateMeModule::negative_var), 1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RateMe, ClosingAfterAPositiveStarCountsAsAPositiveRating) {
    h.Start("Minigame6");
    ASSERT_TRUE(LeaveMinigame());
    h.Step(30);
    TapObject("Canvas/Panel/Box/Stars/Star4");
    // The close button respects the star tapped before it: a positive star makes closing a
    // positive rating, with the store opened at once and the closed counter untouched. The 90
    // frames that follow outlast the one-second timer, which would open the store a second time if
    // it were still running.
    TapObject("Canvas/Panel/Box/CloseButton");
    EXPECT_EQ(Stored(RateMeModule::positive_var), 1);
    EXPECT_EQ(Stored(RateMeModule::closed_var), 0);
    EXPECT_EQ(opened, std::vector<std::string>{kStoreLink});
    h.Step(90);
    EXPECT_EQ(opened.size(), 1u) << "the pending automatic rating was cancelled";
    ASSERT_TRUE(ArriveAt("GameMap"));
}

// --- the module's counters and rules (no scene needed) -------------------------------------------

class RateMeRules : public RateMe {
protected:
    void SetUp() override {
        RateMe::SetUp();
        // These tests start on the map, not in the mini-game, so no offer shows the dialog unasked
        // and each test drives the module directly.
        h.Start("GameMap");
        h.Step();
    }
    // One show of the dialog through the offer's way, answered by `answer`.
    void ShowAndAnswer(const std::function<void()>& answer) {
        // With these arguments shows may follow one another without any time passing, which the
        // loop over several shows needs. If the show is refused, the answer is not run.
        ASSERT_TRUE(RateMeModule::ShowDialogue(true, true, true));
        answer();
    }
};

TEST_F(RateMeRules, TwoNegativeRatingsOrThreeClosesEndTheOffers) {
    struct Case {
        const char* name;
        bool close;  // else a negative rating
        int shows;
    };
    for (Case c : {Case{"two negative ratings", false, 2}, Case{"three closes", true, 3}}) {
        // Stored counters and the module's own state are both cleared, so that the ratings of the
        // first case do not count towards the second.
        engine::Prefs::DeleteAll();
        RateMeModule::ResetForTests();
        for (int i = 0; i < c.shows; ++i) {
            EXPECT_TRUE(RateMeModule::IsValidEvaluation()) << c.name << " before show " << i + 1;
            ShowAndAnswer([&] {
                // A negative star comes first in both cases. Followed by a close it still counts
                // as a close and not as a negative rating, unlike a positive star, which turns a
                // close into a positive rating.
                RateMeModule::OnStarClicked(false, 0.f);
                if (c.close) {
                    RateMeModule::OnClosed();
                } else {
                    RateMeModule::OnRateClicked();
                }
            });
        }
        EXPECT_FALSE(RateMeModule::IsValidEvaluation()) << c.name;
        EXPECT_EQ(Stored(c.close ? RateMeModule::closed_var : RateMeModule::negative_var), c.shows) << c.name;
    }
}

TEST_F(RateMeRules, ASecondClickWhileTheDialogIsHiddenCountsNothing) {
    std::vector<bool> told;
    RateMeModule::Init();
    RateMeModule::OnCloseDialogue() += engine::Delegate<void(bool)>::Lambda([&](bool p) { told.push_back(p); });
    // No star was tapped, so the first click rates negatively and hides the dialog. The two calls
    // after it find it hidden: no counter moves, and listeners are told just once, with false for
    // not positive.
    ShowAndAnswer([] {
        RateMeModule::OnRateClicked();
        RateMeModule::OnRateClicked();
        RateMeModule::OnClosed();
    });
    EXPECT_EQ(Stored(RateMeModule::negative_var), 1);
    EXPECT_EQ(Stored(RateMeModule::closed_var), 0);
    EXPECT_EQ(told, std::vector<bool>{false});
}

TEST_F(RateMeRules, ANegativeStarAfterAPositiveOneLeavesTheTimerButRatesNegatively) {
    ShowAndAnswer([&] {
        // The positive star starts the one-second timer and the negative one 30 frames later does
        // not stop or restart it. After 70 frames in all it has fired, using the star that was
        // tapped last. A restarted timer would still be waiting after those 40 frames.
        RateMeModule::OnStarClicked(true, 0.f);
        h.Step(30);
        RateMeModule::OnStarClicked(false, 0.f);
        h.Step(40);
    });
    EXPECT_EQ(Stored(RateMeModule::negative_var), 1);
    EXPECT_EQ(Stored(RateMeModule::positive_var), 0);
    EXPECT_FALSE(RateMeModule::IsVisible());
}

TEST_F(RateMeRules, AnEmptyStoreAddressIsLoggedAndThePositiveRatingStillCounts) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    // An application entry without a store id gives no address to open on this platform. The error
    // is logged and nothing is launched, yet the counter rises, so the player is not asked again.
    Zorv::AppStore::ApplicationInfo::current = std::make_shared<Zorv::AppStore::ApplicationInfo>();  // no store id
    ShowAndAnswer([] {
        RateMeModule::OnStarClicked(true, 0.f);
        RateMeModule::OnRateClicked();
    });
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "RateMeDialogue: package_name is empty"));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Stored(RateMeModule::positive_var), 1);
}

TEST_F(RateMeRules, TheModulesOwnShowRuleAndTheTemplate) {
    RateMeModule::Init();
    // CanShow is asked about a given moment instead of reading the clock, so the test can look
    // ahead without running frames.
    EXPECT_TRUE(RateMeModule::CanShow(engine::Time::time() + 1.f));
    ASSERT_TRUE(RateMeModule::ShowDialogue(true, false, false));
    EXPECT_EQ(RateMeModule::is_shown, RateMeModule::DialogState::ShowTemplate);
    ASSERT_TRUE(RateMeModule::rate_me_panel);
    EXPECT_TRUE(RateMeModule::rate_me_panel->activeSelf());
    // A first argument of false hides the dialog and succeeds. The show before it has already
    // started the waiting time, which the next call runs into.
    EXPECT_TRUE(RateMeModule::ShowDialogue(false, false, false));
    EXPECT_FALSE(RateMeModule::rate_me_panel->activeSelf());
    EXPECT_FALSE(RateMeModule::ShowDialogue(true, false, false)) << "60 s must pass after a show";
    // last_time holds the earliest moment of the next show, not the moment of the last one. No
    // frame has run since, so it is exactly now plus 60 s.
    EXPECT_FLOAT_EQ(RateMeModule::last_time, engine::Time::time() + 60.f);
    engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::NotReachable);
    // The moment asked about lies one second past the waiting time, so only the missing network
    // can be the reason for the refusal.
    EXPECT_FALSE(RateMeModule::CanShow(RateMeModule::last_time + 1.f));
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(RateMeModule::ShowDialogue(true, true, false)) << "only on the phone or in the editor";
}

TEST_F(RateMeRules, ACloseButtonNobodyListensToGoesToTheFirstScene) {
    RateMeModule::Init();
    // With the module's own listeners removed, nobody would react to the button and the player
    // would be stuck in the dialog. The button then loads the first scene by itself.
    RateMeModule::Unsubscribe();
    auto& object = engine::GameObject::Create("Close");
    engine::PointerEventData data;
    object.AddComponent<RateMeDialogue::CloseButton>().OnPointerClick(data);
    EXPECT_TRUE(ArriveAt("MainMenu"));
}

TEST_F(RateMeRules, TheRateButtonCountsAsPositiveWhenItIgnoresTheStars) {
    RateMeModule::Init();
    auto& object = engine::GameObject::Create("Rate");
    object.AddComponent<engine::Button>();
    auto& rate = object.AddComponent<RateMeDialogue::RateButtonScript>();
    ShowAndAnswer([] {});
    // The dialog is open and no star has been tapped, so the rate button is locked. It was added
    // to an active object and has started with ignoreStars off.
    EXPECT_FALSE(rate.btn->interactable());
    // The object is switched off and on around the change, so the script starts over with
    // ignoreStars set. The click then counts as positive although no star was tapped.
    object.SetActive(false);
    rate.ignoreStars = true;
    rate.btn->SetInteractable(true);
    object.SetActive(true);
    engine::PointerEventData data;
    rate.OnPointerClick(data);
    EXPECT_EQ(Stored(RateMeModule::positive_var), 1);
}

// --- texts and voices by language ------------------------------------------------------------------

TEST_F(RateMeRules, TextKeysNameLanguagesExactlyOrByNumber) {
    // Lines may end in either control character or both, and the first colon separates key from
    // text, so the Spanish text keeps its second one. A key is an exact language name or its
    // number; 30 is Russian and replaces the earlier Russian line. Unknown keys warn, while a line
    // without a colon or with nothing before it adds no entry. Three languages remain.
    RateMeModule::LoadTexts("English:Rate us!\r\nRussian: Оцени!\rklingon:Qapla\n30:Русский\nFrench\n:lost\n99:none\n"
                            "Spanish:Califica:ya");
    ASSERT_TRUE(RateMeModule::localised_data.contains(Lang::English));
    EXPECT_EQ(RateMeModule::localised_data[Lang::English].txt, "Rate us!");
    EXPECT_EQ(RateMeModule::localised_data[Lang::Russian].txt, "Русский") << "the later line wins";
    EXPECT_EQ(RateMeModule::localised_data[Lang::Spanish].txt, "Califica:ya");
    EXPECT_EQ(RateMeModule::localised_data.size(), 3u);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "'klingon' in RateMeModuleRes/RateMeText names no language"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "'99' in RateMeModuleRes/RateMeText names no language"));
    RateMeModule::localised_data.clear();
    RateMeModule::LoadTexts("Russian: Оцени!");
    EXPECT_EQ(RateMeModule::localised_data[Lang::Russian].txt, " Оцени!") << "not trimmed";
}

TEST_F(RateMeRules, TheLanguageFallsBackThroughRussianToEnglish) {
    RateMeModule::Init();
    ASSERT_TRUE(RateMeModule::GetLocalisedAudio());
    EXPECT_EQ(RateMeModule::localised_data[Lang::English].ToString(),
              "[audio = rateme_English], [txt = Do you like StarPort? Tap a star and rate us!]");
    // Text and clip fall back separately. Spanish now has a text and is chosen as the language,
    // but it has no clip, so the English voice line is used with it.
    RateMeModule::localised_data[Lang::Spanish].txt = "¿Te gusta?";  // a text without a clip
    struct Case {
        Lang current;
        Lang chosen;
        const char* clip;
    };
    for (Case c : {Case{Lang::Russian, Lang::Russian, "rateme_Russian"},
                   Case{Lang::Ukrainian, Lang::Russian, "rateme_Russian"},
                   Case{Lang::Belarusian, Lang::Russian, "rateme_Russian"},
                   Case{Lang::French, Lang::English, "rateme_English"},
                   Case{Lang::Spanish, Lang::Spanish, "rateme_English"}}) {
        // The language is read from the stored setting at each call, so changing the setting is
        // enough and the module need not be initialised again. Ukrainian and Belarusian go to
        // Russian, other languages without an entry to English.
        engine::Prefs::SetInt("CurrentLanguage", static_cast<int>(c.current));
        EXPECT_EQ(RateMeModule::GetLang(), c.chosen) << Languages::Name(c.current);
        EXPECT_EQ(RateMeModule::GetLocalisedAudio()->name(), c.clip) << Languages::Name(c.current);
    }
    // English is the end of the fallback chain. With its entry gone the language is still English,
    // but the text is empty, the clip is null, and playing the voice only logs a warning.
    RateMeModule::localised_data.erase(Lang::English);
    engine::Prefs::SetInt("CurrentLanguage", static_cast<int>(Lang::French));
    EXPECT_EQ(RateMeModule::GetLocalisedText(), "") << "no English entry: no text, and no failure";
    EXPECT_FALSE(RateMeModule::GetLocalisedAudio());
    RateMeModule::PlaySound(true);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "RateMeModule: no voice line for English"));
}

}  // namespace
