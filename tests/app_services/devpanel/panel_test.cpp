// The developer panel window: its build over three frames, its information and ad lines, and what
// each control does.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "app_services/ads/base_banner_lifecycle.hpp"
#include "app_services/devpanel/ad_debugger_window.hpp"
#include "app_services/devpanel/test_helper.hpp"
#include "app_services/devpanel/window_owner.hpp"
#include "framework/base/audio_group_settings.hpp"
#include "app_services/notifications/native_notifications.hpp"
#include "app_services/rate_me/rate_me_scene.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/const_settings.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/app_services/devpanel/devpanel_fixture.hpp"

namespace {

using devpanel_test::DevPanelTest;
using engine::Vector2;
using P = Zorv::ADS::AdPosition;
using Window = Zorv::HiddenInformation::HiddenWindow;

// A banner rule that counts how often a refresh asks it, and for which scene.
class CountingLifecycle : public Zorv::ADS::Core::BaseBannerLifecycle {
public:
    // The show and hide hooks stay empty because the test reads only the questions put to the
    // rule, not what the banner does afterwards.
    void InternalShow() override {}
    void InternalHide() override {}
    bool IsInternalEnabled() override { return true; }
    // The answer is false for each scene, but a time is recorded only for "Game". The close test
    // then looks in these times for the one refresh that falls a second after the button was
    // pressed.
    bool IsVisibleOnScene(const std::string& scene) override {
        if (scene == "Game") askedAt.push_back(engine::Time::time());
        return false;
    }
    std::vector<float> askedAt;  // game time of each question about "Game"
};

// Helpers that reach the panel the way a tester does, by the words on its controls. The label
// texts are therefore part of what these tests check: renaming a control in the panel makes its
// lookup come back null.
class PanelTest : public DevPanelTest {
public:
    // Through the code prompt, then the three build frames.
    Window* OpenPanel() {
        // Six taps on the title bring up the code prompt. The step after them gives it a frame to
        // appear, since CodeField() finds nothing until an input field exists.
        TapTitle(6);
        h.Step(1);
        CodeField()->SetText("4729");
        ControlLabelled<engine::Button>("Enter")->Press();
        // The first build step runs in the frame of the press and the other two take one frame
        // each, so two steps would finish the panel; four leave two frames to spare.
        h.Step(4);
        return Panel();
    }
    // Window owners hold their windows through a base type, so the cast picks out the panel and
    // passes over an owner of some other window. The result is null when no panel is open.
    static Window* Panel() {
        for (auto* owner : engine::FindObjectsOfType<Zorv::WindowOwner>()) {
            if (auto* window = dynamic_cast<Window*>(owner->window.get())) return window;
        }
        return nullptr;
    }
    // Returns null when no toggle carries the label. The tests that switch a toggle use the
    // pointer at once, so they need the finished panel from OpenPanel() first.
    engine::Toggle* ToggleOf(const std::string& label) { return ControlLabelled<engine::Toggle>(label); }
    void Press(const std::string& label) {
        auto* button = ControlLabelled<engine::Button>(label);
        // A fatal assertion leaves only the function it stands in. With a missing button this
        // helper returns before the press and the failure is recorded, but the calling test runs
        // on to its next line.
        ASSERT_NE(button, nullptr) << label;
        button->Press();
    }
    // The cast down to RectTransform holds because the scroll view is a UI object. Named() takes
    // the first object of that name and may return null, so this is for use after the panel is
    // built.
    engine::RectTransform* View() { return static_cast<engine::RectTransform*>(&Named("RectView")->transform()); }
};

// MirrorOf is a static function, so this needs no world or fixture. The flag tells whether the
// given position lies on the bottom edge; the mirror keeps the column and changes the edge.
// Undefined is handled like TopCenter: not at the bottom, mirrored to BottomCenter.
TEST(PanelMirror, EachBannerPositionHasItsMirrorOnTheOtherEdge) {
    const std::tuple<P, bool, P> cases[] = {
        {P::TopLeft, false, P::BottomLeft},     {P::TopRight, false, P::BottomRight},
        {P::BottomCenter, true, P::TopCenter},  {P::BottomLeft, true, P::TopLeft},
        {P::BottomRight, true, P::TopRight},    {P::TopCenter, false, P::BottomCenter},
        {P::Undefined, false, P::BottomCenter},
    };
    for (const auto& [position, bottom, mirror] : cases) {
        const auto [isBottom, other] = Window::MirrorOf(position);
        EXPECT_EQ(isBottom, bottom) << static_cast<int>(position);
        EXPECT_EQ(other, mirror) << static_cast<int>(position);
    }
}

// The opening is written out here instead of calling OpenPanel(), whose four extra frames would
// already have finished the build and left nothing to observe step by step.
TEST_F(PanelTest, ThePanelIsBuiltOverThreeFrames) {
    TapTitle(6);
    h.Step(1);
    CodeField()->SetText("4729");
    ControlLabelled<engine::Button>("Enter")->Press();
    Window* window = Panel();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->builtSteps(), 1);  // the first step in the frame of the accepted code
    for (int step = 2; step <= 3; ++step) {
        h.Step(1);
        EXPECT_EQ(window->builtSteps(), step);
    }
    // The text objects are read only after the third step, and this check is fatal because the
    // next line dereferences the information text.
    ASSERT_TRUE(window->informationText);
    const std::string& info = window->informationText->text;
    EXPECT_NE(info.find("com.starport.kids: <b>"), std::string::npos) << info;
    EXPECT_NE(info.find(" Prototype: <b>7.4.2</b> TestAds: <b>1.0.0-test</b>"), std::string::npos) << info;
    EXPECT_NE(info.find("Audience:<b>Children</b>|Inter delay:<b>"), std::string::npos) << info;
    EXPECT_NE(info.find("|Consent:<b>Denied</b>"), std::string::npos) << info;
    // No rate offer class is registered here: the failure is logged and said.
    EXPECT_NE(info.find("Rate Me is <b>not defined!</b>"), std::string::npos) << info;
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "RateMeOffer"));
    // The controls are looked up by type as well as by label, so a button that became a toggle, or
    // the other way round, fails here too.
    for (const char* label : {"Rate app", "Clear data", "Close", "Test Push", "Interstitial", "Rewarded", "Ad Left",
                              "Ad Center", "Ad Right", "Open Debugger 0", "ValidateAd"}) {
        EXPECT_NE(ControlLabelled<engine::Button>(label), nullptr) << label;
    }
    for (const char* label : {"Test Helper", "Unlock progress", "Enable Music", "Debug Ads", "Small Banner", "Ad Bot|Top"}) {
        EXPECT_NE(ToggleOf(label), nullptr) << label;
    }
    // Both information arrays and the listeners use one order: 0 is the banner, 1 the
    // interstitial, 2 the rewarded video. The later tests index them in the same way.
    EXPECT_EQ(window->lastAdInfo[0]->text, "Last Banner information not found");
    EXPECT_EQ(window->lastAdInfo[1]->text, "Last Interstitial information not found");
    EXPECT_EQ(window->lastAdInfo[2]->text, "Last Rewarded: ");
    EXPECT_EQ(window->currentAdInfo[1]->text, "Interstitial Ad laod error: unknown");  // nothing loaded yet
    // Anchors are fractions of the parent's height, so the view starts 17% up and leaves the strip
    // below it to a banner at the bottom.
    EXPECT_FLOAT_EQ(View()->anchorMin().y, 0.17f);
    // The content is taller than the view, so its scroll bar shows.
    EXPECT_GT(window->mainContentTran->rect().height, View()->rect().height);
    ASSERT_NE(Named("Scroll"), nullptr);
    EXPECT_TRUE(Named("Scroll")->activeSelf());
}

