// The result panel template as a scene shows it: its parts, the two buttons that come with
// onComplete and where they lead, and the picture of a three-star result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/math/color32.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "map/level_progress_panel.hpp"
#include "tests/map/pixel_probes.hpp"
#include "tests/map/progress/progress_fixture.hpp"

namespace {

using map_test::MagentaPixels;
using map_test::Near;
using map_test::Pixel;
using engine::Color32;
using Zorv::SceneManagement::SceneLoaderBase;

// Places the result panel template in a small camera scene and checks its parts, its buttons and
// its rendered pixels. The fixture's constructor sets the screen, registers the template and adds
// the panel to the canvas; tests of the finished state then go through ShowAndWait, which runs
// past onComplete. Button looks a button up by its scene path, and a null result stands for a
// button that is still inactive.
constexpr int kWidth = 1280;
// The pixel positions in the picture test hold for this size only; changing the width or height
// moves them all.
constexpr int kHeight = 720;

class ResultPanelTest : public progress_test::ProgressTest {
protected:
    // The base constructor has already started the harness in its default scene, Minigame7, before
    // the objects are created here.
    ResultPanelTest() {
        engine::Screen::SetSize(kWidth, kHeight);
        // Registered before AddLevelProgressPanel, which puts a clone of the template on the
        // canvas.
        GameMap::RegisterLevelProgressPanel();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.backgroundColor = engine::Color::FromHex("#8FD3FF");
        camera.SetOrthographicSize(5.f);
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        canvas = &engine::Canvas::Create("Canvas", engine::RenderMode::ScreenSpaceCamera);
        canvas->worldCamera = &camera;
        canvas->AddScaler();
        control = &engine::RectTransform::Create("PauseButton", &canvas->rectTransform());
        control->SetSizeDelta({160.f, 160.f});
        control->SetAnchoredPosition({-800.f, 400.f});
        panel = &GameMap::AddLevelProgressPanel(canvas->rectTransform(), {control});
    }
    // The base fixture does not reset the scene loader, so without this the target chosen by a
    // button could carry over into the next test.
    ~ResultPanelTest() override { SceneLoaderBase::ResetForTests(); }

    static engine::GameObject* Button(const char* name) {
        return engine::testing::Harness::FindByPath(std::string("Canvas/LevelProgressPanel (Clone)/Panel/") + name);
    }

    // Shows `stars` without storing them, and waits for onComplete.
    void ShowAndWait(int stars) {
        // Takes the place of SetStars, without which ShowPanel would only warn.
        panel->starsCount = stars;
        panel->ShowPanel();
        // A three-star show completes after 5.5 s and shorter ones earlier, so one wait serves one
        // to three stars.
        h.RunFor(5.6f);
    }

    // These three point at objects of the running scene; the constructor fills them and the
    // fixture does not delete them.
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* control = nullptr;
    LevelProgress* panel = nullptr;
};

TEST_F(ResultPanelTest, TheTemplateHoldsThreeStarsThreeFireworksAndHiddenButtonsBelowTheScreen) {
    ASSERT_EQ(panel->stars.size(), 3u);
    ASSERT_EQ(panel->fireworks.size(), 3u);
    for (const auto& star : panel->stars) EXPECT_EQ(star->sizeDelta().x, 0.f);
    for (const auto& firework : panel->fireworks) {
        // An ASSERT, because the next lines dereference the firework.
        ASSERT_TRUE(firework);
        EXPECT_FALSE(firework->isPlaying());
        EXPECT_EQ(firework->transform().childCount(), 2);  // orange and white sparks beside the yellow
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(&panel->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{1100.f, 720.f}));
    EXPECT_EQ(rect->anchoredPosition().y, GameMap::kLevelProgressRestY);
    ASSERT_TRUE(panel->blocker);
    EXPECT_FALSE(panel->blocker->activeSelf());
    ASSERT_EQ(panel->objectToHide.size(), 1u);
    EXPECT_EQ(panel->objectToHide[0].get(), control);
    EXPECT_EQ(LevelProgress::instance.get(), panel);
    EXPECT_EQ(Button("MapButton"), nullptr);  // inactive until the panel completes
    EXPECT_EQ(Button("ReplayButton"), nullptr);
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, ""));
}

struct ButtonCase {
    const char* button;
    const char* target;
};

class ResultButtonTest : public ResultPanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ResultButtonTest, OnCompleteBringsTheButtonsAndEachLeadsWhereItsPictureSays) {
    // One star is enough, since the buttons depend on onComplete and not on the result.
    ShowAndWait(1);
    engine::GameObject* button = Button(GetParam().button);
    ASSERT_NE(button, nullptr);
    // Both buttons are checked in either case, whichever of them is clicked below.
    EXPECT_NE(Button("MapButton"), nullptr);
    EXPECT_NE(Button("ReplayButton"), nullptr);
    EXPECT_EQ(dynamic_cast<engine::RectTransform&>(button->transform()).sizeDelta().x, 220.f);
    // Invoke calls the listeners directly, with no pointer event. No frame runs afterwards, so the
    // check reads the requested target and not a loaded scene.
    button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), GetParam().target);
}

// The replay button is expected to lead to Minigame7 because that is the scene the fixture starts
// in; another default scene there changes this row.
INSTANTIATE_TEST_SUITE_P(Buttons, ResultButtonTest,
                         ::testing::Values(ButtonCase{"MapButton", "GameMap"}, ButtonCase{"ReplayButton", "Minigame7"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(ResultPanelTest, AThreeStarResultShowsTheVioletPanelGoldStarsAndNoMissingArt) {
    ShowAndWait(3);
    std::filesystem::path shot = h.dataDir() / "result_3_stars.png";
    // With the variable set, the picture goes to that folder instead of the run's own data folder.
    if (const char* keep = std::getenv("STARPORT_MAP_SHOTS")) shot = std::filesystem::path(keep) / "result_3_stars.png";
    ASSERT_TRUE(h.Screenshot(shot.string()));
    // 1280 x 720 is two thirds of the reference: the panel spans x 273..1007, y 120..600.
    EXPECT_TRUE(Near(Pixel(360, 380), "#8E6CEF", 12)) << "the panel";
    // The tolerance applies to each channel: with 12, the green of #FFC83D, 200, passes from 188
    // to 212. The outer stars lie 213 pixels to either side of the centre at x = 640.
    EXPECT_TRUE(Near(Pixel(640, 250), "#FFC83D", 12)) << "the middle star";
    EXPECT_TRUE(Near(Pixel(427, 290), "#FFC83D", 12)) << "the first star";
    EXPECT_TRUE(Near(Pixel(853, 290), "#FFC83D", 12)) << "the last star";
    EXPECT_TRUE(Near(Pixel(656, 502), "#E8463C", 30)) << "the rocket";
    EXPECT_TRUE(Near(Pixel(360, 493), "#2BB5A8", 20)) << "the map button";
    EXPECT_TRUE(Near(Pixel(867, 546), "#FF8C42", 20)) << "the replay button";
    // The blocker shades the game around the panel: sky under ink at 45 %.
    const Color32 shaded = Pixel(100, 60);
    // The bare sky has a blue of 255, so a value under 215 shows that the blocker lies over it.
    EXPECT_LT(shaded.b, 0xFF - 40);
    EXPECT_EQ(MagentaPixels(), 0);
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, ""));
}

}  // namespace
