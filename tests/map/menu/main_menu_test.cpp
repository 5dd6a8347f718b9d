// The main menu as the child meets it: the rocket arrives, idles and blinks, Play sends it away
// once and the level map follows; the developer switch's grant; and the menu's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/scene_loader/game_fade_screen.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "app_services/startup/startup_registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/math/color32.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "tests/map/pixel_probes.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "framework/dialogs/dialogue_panel.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/menus/quit_menu.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/warning_panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "map/game_map_stand_in.hpp"
#include "map/main_menu_controller.hpp"
#include "map/main_menu_scene.hpp"
#include "map/map_progress_controller.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/menu_rocket.hpp"

namespace {

using map_test::MagentaPixels;
using map_test::Near;
using map_test::Pixel;
using engine::Color32;
using Zorv::SceneManagement::SceneLoaderBase;

// The screen is two thirds of the 1920 x 1080 reference, hence the factor 2/3 in kPlay: x = 640 -
// 106.7 = 533.3 and y = 360 - 113.3 = 246.7. Tap positions count y from the bottom, while the
// Pixel probes count it from the top, where the same button lies at about 473.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The Play button's middle: (-160, -170) from the middle of the 1920 x 1080 reference.
const engine::Vector2 kPlay{640.f - 160.f * 2.f / 3.f, 360.f - 170.f * 2.f / 3.f};

// Statics outlive a single test, so each test clears them before and after itself. Startup::Clear
// also drops the registered startup steps, so registration has to come after this call.
void ResetStatics() {
    engine::Startup::Clear();
    SceneLoaderBase::ResetForTests();
    Zorv::SceneLoader::ResetForTests();
    Zorv::KeyListener::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
    Zorv::PauseManager::ResetForTests();
    Zorv::Audio::AudioControllerBase::ResetForTests();
    MapProgressController::ResetForTests();
    GameMap::MapTicketController::ResetForTests();
}

// One animation event: the harness frame it came in and the animation's name. Completions are
// recorded in the same form.
struct Start {
    int frame;
    std::string name;
};

class MainMenuTest : public ::testing::Test {
protected:
    // The reset comes first because it would wipe the registrations below it. The harness member
    // is already constructed when this body runs, but no scene opens until a test calls Start.
    MainMenuTest() {
        ResetStatics();
        engine::Screen::SetSize(kWidth, kHeight);
        Zorv::RegisterStartup();
        Zorv::SceneManagement::RegisterSceneStartup();
        Zorv::RegisterGameStartup();
        Zorv::RegisterFadeTemplates();
        Zorv::SceneManagement::RegisterGameFadeTemplate();
        Core::RegisterMainMenuScene();
        GameMap::RegisterGameMapStandIn();
    }
    // Runs before the members are destroyed, so the harness still exists while the statics are
    // reset.
    ~MainMenuTest() override { ResetStatics(); }