// The toggle chooses the edge and the three buttons choose the column, and each must leave the
// other's choice alone. The steps below alternate between them to show that.
TEST_F(PanelTest, BotTopMovesTheBannerToItsMirrorAndTheContentOutOfItsWay) {
    CreateAndLoad();
    Window* window = OpenPanel();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Zorv::AdsManager::GetAdPos(), P::BottomCenter);
    // Off means top. The banner goes from BottomCenter to TopCenter and the free strip changes
    // ends with it: the view now runs from 0 to 1 - 0.17 = 0.83 of the height.
    ToggleOf("Ad Bot|Top")->SetIsOn(false);
    EXPECT_EQ(Zorv::AdsManager::GetAdPos(), P::TopCenter);
    EXPECT_EQ(View()->anchorMin(), Vector2(0.f, 0.f));
    EXPECT_FLOAT_EQ(View()->anchorMax().y, 0.83f);
    // With the toggle off the column buttons stay on the top edge, so "Ad Right" gives TopRight
    // and not BottomRight.
    Press("Ad Right");
    EXPECT_EQ(Zorv::AdsManager::GetAdPos(), P::TopRight);
    Press("Ad Left");
    EXPECT_EQ(Zorv::AdsManager::GetAdPos(), P::TopLeft);
    // Switching back mirrors the position the banner has now, TopLeft, so it lands on BottomLeft;
    // it does not return to the BottomCenter it started from.
    ToggleOf("Ad Bot|Top")->SetIsOn(true);
    EXPECT_EQ(Zorv::AdsManager::GetAdPos(), P::BottomLeft);
    EXPECT_FLOAT_EQ(View()->anchorMin().y, 0.17f);
    EXPECT_FLOAT_EQ(View()->anchorMax().y, 1.f);
    Press("Ad Center");
    EXPECT_EQ(Zorv::AdsManager::GetAdPos(), P::BottomCenter);
}

