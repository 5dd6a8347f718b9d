// The app glue: pause buttons with the pause panel, policy and web links per platform, the
// fixed-width camera, the old external-link component, and the Linker stand-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app_services/glue/camera_fixed_width.hpp"
#include "app_services/glue/external_link_component.hpp"
#include "app_services/glue/linker.hpp"
#include "app_services/glue/open_policy_url.hpp"
#include "app_services/glue/open_url.hpp"
#include "app_services/glue/pause_button.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/views/ordered_views_manager.hpp"
#include "tests/framework/dialogs/dialogs_fixture.hpp"

namespace {

using engine::RectTransform;
using engine::RuntimePlatform;
using engine::Vector2;

// The dialogs' 400 x 200 screen with its 1:1 overlay canvas; opened links are recorded instead of
// launched.
class GlueTest : public dialogs_test::DialogFixture {
protected:
    GlueTest() {
        // Answering true tells the caller that the link was opened. The function holds the
        // fixture's pointer, so the destructor takes it out before the list of links is gone.
        engine::UrlOpener::SetLauncherForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~GlueTest() override {
        engine::UrlOpener::SetLauncherForTests(nullptr);
        // The links manager keeps its state in statics, which would otherwise carry over into the
        // next test.
        Zorv::ExternalLinksManager::ResetForTests();
    }
    // A box centred at `centre` (screen pixels), inactive until the caller has wired it.
    RectTransform& Box(const char* name, Vector2 centre, Vector2 size) {
        auto& rt = RectTransform::Create(name, &canvas->rectTransform());
        rt.SetSizeDelta(size);
        // Positions are measured from the middle of the 400 x 200 canvas, so its centre (200, 100)
        // is subtracted: a box asked for at (360, 170) gets the offset (160, 70). Tests can then
        // use one point for placing a box and for tapping it.
        rt.SetAnchoredPosition(centre - Vector2(200, 100));
        rt.gameObject().AddComponent<engine::Image>();
        rt.gameObject().SetActive(false);
        return rt;
    }

    // Links in the order they were opened; the tests compare the whole list, so a link opened
    // twice or out of turn fails too.
    std::vector<std::string> opened;
};

// --- pause buttons ------------------------------------------------------------------------------

TEST_F(GlueTest, ThePauseButtonOpensThePausePanelAndEscapeClosesIt) {
    auto& panel = Dialog<Zorv::Linker::PausePanel>("Pause");
    auto& pauseRt = Box("PauseButton", {360, 170}, {60, 60});
    pauseRt.gameObject().AddComponent<engine::Button>();
    pauseRt.gameObject().AddComponent<Zorv::PauseButton>().pause = true;
    pauseRt.gameObject().SetActive(true);
    // Later siblings are drawn on top and receive the tap first, so the button is moved after the
    // panel that was created before it.
    pauseRt.SetAsLastSibling();
    h.Step();

    h.Tap({360, 170});
    EXPECT_TRUE(Zorv::PauseManager::paused);
    EXPECT_TRUE(Zorv::PauseManager::game_paused);
    // The pause stops game time at once, within the tap. The panel must still come up during the
    // next twenty frames, so its appearance cannot depend on scaled time.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h.Step(20);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.pannel->gameObject().activeSelf());

    // Escape must do more than close the panel: the pause flag is checked at once, while the panel
    // gets frames to go away before it is checked.
    h.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Zorv::PauseManager::paused);
    h.Step(20);
    EXPECT_FALSE(panel.pannel->gameObject().activeSelf());
}

// Two kinds of button: PauseButton sets the pause to its own fixed value, PauseToggleButton turns
// over whatever state it finds.
TEST_F(GlueTest, PauseButtonsSetOrFlipThePause) {
    auto& resumeRt = Box("Resume", {60, 100}, {60, 60});
    resumeRt.gameObject().AddComponent<engine::Button>();
    resumeRt.gameObject().AddComponent<Zorv::PauseButton>().pause = false;
    resumeRt.gameObject().SetActive(true);
    auto& flipRt = Box("Flip", {200, 100}, {60, 60});
    flipRt.gameObject().AddComponent<engine::Button>();
    flipRt.gameObject().AddComponent<Zorv::PauseToggleButton>();
    flipRt.gameObject().SetActive(true);
    h.Step();

    std::vector<bool> states;
    // Three taps on the toggle give true, false, true. The first tap on the resume button then
    // gives false, and the second leaves it false, since setting the same value again changes
    // nothing.
    for (Vector2 tap : {Vector2{200, 100}, Vector2{200, 100}, Vector2{200, 100}, Vector2{60, 100}, Vector2{60, 100}}) {
        h.Tap(tap);
        states.push_back(Zorv::PauseManager::paused);
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false, false}));
}

