// The small menus and components: the quit question on Escape, the quality bar, external links in
// the ordered views stack, the no-internet plug, delayed destruction and the obsolete marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/quality_settings.hpp"
#include "engine/platform/screen.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/menus/external_links_manager.hpp"
#include "framework/menus/quality_settings_menu.hpp"
#include "framework/menus/quit_menu.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/ui/pointer_click_handler.hpp"
#include "framework/utility/destroy_with_delay.hpp"
#include "framework/utility/no_internet_plug.hpp"
#include "framework/utility/obsoleted_template_component.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace {

using engine::RectTransform;
using engine::Vector2;

// Shared fixture: a test starts with one canvas and one event system inside a fresh harness. The
// harness is a member, so it is built before the constructor body creates objects and is destroyed
// only after the destructor body has run.
class MenusTest : public ::testing::Test {
protected:
    MenusTest() {
        // A 400 by 200 screen has its centre at (200, 100), which is the offset Box subtracts.
        // Changing the size means changing that offset and the tap positions in the tests.
        engine::Screen::SetSize(400, 200);
        canvas = &engine::Canvas::Create("Canvas");
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    // These resets clear state reached through static functions. Without them, a listener, link or
    // quality level left by one test could carry over into the next one in the same process.
    ~MenusTest() override {
        Zorv::KeyListener::ResetForTests();
        Zorv::ExternalLinksManager::ResetForTests();
        engine::QualitySettings::ResetForTests();
    }
    // Turns seconds into whole frames at 60 per second: 0.7 s is 42 frames and 1.1 s is 66.
    // Rounding instead of truncating keeps a float product just below a whole number from losing a
    // frame.
    void Seconds(float s) { h.Step(static_cast<int>(std::lround(s * 60.f))); }
    // A box centred at `centre` (screen pixels) on the 1:1 canvas, inactive until `activate`.
    RectTransform& Box(const char* name, Vector2 centre, Vector2 size, bool active = true) {
        auto& rt = RectTransform::Create(name, &canvas->rectTransform());
        rt.SetSizeDelta(size);
        // Positions are anchored relative to the canvas centre, so a box asked for at (360, 100)
        // gets the anchored position (160, 0).
        rt.SetAnchoredPosition(centre - Vector2(200, 100));
        rt.gameObject().AddComponent<engine::Image>();
        // Passing false lets the caller add components and fill in their fields before the object
        // first becomes active.
        rt.gameObject().SetActive(active);
        return rt;
    }

    engine::testing::Harness h;
    engine::Canvas* canvas = nullptr;
};

// --- quit question ------------------------------------------------------------------------------

TEST_F(MenusTest, EscapeAlternatelyOpensAndClosesTheQuitQuestion) {
    Zorv::RegisterMessageTemplates();
    h.Start();
    auto& menu = engine::GameObject::Create("Menu").AddComponent<Zorv::QuitMenu>();
    h.Step();

    h.Key(engine::KeyCode::Escape);
    // A fatal check, because the lines below dereference the panel. The raw pointer taken from it
    // is used only while this first question is open.
    ASSERT_TRUE(menu.panel);
    Zorv::WarningPanel* first = menu.panel.get();
    EXPECT_EQ(first->warning_text->text, "Do you want to quit ?");
    EXPECT_TRUE(first->accept_button->gameObject().activeSelf());
    EXPECT_TRUE(first->cancel_button->gameObject().activeSelf());
    EXPECT_TRUE(Zorv::OrderedViewsManager::IsRegistered(first));

    h.Key(engine::KeyCode::Escape);  // closes it; it removes itself half a second later
    // 42 frames outlast the half second (30 frames) before removal, so the menu's handle must test
    // false by now.
    Seconds(0.7f);
    EXPECT_FALSE(menu.panel);

    // The third press has to produce a new question. Checking that it is not disposed rules out a
    // panel that is already on its way out.
    h.Key(engine::KeyCode::Escape);
    ASSERT_TRUE(menu.panel);
    EXPECT_FALSE(menu.panel->disposed);
    EXPECT_FALSE(h.world().quitRequested());
}

TEST_F(MenusTest, QuitQuestionButtons) {
    Zorv::RegisterMessageTemplates();
    h.Start();
    auto& menu = engine::GameObject::Create("Menu").AddComponent<Zorv::QuitMenu>();
    h.Step();

    menu.ShowQuitDialogue();
    // Invoking the click event directly leaves pointer input and layout out of this test.
    menu.panel->cancel_button->onClick.Invoke();
    Seconds(0.7f);
    EXPECT_FALSE(menu.panel);
    EXPECT_FALSE(h.world().quitRequested());

    // The cancelled panel is already gone here, so this opens a second question and the accept
    // button below belongs to that one.
    menu.ShowQuitDialogue();
    menu.panel->accept_button->onClick.Invoke();
    h.Step();
    EXPECT_TRUE(h.world().quitRequested());
    EXPECT_TRUE(menu.panel) << "the question stays up until the app is gone";
}

TEST_F(MenusTest, AnInactiveQuitMenuIgnoresEscape) {
    Zorv::RegisterMessageTemplates();
    h.Start();
    auto& menu = engine::GameObject::Create("Menu").AddComponent<Zorv::QuitMenu>();
    h.Step();
    // The menu has already run for a frame, so this covers switching off a menu that was in use,
    // not one that never started.
    menu.gameObject().SetActive(false);
    h.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(menu.panel);
    menu.HideDialogue();  // nothing open: nothing happens
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

// --- quality bar --------------------------------------------------------------------------------

class QualityMenuTest : public MenusTest {
protected:
    // Builds the row inactive, wires its four references and only then activates it, so the menu
    // finds them set when it starts. The quality level is picked up during that activation, so
    // tests must set the platform level or the stored preference before calling this.
    Zorv::QualitySettingsMenu& Menu() {
        auto& row = Box("Quality", {200, 100}, {300, 60}, false);
        auto& bar = RectTransform::Create("Fill", &row);
        auto& name = RectTransform::Create("Name", &row).gameObject().AddComponent<engine::Text>();
        // Plus and Minus are siblings of the row, not children. The row covers x from 50 to 350,
        // so taps at x 360 and 40 land on the buttons and outside the row.
        plus = &Box("Plus", {360, 100}, {60, 60}).gameObject().AddComponent<Zorv::PointerClickHandler>();
        minus = &Box("Minus", {40, 100}, {60, 60}).gameObject().AddComponent<Zorv::PointerClickHandler>();
        auto& menu = row.gameObject().AddComponent<Zorv::QualitySettingsMenu>();
        menu.fillProgress = &bar;
        menu.levelName = &name;
        menu.increaseLevel = plus;
        menu.decreaseLevel = minus;
        row.gameObject().SetActive(true);
        return menu;
    }
    // The filled share of the bar is the horizontal position of its right anchor, from 0 to 1.
    static float Fill(const Zorv::QualitySettingsMenu& m) { return m.fillProgress->anchorMax().x; }
    Zorv::PointerClickHandler* plus = nullptr;
    Zorv::PointerClickHandler* minus = nullptr;
};

TEST_F(QualityMenuTest, ShowsThePlatformLevelAndStepsWithTheButtons) {
    engine::QualitySettings::SetQualityLevel(4);
    auto& menu = Menu();
    h.Step();
    // levelCount holds the highest level index, not the number of levels. With six levels it is 5,
    // so level 4 fills 4/5 of the bar.
    EXPECT_EQ(menu.levelCount, engine::QualitySettings::count() - 1);
    EXPECT_EQ(menu.targetLevel, 4);
    EXPECT_EQ(menu.levelName->text, engine::QualitySettings::names()[4]);
    EXPECT_FLOAT_EQ(Fill(menu), 4.f / static_cast<float>(menu.levelCount));

    h.Tap({360, 100});
    h.Tap({360, 100});  // at the top: stays
    EXPECT_EQ(menu.targetLevel, menu.levelCount);
    // The level is saved while the menu is still open. The fallback of -1 is not a level, so a
    // missing key would fail this check.
    EXPECT_EQ(engine::Prefs::GetInt("QualitySettingsLevel", -1), menu.levelCount);
    h.Tap({40, 100});
    EXPECT_EQ(menu.targetLevel, menu.levelCount - 1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4) << "applied only when the menu closes";
    menu.gameObject().SetActive(false);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), menu.levelCount - 1);
}