// Follows the status line through a whole show: ready, visible, clicked, then a successful
// impression after the close. The click alone does not bring the panel back; that waits for the
// close button.
TEST_F(PanelTest, InterstitialHidesThePanelUntilTheAdCloses) {
    CreateAndLoad();
    Window* window = OpenPanel();
    EXPECT_EQ(window->currentAdInfo[1]->text, "Interstitial Ad: Ready");
    Press("Interstitial");
    // The frames between an action and its check let the network's events reach the panel's
    // listeners.
    h.Step(2);
    EXPECT_FALSE(window->baseObject->activeSelf());
    EXPECT_EQ(window->adListeners[1].info->text, "Interstitial Ad: Visible");
    network->PressAd(engine::AdType::Interstitial);
    h.Step(2);
    EXPECT_EQ(window->adListeners[1].info->text, "Interstitial Ad: Clicked");
    network->PressCloseButton();
    h.Step(3);
    EXPECT_TRUE(window->baseObject->activeSelf());
    EXPECT_EQ(window->adListeners[1].info->text, "Interstitial Ad: Successful Impression");
    // The "last" line is filled in from the finished show; on a freshly built panel it says that
    // no information was found.
    EXPECT_EQ(window->lastAdInfo[1]->text, "Last Interstitial: TestNetwork");
}

// The reward and the close are two separate events. The line first reads "Completed" while the
// video is still up, and only the close turns it into "Impression and Completed" and brings the
// panel back.
TEST_F(PanelTest, ARewardedVideoWatchedToTheEndReportsSuccess) {
    CreateAndLoad();
    Window* window = OpenPanel();
    Press("Rewarded");
    h.Step(2);
    EXPECT_FALSE(window->baseObject->activeSelf());
    h.RunFor(1.2f);  // the reward comes after a second on screen
    EXPECT_EQ(window->adListeners[2].info->text, "Rewarded Ad: Completed");
    network->PressCloseButton();
    h.Step(3);
    EXPECT_TRUE(window->baseObject->activeSelf());
    EXPECT_EQ(window->adListeners[2].info->text, "Rewarded Ad: Impression and Completed");
    EXPECT_EQ(window->lastAdInfo[2]->text, "Last Rewarded: Success TestNetwork");
}

