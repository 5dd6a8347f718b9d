// Zorv::PausePanel: following the game pause, Escape, the blocker, a full-screen ad, switching the
// panel off, the screen-sleep timeout, and the application pause in both hook orders.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/app_events/application_event_agent.hpp"
#include "framework/dialogs/pause_panel.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/sleepless_scene_base_offer.hpp"
#include "tests/framework/dialogs/dialogs_fixture.hpp"

namespace {

using dialogs_test::kBeside;
using Zorv::PauseManager;
using Zorv::PausePanel;
using PausePanelTest = dialogs_test::DialogFixture;

// The panel follows the pause manager inside the SetPause call, and Escape works as a toggle of
// the pause: it resumes a paused game and pauses a running one. The test ends while paused, which
// the fixture's destructor undoes.
TEST_F(PausePanelTest, OpensWithThePauseAndEscapeResumes) {
    auto& panel = Dialog<PausePanel>();
    h.Step();
    EXPECT_FALSE(panel.isVisible());

    PauseManager::SetPause(true);
    EXPECT_TRUE(panel.isVisible());
    Seconds(0.3f);
    EXPECT_TRUE(Shown(panel));
    EXPECT_FLOAT_EQ(Scale(panel), 1.f);

    h.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(PauseManager::paused);
    EXPECT_FALSE(panel.isVisible());
    Seconds(0.3f);
    EXPECT_FALSE(Shown(panel));

    h.Key(engine::KeyCode::Escape);  // Escape pauses again
    EXPECT_TRUE(PauseManager::paused);
    EXPECT_TRUE(panel.isVisible());
}

// The dialog is built inactive so that show_on_esc is already off when the panel is activated.
// Escape then leaves the game running.
TEST_F(PausePanelTest, WithoutShowOnEscEscapeDoesNothing) {
    auto& panel = Dialog<PausePanel>("Pause", false);
    panel.show_on_esc = false;
    panel.gameObject().SetActive(true);
    h.Step();
    h.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(PauseManager::paused);
}

// Tapping the blocker ends the pause itself, and the panel closes with it. The first tap falls
// inside the 0.2 s opening and is dropped; after 18 more frames the second one counts.
TEST_F(PausePanelTest, ABlockerTapResumesOnceTheAnimationIsOver) {
    auto& panel = Dialog<PausePanel>();
    h.Step();
    PauseManager::SetPause(true);
    h.Tap(kBeside);
    EXPECT_TRUE(PauseManager::paused) << "a tap within 0.2 s is ignored";
    Seconds(0.3f);
    h.Tap(kBeside);
    EXPECT_FALSE(PauseManager::paused);
    EXPECT_FALSE(panel.isVisible());
}

// A pause that begins under a full-screen ad is held without its panel, even after 18 frames. When
// the ad has gone, the pause is lifted and set again, because the panel opens on the change to
// paused.
TEST_F(PausePanelTest, APauseUnderAFullScreenAdLeavesThePanelClosed) {
    auto& panel = Dialog<PausePanel>();
    h.Step();
    Zorv::ADS::Core::AdsInterop::SetFullscreenAdVisible(true);
    PauseManager::SetPause(true);
    Seconds(0.3f);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(Shown(panel));
    // The flag is static and the fixture does not reset it, so it is cleared here.
    Zorv::ADS::Core::AdsInterop::SetFullscreenAdVisible(false);
    PauseManager::SetPause(false);
    PauseManager::SetPause(true);
    EXPECT_TRUE(panel.isVisible());
}

// Without its panel the player would have no way out of the pause, so deactivating the object
// lifts it and restores the time scale in the same call.
TEST_F(PausePanelTest, SwitchingThePanelOffResumesTheGame) {
    auto& panel = Dialog<PausePanel>();
    h.Step();
    PauseManager::SetPause(true);
    Seconds(0.3f);
    panel.gameObject().SetActive(false);
    EXPECT_FALSE(PauseManager::paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    PauseManager::SetPause(true);  // no longer listening
    // The pause is over again before the panel returns, since a panel activated during a pause may
    // open with it. Coming back, it must not replay what it missed.
    PauseManager::SetPause(false);
    panel.gameObject().SetActive(true);
    Seconds(0.3f);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(Shown(panel));
}

// Here the pause comes before the panel, so no change to paused is left to hear. The panel has to
// pick up the current state, and its closed starting state must not win afterwards: 30 frames are
// enough for a wrong closing to show.
TEST_F(PausePanelTest, APanelFirstActivatedWhileThePauseHoldsStaysOpen) {
    PauseManager::SetPause(true);
    auto& panel = Dialog<PausePanel>();
    Seconds(0.5f);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(Shown(panel));
    EXPECT_FLOAT_EQ(Scale(panel), 1.f);
}

// --- the screen-sleep offer ---------------------------------------------------------------------

class GameScenesStayAwake : public Zorv::SceneManagement::SleeplessSceneBaseOffer {
public:
    // Lists Game alone, so the Menu case runs with the same offer in place but in a scene the
    // offer does not cover.
    Zorv::SceneList ScenesList() override { return std::vector<std::string>{"Game"}; }
    std::string OfferName() const override { return "GameScenesStayAwake"; }
};

struct SleepCase {
    const char* scene;
    // Expected timeout in seconds while the panel is open.
    int whileOpen;
    // Expected timeout once the panel has closed: NeverSleep in a listed scene, the 60 seconds
    // kept elsewhere.
    int afterClose;
};

class PausePanelSleep : public PausePanelTest, public ::testing::WithParamInterface<SleepCase> {};

// Goes through one pause and one resume in the given scene. In Game the timeout goes to 60 and
// then to NeverSleep; in Menu it goes to 60 and stays there.
TEST_P(PausePanelSleep, OpenSleepsAfterAMinuteClosedFollowsTheScene) {
    const SleepCase& c = GetParam();
    // An empty builder is enough: the scene only has to exist under its name for the harness to
    // start in it.
    engine::SceneManager::RegisterScene(c.scene, [](engine::Scene) {});
    h.Start(c.scene);
    // Added before the panel is made, and the ASSERT below confirms that the panel found it.
    Zorv::SceneManagement::SceneLoaderBase::AddOffer(std::make_shared<GameScenesStayAwake>());
    auto& panel = Dialog<PausePanel>();
    h.Step();
    ASSERT_TRUE(panel.sleeplessScene);
    PauseManager::SetPause(true);
    EXPECT_EQ(engine::Screen::sleepTimeout(), c.whileOpen);
    PauseManager::SetPause(false);
    EXPECT_EQ(engine::Screen::sleepTimeout(), c.afterClose);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PausePanelSleep,
                         ::testing::Values(SleepCase{"Game", 60, engine::SleepTimeout::NeverSleep},
                                           SleepCase{"Menu", 60, 60}),
                         [](const auto& info) { return std::string(info.param.scene); });

// With no offer registered the panel must not write the timeout at all, neither on opening nor on
// closing, so the value is still the system's own.
TEST_F(PausePanelTest, WithoutTheSleepOfferTheTimeoutIsLeftAlone) {
    auto& panel = Dialog<PausePanel>();
    h.Step();
    EXPECT_FALSE(panel.sleeplessScene);
    PauseManager::SetPause(true);
    PauseManager::SetPause(false);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
}

// --- the application pause ----------------------------------------------------------------------

struct AppPauseCase {
    const char* name;
    bool managerHearsFirst;  // the pause manager's agent was made before the panel
    // Given to the panel before it is activated; true means the pause made by going to the
    // background ends on return.
    bool ignoreApplicationPause;
    // Expected state of the pause, of the panel's flag and of its objects after the return.
    bool pausedAfterReturn;
};

class PausePanelAppPause : public PausePanelTest, public ::testing::WithParamInterface<AppPauseCase> {};

// The order in which the manager and the panel hear the application pause depends on which was
// made first, so StaticAwake runs either before the panel is built or after its activation. The
// outcome must not depend on that order.
TEST_P(PausePanelAppPause, BackgroundingPausesAsThePlayersOwnPause) {
    const AppPauseCase& c = GetParam();
    if (c.managerHearsFirst) PauseManager::StaticAwake();
    auto& panel = Dialog<PausePanel>("Pause", false);
    panel.IgnoreApplicationPause(c.ignoreApplicationPause);
    panel.gameObject().SetActive(true);
    if (!c.managerHearsFirst) PauseManager::StaticAwake();
    h.Step();

    // Going to the background pauses in all four cases; the cases differ only after the return.
    h.world().SendAppPause(true);
    EXPECT_TRUE(PauseManager::paused);
    h.world().SendAppPause(false);
    Seconds(0.3f);
    EXPECT_EQ(PauseManager::paused, c.pausedAfterReturn);
    EXPECT_EQ(panel.isVisible(), c.pausedAfterReturn);
    EXPECT_EQ(Shown(panel), c.pausedAfterReturn);
}

// Each setting of ignoreApplicationPause appears in both orders with the same expected result:
// true for the two plain rows, false for the two ignored ones.
INSTANTIATE_TEST_SUITE_P(Dialogs, PausePanelAppPause,
                         ::testing::Values(AppPauseCase{"ManagerFirst", true, false, true},
                                           AppPauseCase{"PanelFirst", false, false, true},
                                           AppPauseCase{"IgnoredManagerFirst", true, true, false},
                                           AppPauseCase{"IgnoredPanelFirst", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