// levelCount is the highest level, as in the menu, and fill is the expected share of the bar.
struct BarCase {
    int levelCount;
    int level;
    float fill;
};

// The fixture already derives from the gtest base class, so parameters are added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class QualityBar : public QualityMenuTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(QualityBar, FillsByLevelOverTheHighestLevel) {
    const BarCase& c = GetParam();
    auto& menu = Menu();
    // Overwrites the count taken from the platform, so the cases don't depend on how many levels
    // it has. SetLevel has to follow, as it redraws the bar with the new count.
    menu.levelCount = c.levelCount;
    menu.SetLevel(c.level);
    EXPECT_FLOAT_EQ(Fill(menu), c.fill);
    EXPECT_FLOAT_EQ(menu.fillProgress->anchorMax().y, 1.f);
}

// Level 1 of 2 gives 0.5. The last case would divide zero by zero, and the bar must show 0 there,
// not NaN.
INSTANTIATE_TEST_SUITE_P(Menus, QualityBar,
                         ::testing::Values(BarCase{2, 0, 0.f}, BarCase{2, 1, 0.5f}, BarCase{2, 2, 1.f},
                                           BarCase{0, 0, 0.f}));

TEST_F(QualityMenuTest, WithOneLevelNeitherButtonMoves) {
    auto& menu = Menu();
    h.Step();
    menu.levelCount = 0;
    // With a highest level of 0, both limits are 0. Setting the level first brings the menu into
    // that range before the taps try to leave it.
    menu.SetLevel(0);
    h.Tap({360, 100});
    h.Tap({40, 100});
    EXPECT_EQ(menu.targetLevel, 0);
    EXPECT_FLOAT_EQ(Fill(menu), 0.f);
}