// The placeholder is the banner's opposite: inactive while a banner is visible and active again
// once it is hidden. Both directions are checked, since a placeholder that never came back would
// pass the first half.
TEST_F(PanelTest, SmallBannerShowsAndHidesTheBannerAndThePlaceholderStandsInForIt) {
    CreateAndLoad();
    Window* window = OpenPanel();
    ASSERT_TRUE(window->bannerPlace);
    ToggleOf("Small Banner")->SetIsOn(true);
    // The banner need not be visible in the frame of the switch, so the test polls for it with a
    // limit instead of counting frames.
    ASSERT_TRUE(h.RunUntil([] { return Zorv::AdsManager::GetBannerVisible(); }, 2.f));
    h.Step(2);
    EXPECT_FALSE(window->bannerPlace->gameObject().activeSelf());
    EXPECT_EQ(window->adListeners[0].info->text, "Banner Ad: Visible");
    ToggleOf("Small Banner")->SetIsOn(false);
    h.Step(2);
    EXPECT_FALSE(Zorv::AdsManager::GetBannerVisible());
    EXPECT_TRUE(window->bannerPlace->gameObject().activeSelf());
}

// The panel sets the interval between interstitials to 0 while it is open, so that ads can be
// shown back to back. It has to remember the earlier value, here 45, and put it back on closing,
// or the game would go on without a pause between ads.
TEST_F(PanelTest, CloseRestoresTheIntervalLoadsTheSceneAndRefreshesTheBannerASecondLater) {
    network->SetInterstitialIntervalSeconds(45.f);
    // The rule is created before the panel opens and closes, so it is already there to be asked
    // when the delayed refresh comes.
    auto lifecycle = Zorv::ADS::Core::BaseBannerLifecycle::Create<CountingLifecycle>();
    OpenPanel();
    EXPECT_EQ(network->interstitialIntervalSeconds(), 0.f);
    // Read before the press, because the one-second delay is counted from the close and not from
    // the moment the scene has loaded.
    const float closedAt = engine::Time::time();
    Press("Close");
    EXPECT_EQ(network->interstitialIntervalSeconds(), 45.f);
    h.Step(2);
    EXPECT_EQ(ActiveScene(), "Game");
    h.RunFor(1.2f);
    // The loaded scene's banner rule is applied one second of game time after the close.
    const auto& at = lifecycle->askedAt;
    // One question at the right time is enough, so refreshes at other moments do no harm. For a
    // close at 2.0 s the window runs from 2.999 s to about 3.033 s: a thousandth for float
    // rounding, and two frames of 1/60 s because the refresh can only happen on a frame.
    EXPECT_TRUE(std::any_of(at.begin(), at.end(), [closedAt](float t) {
        return t >= closedAt + 1.f - 1e-3f && t <= closedAt + 1.f + 2.f / 60.f;
    })) << at.size();
}

TEST_F(PanelTest, SwitchesForProgressMusicDebugAndTheOverlay) {
    OpenPanel();
    ToggleOf("Unlock progress")->SetIsOn(true);
    EXPECT_TRUE(Zorv::ZorvSettings::isUnlockedProgress);
    ToggleOf("Debug Ads")->SetIsOn(false);
    EXPECT_FALSE(engine::AdNetwork::ServiceSettings().debugMode);

    Zorv::Audio::AudioStreamContainer* music = Zorv::AudioController::GetGroup(Zorv::StreamGroup::MUSIC);
    ASSERT_NE(music, nullptr);
    ToggleOf("Enable Music")->SetIsOn(false);
    EXPECT_TRUE(music->IsMuted());
    // The switch mutes the running music group without storing a muted preference under this key,
    // which joins the prefix to the default name of group 2. A tester's choice therefore does not
    // outlive the session.
    EXPECT_FALSE(engine::Prefs::HasKey(std::string(Zorv::Audio::AudioStreamContainer::settings_muted_pref) +
                                       Zorv::Audio::AudioGroupSettings::GetDefaultNameGroup(2)));
    ToggleOf("Enable Music")->SetIsOn(true);
    EXPECT_FALSE(music->IsMuted());

    ToggleOf("Test Helper")->SetIsOn(true);
    EXPECT_NE(Zorv::ServiceContainer::ContainerObject().GetComponent<Zorv::HiddenInformation::TestHelper>(), nullptr);
    ToggleOf("Test Helper")->SetIsOn(false);
    // The removal is complete only after a frame has passed, so the step has to come before the
    // lookup.
    h.Step(1);
    EXPECT_EQ(Zorv::ServiceContainer::ContainerObject().GetComponent<Zorv::HiddenInformation::TestHelper>(), nullptr);
}