// --- links --------------------------------------------------------------------------------------

struct PolicyCase {
    // Also serves as the end of the generated test's name, which GoogleTest requires to be unique
    // and made of letters, digits and underscores.
    const char* name;
    RuntimePlatform platform;
    bool terms;
    // The one address that differs between cases; the other three are fixed in the test body, so
    // an empty value here leaves the iOS policy button with nothing to open.
    const char* iosPolicy;
    const char* expected;  // empty: the button hides
};

// Joins the link-recording fixture with GoogleTest's parameter interface, so each case gets a
// fresh canvas and an empty list of opened links.
class PolicyLinks : public GlueTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyLinks, OpenThePlatformsAddressOrHide) {
    const PolicyCase& c = GetParam();
    // Platform and addresses are set before the button becomes active, because it hides itself
    // when there is no address for it.
    engine::Application::SetPlatform(c.platform);
    Zorv::ZorvSettingsData s;
    s.android_policy_url = "https://example.org/android/privacy";
    s.android_terms_url = "https://example.org/android/terms";
    s.ios_policy_url = c.iosPolicy;
    s.ios_terms_url = "https://example.org/ios/terms";
    Zorv::ZorvSettings::SetForTests(s);

    auto& rt = Box("Policy", {200, 100}, {100, 60});
    auto& link = rt.gameObject().AddComponent<Zorv::OpenPolicyURL>();
    link.openTermsOfUse = c.terms;
    rt.gameObject().SetActive(true);
    h.Step();
    EXPECT_EQ(link.GetURL(), c.expected);
    EXPECT_EQ(rt.gameObject().activeSelf(), std::string(c.expected) != "");
    // The tap is made in the hidden case as well: a button that is gone must not open a link, not
    // even an empty one.
    h.Tap({200, 100});
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(opened.empty());
    } else {
        EXPECT_EQ(opened, (std::vector<std::string>{c.expected}));
    }
}

// A desktop player gets the Android address. On iOS the terms button stays even with an empty
// policy address, as each button looks only at the address it would open.
INSTANTIATE_TEST_SUITE_P(
    Glue, PolicyLinks,
    ::testing::Values(
        PolicyCase{"AndroidPolicy", RuntimePlatform::Android, false, "", "https://example.org/android/privacy"},
        PolicyCase{"AndroidTerms", RuntimePlatform::Android, true, "", "https://example.org/android/terms"},
        PolicyCase{"DesktopUsesAndroid", RuntimePlatform::LinuxPlayer, false, "", "https://example.org/android/privacy"},
        PolicyCase{"IosEmptyPolicyHides", RuntimePlatform::IPhonePlayer, false, "", ""},
        PolicyCase{"IosPolicy", RuntimePlatform::IPhonePlayer, false, "https://example.org/ios/privacy",
                   "https://example.org/ios/privacy"},
        PolicyCase{"IosTerms", RuntimePlatform::IPhonePlayer, true, "", "https://example.org/ios/terms"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlueTest, OpenUrlTakesTheIosOverrideOnlyOnIos) {
    auto& rt = Box("Site", {200, 100}, {100, 60});
    auto& link = rt.gameObject().AddComponent<Zorv::OpenURL>();
    // A component that nobody has configured points at the built-in site; the test then replaces
    // that default.
    EXPECT_EQ(link.URL, Zorv::OpenURL::kMakerSite);
    link.URL = "https://example.org/site";
    link.overrideForIOS = "https://example.org/ios-site";
    rt.gameObject().SetActive(true);
    h.Step();
    // The platform changes while the button is already on screen, so these taps show that the
    // address is chosen at each tap and not once at the start.
    engine::Application::SetPlatform(RuntimePlatform::Android);
    h.Tap({200, 100});
    engine::Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    h.Tap({200, 100});
    // With the override emptied, iOS falls back to the common URL, so the third tap opens the same
    // address as the first.
    link.overrideForIOS.clear();
    h.Tap({200, 100});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/site", "https://example.org/ios-site",
                                                "https://example.org/site"}));
}