struct StoredCase {
    int stored;
    int applied;
};

class QualityStored : public QualityMenuTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(QualityStored, IsAppliedOnCreationWithinThePlatformLevels) {
    const StoredCase& c = GetParam();
    // Must be written before Menu(), which reads it on activation. No frame is stepped afterwards,
    // so the checks prove the level is applied at once.
    engine::Prefs::SetInt("QualitySettingsLevel", c.stored);
    auto& menu = Menu();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.applied);
    EXPECT_EQ(menu.targetLevel, c.applied);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

// Levels 0 and 1 pass unchanged, 99 is cut to the highest level 5, and -3 is raised to 0.
INSTANTIATE_TEST_SUITE_P(Menus, QualityStored,
                         ::testing::Values(StoredCase{1, 1}, StoredCase{0, 0}, StoredCase{99, 5}, StoredCase{-3, 0}));

// --- external links -----------------------------------------------------------------------------

class RecordingLink : public Zorv::IExternalLink {
public:
    explicit RecordingLink(bool isStatic) : static_(isStatic) {}
    bool IsStatic() const override { return static_; }
    void Show(bool visible) override { shown.push_back(visible); }
    // Keeps each visibility call in order, so back() is the current state. It may be read only
    // after a first Show call, which AddLink makes immediately.
    std::vector<bool> shown;

private:
    bool static_;
};

class PlainView : public Zorv::IOrderedView {
public:
    // The parameter hides the field of the same name, so this-> is needed to store the value.
    void OnVisibilityChanged(bool visible) override { this->visible = visible; }
    bool visible = false;
};

TEST_F(MenusTest, AStaticLinkLiesBelowEveryOrderZeroView) {
    // The links and the view live on the stack and are registered by address, so the test
    // unregisters all three before it returns.
    RecordingLink fixedLink(true);
    RecordingLink popupLink(false);
    PlainView dialog;
    Zorv::ExternalLinksManager::AddLink(&fixedLink);
    EXPECT_EQ(fixedLink.shown.back(), true);
    Zorv::OrderedViewsManager::AddView(&dialog, 0);
    // The static link sits at -1000. The dialog asked for order 0 and got -999, one step above it,
    // so the dialog is shown and the link hidden.
    EXPECT_EQ(Zorv::OrderedViewsManager::Orders(), (std::vector<int>{-1000, -999}));
    EXPECT_EQ(fixedLink.shown.back(), false);
    EXPECT_TRUE(dialog.visible);

    Zorv::ExternalLinksManager::AddLink(&popupLink);
    EXPECT_EQ(popupLink.shown.back(), true);
    EXPECT_FALSE(dialog.visible);
    Zorv::ExternalLinksManager::AddLink(&popupLink);  // one wrapper per view
    // The three entries are the static link, the dialog and one popup link; the repeated add
    // creates no fourth.
    EXPECT_EQ(Zorv::OrderedViewsManager::Count(), 3);

    // Entries are removed from the top down, and the static link becomes visible again once
    // nothing lies above it.
    Zorv::ExternalLinksManager::DeleteLink(&popupLink);
    Zorv::OrderedViewsManager::RemoveView(&dialog);
    EXPECT_EQ(fixedLink.shown.back(), true);
    Zorv::ExternalLinksManager::DeleteLink(&fixedLink);
    EXPECT_EQ(Zorv::OrderedViewsManager::Count(), 0);
}

TEST_F(MenusTest, NullLinksAreLoggedAndIgnored) {
    Zorv::ExternalLinksManager::AddLink(nullptr);
    Zorv::ExternalLinksManager::DeleteLink(nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "ExternalLink Views: You trying add is NULL"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "ExternalLink Views: You trying delete is NULL"));
    EXPECT_EQ(Zorv::OrderedViewsManager::Count(), 0);
}

// --- no-internet plug ---------------------------------------------------------------------------