    // Opens the menu as the zero scene and records what track 0 of its rocket starts and completes.
    void Open() {
        h.Start(Core::kMainMenuScene);
        Watch();
    }
    // Subscribes right after Start, early enough for the arrival's own start to be recorded. The
    // records live in the fixture and stay readable after the menu is gone; the skeleton pointer
    // belongs to the scene and does not.
    void Watch() {
        auto* rocket = engine::testing::Harness::FindByPath("Canvas/Rocket");
        ASSERT_NE(rocket, nullptr);
        skeleton = rocket->GetComponent<engine::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr);
        skeleton->onStart += engine::SkeletonAnimation::Handler::Lambda(
            [this](const engine::TrackEntry& e) { starts.push_back({h.frame(), e.animationName}); });
        skeleton->onComplete += engine::SkeletonAnimation::Handler::Lambda(
            [this](const engine::TrackEntry& e) { completions.push_back({h.frame(), e.animationName}); });
    }
    int Count(const std::vector<Start>& list, const std::string& name) const {
        int n = 0;
        for (const Start& s : list) n += s.name == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> Names(const std::vector<Start>& list) const {
        std::vector<std::string> names;
        for (const Start& s : list) names.push_back(s.name);
        return names;
    }
    // Gives the first start of that name, or -1 if it never started. A test interested in a later
    // one clears the list beforehand.
    int FrameOf(const std::string& name) const {
        for (const Start& s : starts)
            if (s.name == name) return s.frame;
        return -1;
    }

    // Writes to the harness's data folder unless the environment variable names another one. The
    // pixel probes do not depend on a saved picture.
    void Shoot(const char* name) {
        std::filesystem::path dir = h.dataDir();
        if (const char* keep = std::getenv("STARPORT_MAP_SHOTS")) dir = keep;
        ASSERT_TRUE(h.Screenshot((dir / name).string()));
    }
    // Reads the prefs file from disk, not the values held in memory. If the file does not exist
    // the result is an empty string, in which a search finds nothing.
    static std::string SavedFile() {
        std::ifstream in(engine::Prefs::FilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Reports every error line logged so far as its own failure, so one run shows them all with
    // their text.
    void ExpectNoErrors() const {
        for (const auto& line : h.logs())
            if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
    }

    engine::testing::Harness h;
    engine::SkeletonAnimation* skeleton = nullptr;
    std::vector<Start> starts;
    std::vector<Start> completions;
};

// Frames at 60 a second, counted from the menu's first frame, in which the arrival starts. An entry
// set in a frame already plays that frame's step, so a queued entry starts a frame before its
// predecessor's length has passed in whole frames (0.6 s: 35 frames).
TEST_F(MainMenuTest, TheRocketArrivesAndTheFirstBlinkAtOneSecondCutsTheArrivalShort) {
    Open();
    h.RunFor(7.f);
    // Has to be an ASSERT, since the next lines index starts[0]. Seven seconds are 420 frames,
    // enough for both blinks and the return to idle after each.
    ASSERT_EQ(Names(starts), (std::vector<std::string>{Core::kRocketArrives, Core::kRocketBlink, Core::kRocketIdle,
                                                       Core::kRocketBlink, Core::kRocketIdle}));
    const int arrival = starts[0].frame;
    std::vector<int> frames;
    for (const Start& st : starts) frames.push_back(st.frame - arrival);
    // The first blink comes at 1 s, frame 60, and idle follows 35 frames later at 95. The second
    // blink comes 300 frames, or 5 s, after the first, at 360, and idle again at 395.
    EXPECT_EQ(frames, (std::vector<int>{0, 60, 95, 360, 395}));
    EXPECT_EQ(Count(completions, Core::kRocketArrives), 0);  // 1.6 s long, replaced at 1 s
    EXPECT_TRUE(Zorv::Audio::AudioControllerBase::IsSoundPlaying(Core::MainMenuController::kMusic, false));
    ExpectNoErrors();
}

TEST_F(MainMenuTest, PlayPressedTwiceSendsTheRocketAwayOnceAndSwitchesToTheMapOnce) {
    Open();
    h.RunFor(2.f);
    // Drops the arrival and the first blink, so that the names and frames below concern the press
    // alone.
    starts.clear();
    h.Tap(kPlay);
    const int pressed = h.frame();
    h.RunFor(0.2f);
    // The second press comes while the 0.4 s "tap" animation is still playing, before the
    // departure has begun.
    h.Tap(kPlay);
    h.RunFor(1.f);  // no blink comes any more
    EXPECT_EQ(Names(starts), (std::vector<std::string>{Core::kRocketTap, Core::kRocketFliesAway}));
    // 0.4 s is 24 frames, and the queued departure starts one frame early, hence 23.
    EXPECT_EQ(FrameOf(Core::kRocketFliesAway) - FrameOf(Core::kRocketTap), 23);  // after one 0.4 s pass of "tap"
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());  // the departure is still under way
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::IsLoadingLevel(); }, 2.f));
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "GameMap");
    // The switch is timed in whole frames: 24 for the tap and 90 for the departure make 114.
    EXPECT_EQ(h.frame() - pressed, 114);  // 0.4 s + 1.5 s after the press
    // Waits for the end of the loading as well as for the new name, so the checks below cover the
    // whole transition and would catch a second request made during it.
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "GameMap" && !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, SceneLoaderBase::kBusyError));
    EXPECT_EQ(Count(starts, Core::kRocketFliesAway), 1);
    ExpectNoErrors();
}

// One setting of the developer switch with the totals expected after three openings of the menu.
struct GrantCase {
    const char* name;
    bool developerSwitch;
    int ticketsAfter;  // from 5 before
    int starsAfter;    // under every scene of the table
};

