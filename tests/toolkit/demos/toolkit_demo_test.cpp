// The toolkit demo scene played headless at 1280 x 720 (72 px per world unit): the astronaut's
// patrol past the crate, sorted behind and then in front of it, the camera that follows it, the
// cart card sliding in, and taps and swipes that send it elsewhere and show in the readout.
#include <gtest/gtest.h>

#include "demos/toolkit_demo.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/text.hpp"
#include "toolkit/characters/player_controller.hpp"
#include "toolkit/effects/fireworks_template.hpp"
#include "toolkit/panels/panel_align.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;

class ToolkitDemoTest : public ::testing::Test {
protected:
    ToolkitDemoTest() {
        engine::Screen::SetSize(1280, 720);
        RegisterFireworksTemplate();
        RegisterToolkitDemo();
        h.Start("ToolkitDemo");
        astronaut = GameObject::Find("Astronaut")->GetComponent<Varnok::PlayerController>();
    }
    ~ToolkitDemoTest() override { engine::Screen::ResetForTests(); }

    static int OrderOf(const char* path) {
        return engine::testing::Harness::FindByPath(path)->GetComponent<engine::SpriteRenderer>()->sortingOrder;
    }
    // The camera follows the astronaut: screen points through where it is now.
    static Vector2 Screen(Vector2 world) {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.f});
        return {p.x, p.y};
    }
    bool StandsAt(const char* point) const {
        const engine::Vector3 p = GameObject::Find(point)->transform().position();
        const engine::Vector3 a = astronaut->transform().position();
        return !astronaut->walkNow && a.x == p.x && a.y == p.y;
    }
    std::string Readout() const {
        return engine::testing::Harness::FindByPath("Canvas/Readout/Label")->GetComponent<engine::Text>()->text;
    }

    engine::testing::Harness h;
    Varnok::PlayerController* astronaut = nullptr;
};

TEST_F(ToolkitDemoTest, TheAstronautPassesBehindTheCrateAndStopsInFrontOfIt) {
    ASSERT_TRUE(h.RunUntil([this] { return StandsAt("P1"); }, 3.f));
    h.RunFor(0.6f);  // the next sorting refresh
    EXPECT_LT(OrderOf("Astronaut/Body"), OrderOf("CrateA/Picture"));
    ASSERT_TRUE(h.RunUntil([this] { return StandsAt("P2"); }, 3.f));
    h.RunFor(0.55f);
    EXPECT_GT(OrderOf("Astronaut/Legs/LegL"), OrderOf("CrateA/Picture"));
    // Its own layering survives: legs below the body, the mouth above it.
    EXPECT_LT(OrderOf("Astronaut/Legs/LegL"), OrderOf("Astronaut/Body"));
}

TEST_F(ToolkitDemoTest, ATapOnTheGroundSendsTheAstronautThereAndASwipeShowsItsDirection) {
    h.Step(5);
    h.Tap(Screen({2.f, -3.f}));
    EXPECT_NE(Readout().find("Click: fast"), std::string::npos) << Readout();
    EXPECT_TRUE(astronaut->walkNow);
    // Where the tap lands as the camera is when the finger lifts, a frame later: near enough.
    EXPECT_NEAR(astronaut->targetPosition.x, 2.f, 0.25f);
    EXPECT_NEAR(astronaut->targetPosition.y, -3.f, 0.25f);
    ASSERT_TRUE(h.RunUntil([this] { return !astronaut->walkNow; }, 4.f));

    // A tap in the sky is shown but sends nobody.
    h.Tap(Screen({0.f, 3.f}));
    EXPECT_FALSE(astronaut->walkNow);

    const float x = astronaut->transform().position().x;
    h.Drag(Screen({0.f, -2.f}), Screen({-3.f, -2.f}), 0.1f);
    EXPECT_NE(Readout().find("Swipe: Left"), std::string::npos) << Readout();
    EXPECT_TRUE(engine::testing::Harness::FindByPath("Canvas/Readout/Arrow") != nullptr);
    EXPECT_FLOAT_EQ(astronaut->targetPosition.x, x - 3.f);

    // Arrived where it was sent: sparkles, then, left alone, the patrol starts again.
    ASSERT_TRUE(h.RunUntil([this] { return !astronaut->walkNow; }, 4.f));
    h.Step(1);
    EXPECT_NE(GameObject::Find("EffectsFireworks (Clone)"), nullptr);
    ASSERT_TRUE(h.RunUntil([this] { return StandsAt("P1"); }, 12.f));
}

TEST_F(ToolkitDemoTest, TheCameraFollowsAndTheCartCardSlidesInWhileTheCartIsShown) {
    auto* card = GameObject::Find("CartPanel")->GetComponent<PanelAlign>();
    const auto cardOnScreen = [card] {
        const float x = engine::Camera::main()->WorldToScreenPoint(card->transform().position()).x;
        return x > 0.f && x < 1280.f;
    };
    EXPECT_FALSE(cardOnScreen());
    ASSERT_TRUE(h.RunUntil([this] { return StandsAt("P4"); }, 20.f));
    h.RunFor(1.5f);
    EXPECT_TRUE(cardOnScreen());
    EXPECT_NE(card->currentPanelState, PanelAlign::PanelState::hide);
    const engine::Vector3 camera = engine::Camera::main()->transform().position();
    const engine::Vector3 at = astronaut->transform().position();
    EXPECT_NEAR(camera.x, at.x, 0.3f);
    EXPECT_NEAR(camera.y, at.y + 2.2f, 0.3f);
    EXPECT_FLOAT_EQ(camera.z, -10.f);
    ASSERT_TRUE(h.RunUntil([this] { return astronaut->walkNow; }, 10.f));  // on to P0
    h.RunFor(1.5f);
    EXPECT_FALSE(cardOnScreen());
}

}  // namespace