// An address that is not a web link must never reach the launcher. The refusal is logged as an
// error, so a wrong setting is noticed instead of leaving a button that silently does nothing.
TEST_F(GlueTest, ALinkOfAnotherSchemeIsRefusedAndLogged) {
    auto& rt = Box("Site", {200, 100}, {100, 60});
    rt.gameObject().AddComponent<Zorv::OpenURL>().URL = "file:///etc/passwd";
    rt.gameObject().SetActive(true);
    h.Step();
    h.Tap({200, 100});
    EXPECT_TRUE(opened.empty());
    EXPECT_GE(h.CountLogs(engine::LogLevel::Error), 1);
}

// --- fixed-width camera -------------------------------------------------------------------------

struct AspectCase {
    int width;
    int height;
    // The orthographic size expected after the correction, starting from 5.
    float size;
};

class FixedWidth : public GlueTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(FixedWidth, KeepsTheWidthOfA16By9Screen) {
    const AspectCase& c = GetParam();
    // The screen size comes before the camera, because the correction is worked out from the
    // camera's aspect as soon as the component is added.
    engine::Screen::SetSize(c.width, c.height);
    auto& object = engine::GameObject::Create("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(5.f);
    object.AddComponent<Zorv_Prototype::CameraFixedWidth>();
    // Checked before any frame has run: adding the component is enough to change the size, so the
    // size must be set before it.
    EXPECT_NEAR(camera.orthographicSize(), c.size, 1e-3f);
    h.Step();
    EXPECT_EQ(object.GetComponent<Zorv_Prototype::CameraFixedWidth>(), nullptr) << "it acts once";
    // An orthographic size is half the visible height, so multiplied by the aspect it is half the
    // width. That product has to be 5 x 16/9 = 8.889 on each screen.
    EXPECT_NEAR(camera.orthographicSize() * camera.aspect(), 5.f * 16.f / 9.f, 1e-3f);
}

// A narrower screen, an equal one and a wider one. 1024 x 768 has the aspect 1.3333 and needs 5 x
// 1.7778 / 1.3333 = 6.6667; 2400 x 1080 has 2.2222 and needs 4.
INSTANTIATE_TEST_SUITE_P(Glue, FixedWidth,
                         ::testing::Values(AspectCase{1024, 768, 6.6667f}, AspectCase{1920, 1080, 5.f},
                                           AspectCase{2400, 1080, 4.f}));

TEST(CameraFixedWidthSize, IsSizeTimes16By9OverAspect) {
    EXPECT_NEAR(Zorv_Prototype::CameraFixedWidth::SizeForAspect(5.f, 4.f / 3.f), 6.6667f, 1e-4f);
    EXPECT_NEAR(Zorv_Prototype::CameraFixedWidth::SizeForAspect(3.f, 16.f / 9.f), 3.f, 1e-6f);
}

// --- the old external-link component ------------------------------------------------------------

TEST_F(GlueTest, AnExternalLinkComponentHidesUnderAViewAboveIt) {
    auto& object = engine::GameObject::Create("Link");
    // The object stays inactive until its flag and listeners are in place, so the first "show" is
    // heard too.
    object.SetActive(false);
    auto& link = object.AddComponent<Zorv::ExternalLinkComponent>();
    link.is_static = true;
    std::vector<std::string> heard;
    link.OnExternalLinkShow.AddListener(engine::Delegate<void()>::Lambda([&] { heard.push_back("show"); }));
    link.OnExternalLinkHide.AddListener(engine::Delegate<void()>::Lambda([&] { heard.push_back("hide"); }));
    object.SetActive(true);

    auto& dialog = Dialog<Zorv::Linker::DialoguePanel>("Dialog");
    // Marks the dialog as one that has to do with external links; it is set before the dialog is
    // shown, when the link must give way to it.
    dialog.contains_external_links = true;
    h.Step();
    dialog.ShowPannel(true, false);
    dialog.ShowPannel(false, false);
    object.SetActive(false);
    // The first "show" comes from the link's own activation, "hide" from the dialog opening and
    // the second "show" from its closing. Deactivating the object at the end adds no further
    // event.
    EXPECT_EQ(heard, (std::vector<std::string>{"show", "hide", "show"}));
    // Neither the closed dialog nor the inactive link may stay in the views manager's list.
    EXPECT_EQ(Zorv::OrderedViewsManager::Count(), 0);
}

}  // namespace