// The values are written after the panel has opened and in two types, so the button must clear
// what is stored at the time of the press, whatever its kind.
TEST_F(PanelTest, ClearDataDeletesEveryStoredPreference) {
    OpenPanel();
    engine::Prefs::SetInt("stars", 3);
    engine::Prefs::SetString("name", "Ann");
    Press("Clear data");
    EXPECT_FALSE(engine::Prefs::HasKey("stars"));
    EXPECT_FALSE(engine::Prefs::HasKey("name"));
}

TEST_F(PanelTest, DebuggerAndIntegrationCheckListTheManagersState) {
    CreateAndLoad();
    OpenPanel();
    Press("Open Debugger 0");
    // The second press must not open a second window; the count of one below checks that.
    Press("Open Debugger 0");
    auto windows = engine::FindObjectsOfType<Zorv::AdDebuggerWindow>();
    ASSERT_EQ(windows.size(), 1u);
    // The state lines have fixed places, so a line inserted in front of the interstitial's would
    // shift the indices used here.
    const auto lines = windows[0]->StateLines();
    EXPECT_EQ(lines[0], "Manager 0: main");
    EXPECT_EQ(lines[1], "Initialized: yes");
    EXPECT_EQ(lines[4], "Interstitial: ready");
    h.Step(2);  // drawn without errors
    Press("ValidateAd");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Ad integration check: OK: initialised"));
    // Counted at the end, so it also covers the two drawn frames and the integration check.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST_F(PanelTest, TestPushSchedulesATestNotificationAndQuitsAndRateAppOpensTheStorePage) {
    OpenPanel();
    std::vector<std::string> opened;
    engine::UrlOpener::SetLauncherForTests([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Press("Rate app");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Zorv::ConstSettings::GetApplicationMarketURL());
    // The launcher refers to the local list, so it is taken out again before the list goes.
    engine::UrlOpener::SetLauncherForTests(nullptr);

    // Checked first, so that the quit request found afterwards can only come from "Test Push".
    EXPECT_FALSE(h.world().quitRequested());
    Press("Test Push");
    EXPECT_TRUE(h.world().quitRequested());
    const std::string scheduled = Zorv::NativeNotifications::GetAllNotifications();
    EXPECT_NE(scheduled.find("Test Title"), std::string::npos) << scheduled;
    EXPECT_NE(scheduled.find("Test message"), std::string::npos) << scheduled;
}

TEST_F(PanelTest, TheRateLineTellsTheOffersScenesAndInterval) {
    // With the offer registered the line lists its scenes and interval; without it the text says
    // "not defined" and an exception is logged, as in the build test. BuildInformation() is
    // static, so no panel has to be opened.
    RateMeDialogue::RegisterRateMe();
    std::string info = Window::BuildInformation();
    EXPECT_NE(info.find("Rate Me after: <b>Minigame4 Minigame6 </b>scenes. With interval: <b>65</b> sec\n"),
              std::string::npos)
        << info;
    // Where the dialog is never offered (a desktop player), the offer is empty.
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer));
    info = Window::BuildInformation();
    EXPECT_NE(info.find("Rate Me is <b>disabled!</b>\n"), std::string::npos) << info;
    // An empty offer is a normal answer and must not be mistaken for a missing class, which would
    // have logged an exception.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Exception), 0);
}

}  // namespace