TEST_F(MenusTest, ThePlugFollowsReachabilityEverySecond) {
    h.Start();
    auto& links = Box("Links", {200, 100}, {200, 100}, false);
    auto& picture = RectTransform::Create("Offline", &links).gameObject();
    auto& plug = links.gameObject().AddComponent<Zorv::Utility::NoInternetPlug>();
    plug.plug = &picture;
    links.gameObject().SetActive(true);
    // No frame has run since activation, so the first check happens during activation itself and
    // hides the picture while the network is reachable.
    EXPECT_FALSE(picture.activeSelf());

    engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::NotReachable);
    // 66 frames cover one check of the one-second cycle with six frames to spare.
    Seconds(1.1f);
    EXPECT_TRUE(picture.activeSelf());
    h.PointerDown({200, 100});
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &links.gameObject());
    h.PointerUp({200, 100});

    // Mobile data counts as being online, so the picture must go away again.
    engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Seconds(1.1f);
    EXPECT_FALSE(picture.activeSelf());

    links.gameObject().SetActive(false);
    // Deactivation drops the repeating action, which is why the later loss of connection goes
    // unnoticed.
    EXPECT_FALSE(plug.action);
    engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::NotReachable);
    Seconds(1.1f);
    EXPECT_FALSE(picture.activeSelf()) << "no checks while inactive";
}

TEST_F(MenusTest, ABundlesOnlyPlugWaitsForAssetBundles) {
    h.Start();
    engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::NotReachable);
    auto& links = Box("Links", {200, 100}, {200, 100}, false);
    auto& picture = RectTransform::Create("Offline", &links).gameObject();
    // Switched off by hand because a plug waiting for asset bundles leaves the picture alone and
    // starts no repeating action.
    picture.SetActive(false);
    auto& plug = links.gameObject().AddComponent<Zorv::Utility::NoInternetPlug>();
    plug.plug = &picture;
    plug.forAssetBundlesOnly = true;
    links.gameObject().SetActive(true);
    Seconds(1.1f);
    EXPECT_FALSE(picture.activeSelf());
    EXPECT_FALSE(plug.action);

    Zorv::ZorvSettingsData bundles;
    bundles.asset_bundle_storage_enabled = true;
    Zorv::ZorvSettings::SetForTests(bundles);
    // The setting is read on activation, so the object is switched off and on again. Being
    // offline, it shows the picture at once, without a frame in between.
    links.gameObject().SetActive(false);
    links.gameObject().SetActive(true);
    EXPECT_TRUE(picture.activeSelf());
}

TEST_F(MenusTest, APlugWithoutItsPictureOnlyChecks) {
    h.Start();
    auto& plug = Box("Links", {200, 100}, {200, 100}).gameObject().AddComponent<Zorv::Utility::NoInternetPlug>();
    engine::Application::SetInternetReachabilityForTests(engine::NetworkReachability::NotReachable);
    // 126 frames span two checks with no picture assigned; the action must survive both without
    // logging an error.
    Seconds(2.1f);
    EXPECT_TRUE(plug.action.IsRunning());
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

// --- delayed destruction and the obsolete marker -------------------------------------------------

TEST_F(MenusTest, DestroyWithDelayActsOnlyWhenStarted) {
    auto& spark = engine::GameObject::Create("Spark").AddComponent<Zorv::Utility::DestroyWithDelay>();
    spark.seconds = 0.5f;
    // Twice the configured delay passes without effect, which shows the countdown begins at
    // OnStart and not at creation.
    Seconds(1.f);
    ASSERT_NE(engine::GameObject::Find("Spark"), nullptr);
    spark.OnStart();
    Seconds(0.4f);
    EXPECT_NE(engine::GameObject::Find("Spark"), nullptr);
    // 24 frames and then 12 more make 36, past the 30 of the half-second delay. The spark
    // reference must not be used after this.
    Seconds(0.2f);
    EXPECT_EQ(engine::GameObject::Find("Spark"), nullptr);
}

TEST_F(MenusTest, AnObsoletedObjectIsLoggedAndSwitchedOff) {
    // The scene has to be registered before Start loads it by name. The comment is assigned after
    // the component is added, yet it appears in the log, so the message is written later than
    // AddComponent.
    engine::SceneManager::RegisterScene("Menu", [](engine::Scene) {
        engine::GameObject::Create("OldBanner").AddComponent<Zorv::Utility::ObsoletedTemplateComponent>().comment =
            "use the banner lifecycle";
    });
    h.Start("Menu");
    h.Step();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error,
                         "Game object OldBanner on scene Menu are obsoleted: use the banner lifecycle"));
    EXPECT_EQ(engine::GameObject::Find("OldBanner"), nullptr);
}

}  // namespace