class DeveloperGrantTest : public MainMenuTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(DeveloperGrantTest, EachOpeningWithTheSwitchOnGrantsNinetyNineTicketsAndThreeStarsEverywhere) {
    const GrantCase& c = GetParam();
    // Assigned in the off case too, because the setting is static and the value from the other
    // case would otherwise carry over.
    Zorv::ZorvSettings::isUnlockedProgress = c.developerSwitch;
    // Starts in another scene so that the prefs can be seeded before the menu opens for the first
    // time.
    h.Start("Empty");
    engine::Prefs::SetInt(GameMap::MapTicketController::TICKETS_PREF_NAME, 5);
    engine::Prefs::SetInt("Map_Minigame9", 1);
    // Three openings tell adding from setting: tickets grow by 99 each time, 5 + 3 x 99 = 302,
    // while stars stay at 3.
    for (int opening = 0; opening < 3; ++opening) {
        engine::SceneManager::LoadScene(Core::kMainMenuScene);
        h.Step(2);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), Core::kMainMenuScene);
    }
    EXPECT_EQ(GameMap::MapTicketController::GetTicketsCount(), c.ticketsAfter);
    for (Zorv::Scenes scene : Core::MainMenuController::kDeveloperGrant) {
        // Minigame9 was seeded with one star: the grant raises it to three, and with the switch
        // off it must keep its one.
        const int before = scene == Zorv::Scenes::Minigame9 ? 1 : 0;
        EXPECT_EQ(MapProgressController::GetSceneStars(scene), c.developerSwitch ? c.starsAfter : before)
            << Zorv::ToString(scene);
    }
    for (Zorv::Scenes other : {Zorv::Scenes::Minigame2Final, Zorv::Scenes::Minigame5_1, Zorv::Scenes::GameMap})
        EXPECT_FALSE(engine::Prefs::HasKey(MapProgressController::SceneKey(other))) << Zorv::ToString(other);
    // The checks above read the values in memory; this one looks at the file on disk.
    EXPECT_EQ(SavedFile().find("Map_Minigame1_part1"), std::string::npos);  // the grant saves nothing
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Switch, DeveloperGrantTest,
                         ::testing::Values(GrantCase{"on", true, 5 + 297, 3}, GrantCase{"off", false, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, TheMenuShowsItsSkyPlanetHillRocketAndPlayAndTheDepartureWithFlameAndSmoke) {
    Open();
    h.RunFor(3.f);
    Shoot("menu_idle.png");
    EXPECT_TRUE(Near(Pixel(700, 60), "#101838", 12)) << "deep space above";
    EXPECT_TRUE(Near(Pixel(300, 690), "#1B2A5B", 16)) << "space night low down";
    EXPECT_TRUE(Near(Pixel(165, 340), "#2BB5A8", 16)) << "the planet";
    EXPECT_TRUE(Near(Pixel(700, 660), "#7BC96F", 12)) << "the hill";
    EXPECT_TRUE(Near(Pixel(1080, 440), "#E8463C", 16)) << "the rocket's body";
    EXPECT_TRUE(Near(Pixel(1080, 200), "#FFC83D", 16)) << "the rocket's nose";
    // The button's middle is near x = 533, so x = 490 hits the red to the left of the triangle and
    // x = 545 hits the triangle itself.
    EXPECT_TRUE(Near(Pixel(490, 473), "#E8463C", 16)) << "the Play button";
    EXPECT_TRUE(Near(Pixel(545, 473), "#FFFFFF", 8)) << "its white triangle";
    EXPECT_EQ(MagentaPixels(), 0);

    h.Tap(kPlay);
    h.RunFor(1.f);  // "tap" played, the departure 0.6 s in: flame lit, smoke on the pad
    Shoot("menu_departure.png");
    EXPECT_TRUE(Near(Pixel(984, 512), "#FFFFFF", 30)) << "smoke over the pad";
    EXPECT_TRUE(Near(Pixel(1080, 560), "#FFC83D", 30)) << "the flame";
    EXPECT_EQ(MagentaPixels(), 0);
    // This makes 1.85 s since the press, just short of the 1.9 s at which the switch to the map
    // begins, so the sky is probed before any transition can cover it.
    h.RunFor(0.85f);  // the rocket is gone through the top
    EXPECT_TRUE(Near(Pixel(1080, 300), "#161F49", 24)) << "sky where the rocket stood";
    ExpectNoErrors();
}

}  // namespace

// The settings (with the language) open from the gear at the top right and close again; Escape
// asks whether to quit, and a second Escape takes the question back.
TEST_F(MainMenuTest, TheGearOpensTheSettingsAndEscapeAsksWhetherToQuit) {
    // The fixture does not register the message templates, and the quit question is shown in a
    // warning panel, so they are added before the menu opens.
    Zorv::RegisterMessageTemplates();
    Open();
    h.RunFor(0.6f);
    // Averages two opposite corners to get a widget's middle: corners (100, 50) and (300, 150)
    // give (200, 100), used directly as a tap position. ASSERT cannot be used in a lambda that
    // returns a value, so a missing object records a failure and yields (0, 0). The cast to a
    // reference throws if the object has no RectTransform.
    auto centre = [](const char* path) {
        engine::GameObject* object = engine::testing::Harness::FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) return engine::Vector2{};
        auto corners = dynamic_cast<engine::RectTransform&>(object->transform()).GetWorldCorners();
        return engine::Vector2{(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
    };
    auto* settings = engine::testing::Harness::FindByPath("Canvas/Settings")->GetComponent<Zorv::DialoguePanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isVisible());
    h.Tap(centre("Canvas/SettingsButton"));
    h.RunFor(0.3f);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_NE(engine::testing::Harness::FindByPath("Canvas/Settings/Panel/Language/LanguageButton"), nullptr);
    h.Tap(centre("Canvas/Settings/Panel/Close"));
    h.RunFor(0.3f);
    EXPECT_FALSE(settings->isVisible());

    auto* quit = engine::testing::Harness::FindByPath("Canvas")->GetComponent<Zorv::QuitMenu>();
    ASSERT_NE(quit, nullptr);
    h.Key(engine::KeyCode::Escape);
    h.RunFor(0.6f);
    ASSERT_TRUE(quit->panel);
    EXPECT_EQ(quit->panel->warning_text->text, "Do you want to quit ?");
    h.Key(engine::KeyCode::Escape);
    h.RunFor(0.8f);
    // The panel reference turns false once the panel is gone; the 0.8 s leave it time to close.
    EXPECT_FALSE(quit->panel);
    // Confirming could close the panel as well, so this is what shows that the second Escape took
    // the question back and did not answer it with yes.
    EXPECT_FALSE(h.world().quitRequested());
    ExpectNoErrors();
}
