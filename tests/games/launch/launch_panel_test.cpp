// The launch side of "Minigame6": the stored start, the launch panel's routing of touches (the
// console body runs the whole sequence; the glass keeps the button out of reach until the switch
// is thrown), the lift-off and the simulated fade into the stage drop, which comes once however
// often the launch button is hit.
#include <gtest/gtest.h>

#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "tests/games/launch/launch_fixture.hpp"

namespace {

using launch_test::EventCounter;
using launch_test::LaunchTest;
using Zorv::SceneManagement::SceneLoaderBase;

constexpr float kShownY = -2.6f;  // the panel's place once it slid in

class LaunchPanelTest : public LaunchTest {
protected:
    // Starts with the launch and waits for the intro to slide the panel in.
    void StartAndShowPanel() {
        StartWith(Minigame6::kStartWithLaunch);
        ASSERT_TRUE(h.RunUntil([this] { return std::abs(Panel().transform().position().y - kShownY) < 1e-3f; }, 15.f));
        h.Step();
    }
    engine::Vector3 PanelPart(const char* name) { return engine::testing::Harness::FindByPath((std::string("LaunchPanel/") + name).c_str())->transform().position(); }
    bool SwitchIsOn() { return Panel().switcher->sprite() == Panel().switcherState[1]; }
    bool ButtonIsPressed() { return Panel().launchBtn->sprite() == Panel().launchButton[1]; }
};

// --- the stored start ---

struct StartCase {
    const char* name;
    int flag;
    bool stageDrop;  // else the launch
    bool warned;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StoredStartTest : public LaunchTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StoredStartTest, TheFlagChoosesWhereTheSceneOpens) {
    const StartCase& c = GetParam();
    StartWith(c.flag);
    h.Step(2);
    const engine::Vector3 at = Rocket().transform().position();
    EXPECT_EQ(h.HasLog(engine::LogLevel::Warning, "Minigame6Save holds " + std::to_string(c.flag) + "; the game starts with the launch"),
              c.warned);
    if (c.stageDrop) {
        EXPECT_EQ(at, engine::Vector3(0.f, 150.f, 0.f));
        EXPECT_NEAR(Rocket().transform().eulerAngles().z, 270.f, 1e-3f);
        EXPECT_EQ(engine::Camera::main()->transform().position(), engine::Vector3(0.f, 150.f, -10.f));
        EXPECT_TRUE(Zorv::AudioController::IsSoundPlaying("bm-56", Zorv::StreamGroup::VOICE));
        EXPECT_FALSE(Zorv::AudioController::IsSoundPlaying("bm-55", Zorv::StreamGroup::VOICE));
        h.RunFor(12.f);
        EXPECT_LT(Panel().transform().position().y, -10.f);  // no launch panel
    } else {
        EXPECT_EQ(at, engine::Vector3(-4.5f, 0.2f, 0.f));
        EXPECT_TRUE(Zorv::AudioController::IsSoundPlaying("bm-55", Zorv::StreamGroup::VOICE));
        EXPECT_LT(Panel().transform().position().y, -10.f);
        // After the three intro lines the panel slides in.
        EXPECT_TRUE(h.RunUntil([this] { return std::abs(Panel().transform().position().y - kShownY) < 1e-3f; }, 15.f));
        EXPECT_EQ(Burning(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, StoredStartTest,
                         ::testing::Values(StartCase{"ZeroLaunches", 0, false, false},
                                           StartCase{"OneOpensAtTheStageDrop", 1, true, false},
                                           StartCase{"AnyOtherValueIsLoggedAndLaunches", 5, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the panel's routing ---

TEST_F(LaunchPanelTest, ATouchOnTheConsoleThrowsTheSwitchAndPressesTheButtonATenthsLater) {
    StartAndShowPanel();
    EventCounter pressed(LaunchPanel::ButtonPressed);
    // The console's lower left, clear of the switch, the button and the glass.
    h.PointerDown(Screen({0.5f, kShownY - 1.35f, 0.f}));
    EXPECT_TRUE(SwitchIsOn());
    EXPECT_TRUE(Panel().greenLed->activeSelf());
    EXPECT_FALSE(Panel().redLed->activeSelf());
    EXPECT_EQ(pressed.count, 0);
    h.PointerUp(Screen({0.5f, kShownY - 1.35f, 0.f}));
    // 0.3 s at 1/60 s a frame: the press comes 18 frames after the touch.
    int frames = 1;
    while (pressed.count == 0 && frames < 60) {
        h.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(pressed.count, 1);
    EXPECT_TRUE(ButtonIsPressed());
    const float x = Panel().transform().position().x;
    h.RunFor(2.1f);
    EXPECT_GT(Panel().transform().position().x, x + 5.f);  // slid out to the right
    EXPECT_TRUE(Panel().gameObject().activeSelf());
}

TEST_F(LaunchPanelTest, TheGlassKeepsTheButtonOutOfReachUntilTheSwitchIsThrown) {
    StartAndShowPanel();
    EventCounter pressed(LaunchPanel::ButtonPressed);
    const engine::Vector3 button = PanelPart("LaunchButton");
    h.Tap(Screen(button));
    h.RunFor(1.f);
    EXPECT_EQ(pressed.count, 0);
    EXPECT_FALSE(SwitchIsOn());
    EXPECT_FALSE(ButtonIsPressed());

    h.Tap(Screen(PanelPart("Switcher")));
    EXPECT_TRUE(SwitchIsOn());
    h.RunFor(1.05f);
    EXPECT_NEAR(PanelPart("Glass").y, button.y - 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(engine::testing::Harness::FindByPath("LaunchPanel/Glass")->GetComponent<engine::SpriteRenderer>()->color.a, 0.f);
    EXPECT_EQ(pressed.count, 0);

    h.Tap(Screen(button));
    EXPECT_EQ(pressed.count, 1);
    EXPECT_TRUE(ButtonIsPressed());
}

// --- lift-off and the fade into the stage drop ---

TEST_F(LaunchPanelTest, TheLaunchLiftsOffRollsTheCameraAndFadesIntoTheStageDropOnce) {
    StartAndShowPanel();
    Minigame6::SpaceRocket& rocket = Rocket();
    engine::Camera& camera = *engine::Camera::main();
    const engine::Vector3 start = rocket.transform().position();
    // A child hits the button twice while the panel slides away.
    h.Tap(Screen({0.5f, kShownY - 1.35f, 0.f}));
    h.RunFor(0.4f);
    EXPECT_TRUE(rocket.isMove);
    EXPECT_EQ(camera.transform().parent(), &rocket.transform());
    h.Tap(Screen(PanelPart("LaunchButton")));
    h.RunFor(1.f);
    EXPECT_GT(rocket.transform().position().y, start.y + 1.f);
    EXPECT_GT(rocket.speed, 2.f);
    EXPECT_EQ(rocket.transform().position().x, start.x);

    // The roll, the stored flag and the fade; the stage drop is set up once, in the dark.
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::IsLoadingLevel(); }, 15.f));
    // Rolled towards 30 degrees (the second lift-off's roll, a little behind, is the one shown).
    EXPECT_GT(camera.transform().localEulerAngles().z, 25.f);
    EXPECT_EQ(engine::Prefs::GetInt("Minigame6Save"), 1);
    ASSERT_TRUE(h.RunUntil([&] { return rocket.transform().position().y == 150.f; }, 8.f));
    EXPECT_FALSE(rocket.isMove);
    EXPECT_EQ(camera.transform().parent(), nullptr);
    EXPECT_EQ(camera.transform().position(), engine::Vector3(0.f, 150.f, -10.f));
    EXPECT_NEAR(camera.transform().eulerAngles().z, 335.f, 1e-3f);
    ASSERT_TRUE(WaitForBurningStage());
    EXPECT_EQ(Burning(), &Stage(1));
    EXPECT_EQ(LogsWith("Pref Minigame6Save set to 1"), 2);  // both lift-off routines got that far
    EXPECT_EQ(LogsWith(SceneLoaderBase::kBusyError), 1);    // the second fade was refused
    EXPECT_EQ(Zorv::AudioController::StopSound("landing", Zorv::StreamGroup::FX), 1);
}

}  // namespace
