// The toolkit demo scene played headless at 1280 x 720 (72 px per world unit, the origin at the
// screen centre): the astronaut's patrol past the crate, sorted behind and then in front of it, and
// taps and swipes that send it elsewhere and show in the readout.
#include <gtest/gtest.h>

#include "demos/toolkit_demo.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/text.hpp"
#include "toolkit/characters/player_controller.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;

class ToolkitDemoTest : public ::testing::Test {
protected:
    ToolkitDemoTest() {
        engine::Screen::SetSize(1280, 720);
        RegisterToolkitDemo();
        h.Start("ToolkitDemo");
        astronaut = GameObject::Find("Astronaut")->GetComponent<Varnok::PlayerController>();
    }
    ~ToolkitDemoTest() override { engine::Screen::ResetForTests(); }

    static int OrderOf(const char* path) {
        return engine::testing::Harness::FindByPath(path)->GetComponent<engine::SpriteRenderer>()->sortingOrder;
    }
    static Vector2 Screen(Vector2 world) { return {640.f + world.x * 72.f, 360.f + world.y * 72.f}; }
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
    EXPECT_FLOAT_EQ(astronaut->targetPosition.x, 2.f);
    EXPECT_NEAR(astronaut->targetPosition.y, -3.f, 1e-4f);
    ASSERT_TRUE(h.RunUntil([this] { return !astronaut->walkNow; }, 4.f));

    // A tap in the sky is shown but sends nobody.
    h.Tap(Screen({0.f, 3.f}));
    EXPECT_FALSE(astronaut->walkNow);

    const float x = astronaut->transform().position().x;
    h.Drag(Screen({0.f, -2.f}), Screen({-3.f, -2.f}), 0.1f);
    EXPECT_NE(Readout().find("Swipe: Left"), std::string::npos) << Readout();
    EXPECT_TRUE(engine::testing::Harness::FindByPath("Canvas/Readout/Arrow") != nullptr);
    EXPECT_FLOAT_EQ(astronaut->targetPosition.x, x - 3.f);

    // Left alone, the patrol starts again from its first point.
    ASSERT_TRUE(h.RunUntil([this] { return StandsAt("P1"); }, 12.f));
}

}  // namespace
