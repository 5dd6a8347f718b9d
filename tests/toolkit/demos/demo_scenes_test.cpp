// The tutorial and effects demo scenes played headless at 1280 x 720: the Test component's hand
// steps on a touch, the sample line follows the finger, and the effects scene animates.
#include <gtest/gtest.h>

#include "demos/effects_demo.hpp"
#include "demos/tutorial_demo.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/lines/line_renderer.hpp"
#include "engine/render/lines/trail_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/demonstration_components.hpp"
#include "toolkit/effects/cloud.hpp"
#include "toolkit/tutorials/drag_gestures.hpp"
#include "toolkit/tutorials/finger_manager.hpp"
#include "toolkit/tutorials/finger_template.hpp"
#include "toolkit/tutorials/swipe.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class TutorialDemoTest : public ::testing::Test {
protected:
    TutorialDemoTest() {
        FingerManager::ResetForTests();
        engine::Screen::SetSize(1280, 720);
        Zorv_Tutorials::RegisterFingerTemplate();
        RegisterTutorialDemo();
        h.Start("TutorialDemo");
    }
    ~TutorialDemoTest() override {
        FingerManager::ResetForTests();
        engine::Screen::ResetForTests();
    }

    ::Test& Tester() {
        GameObject* go = GameObject::Find("Tester");
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<::Test>();
    }

    engine::testing::Harness h;
};

TEST_F(TutorialDemoTest, BuildsEveryGestureOnOneHandAndPlaysTheFirst) {
    ::Test& test = Tester();
    ASSERT_NE(test.finger, nullptr);
    EXPECT_EQ(test.finger->primitiveList.size(), 22u);
    EXPECT_EQ(test.finger->loops, 1000);
    EXPECT_TRUE(test.finger->IsPlaying());
    EXPECT_NE(dynamic_cast<Drag*>(test.finger->activePrimitive.get()), nullptr);
    h.Step(30);
    // A quarter of the 2 s drag from the star over the planet to the rocket (two equal legs): half
    // way from the star to the planet.
    const Vector3 at = test.finger->finger->transform().position();
    EXPECT_NEAR(at.x, -2.5f, 0.05f);
    EXPECT_NEAR(at.y, 0.25f, 0.05f);
    EXPECT_EQ(FingerManager::fingerList().size(), 1u);
}

TEST_F(TutorialDemoTest, ATouchHidesAndStepsOnEveryUpdate) {
    ::Test& test = Tester();
    auto& tutorial = *test.finger;
    h.Step(2);
    // Down in one frame: the update of that frame hides the playing hand and steps to the next
    // gesture, whose play shows the hand again.
    h.PointerDown({640.f, 360.f});
    EXPECT_EQ(tutorial.activePrimitive, tutorial.primitiveList[1]);
    EXPECT_TRUE(tutorial.finger->gameObject().activeSelf());
    h.Step(1);  // held: another update, another step
    EXPECT_EQ(tutorial.activePrimitive, tutorial.primitiveList[2]);
    h.PointerUp({640.f, 360.f});
    const auto stepped = tutorial.activePrimitive;
    h.Step(5);  // no touch: it stays on the gesture
    EXPECT_EQ(tutorial.activePrimitive, stepped);
}

TEST_F(TutorialDemoTest, SampleLineEndsAtTheOriginAfterARelease) {
    GameObject* sample = GameObject::Find("Sample");
    ASSERT_NE(sample, nullptr);
    auto* line = sample->GetComponent<engine::LineRenderer>();
    h.PointerDown({640.f + 72.f * 2.f, 360.f + 72.f});
    h.Step(1);
    EXPECT_NEAR(line->GetPosition(1).x, 2.f, 1e-3f);
    EXPECT_NEAR(line->GetPosition(1).y, 1.f, 1e-3f);
    h.PointerUp({640.f + 72.f * 2.f, 360.f + 72.f});
    EXPECT_EQ(line->GetPosition(1), Vector3());
}

TEST(EffectsDemo, EverythingMovesAndTheCloudsComeAndGo) {
    engine::Screen::SetSize(1280, 720);
    RegisterEffectsDemo();
    engine::testing::Harness h;
    h.Start("EffectsDemo");
    GameObject* far = GameObject::Find("FarStars");
    GameObject* planet = GameObject::Find("PlanetA");
    GameObject* cloud = engine::testing::Harness::FindByPath("Canvas/Cloud0/Body");
    ASSERT_TRUE(far && planet && cloud);
    const Vector3 farStart = far->transform().position();
    const Vector3 planetStart = planet->transform().position();
    h.RunFor(1.f);
    EXPECT_LT(far->transform().position().x, farStart.x);  // scrolling left
    EXPECT_GT((planet->transform().position() - planetStart).magnitude(), 0.5f);
    EXPECT_NEAR(cloud->transform().localPosition().y, 0.f, 1e-3f);  // shown, at its place
    h.RunFor(kEffectsCloudsEvery);
    EXPECT_LT(cloud->transform().localPosition().y, -600.f);  // sunk out of view again
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    engine::Screen::ResetForTests();
}

TEST(EffectsDemo, CometsFlyWithTrailsSparklesBurstAndThePathIsPainted) {
    engine::Screen::SetSize(1280, 720);
    RegisterEffectsDemo();
    engine::testing::Harness h;
    h.Start("EffectsDemo");
    h.Step(2);
    GameObject* comet = GameObject::Find("CometTemplate (Clone)");
    ASSERT_NE(comet, nullptr);
    EXPECT_NE(GameObject::Find("SparkleTemplate (Clone)"), nullptr);
    const Vector3 from = comet->transform().position();
    h.RunFor(1.f);
    EXPECT_GT((comet->transform().position() - from).magnitude(), 1.f);
    EXPECT_GT(comet->GetComponent<engine::TrailRenderer>()->positionCount(), 3);
    h.RunFor(kEffectsCometSeconds);
    EXPECT_NEAR(comet->transform().position().x, 9.5f, 1e-3f);  // stays at the end of its trajectory
    // The sparkle removed itself once played out; the pen painted the whole path.
    EXPECT_EQ(GameObject::Find("SparkleTemplate (Clone)"), nullptr);
    GameObject* pen = GameObject::Find("PenTemplate (Clone)");
    ASSERT_NE(pen, nullptr);
    EXPECT_NEAR(pen->transform().position().x, -1.7f, 1e-3f);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    engine::Screen::ResetForTests();
}

}  // namespace
