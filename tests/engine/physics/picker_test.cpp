// Taps reach the collider under the finger through the physics picker.
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

struct ClickCounter : Component {
    int clicks = 0;
    void OnClicked() override { ++clicks; }
};

TEST(PhysicsPicker, ATapClicksTheColliderNearestTheCamera) {
    engine::testing::Harness h;
    Screen::SetSize(1280, 720);
    h.Start("Test");
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<Camera>().SetOrthographicSize(5.f);

    GameObject& back = GameObject::Create("Back");
    back.transform().SetPosition({0.f, 0.f, 2.f});
    back.AddComponent<BoxCollider2D>(Vector2(2.f, 2.f));
    ClickCounter& backClicks = back.AddComponent<ClickCounter>();
    GameObject& front = GameObject::Create("Front");
    front.transform().SetPosition({0.f, 0.f, -1.f});
    front.AddComponent<CircleCollider2D>(0.8f);
    ClickCounter& frontClicks = front.AddComponent<ClickCounter>();
    h.Step();

    h.Tap({640.f, 360.f});  // the screen centre is the world origin
    EXPECT_EQ(frontClicks.clicks, 1);
    EXPECT_EQ(backClicks.clicks, 0);
    // 0.9 world units right of the centre is outside the circle but inside the box.
    h.Tap({640.f + 0.9f * 72.f, 360.f});
    EXPECT_EQ(backClicks.clicks, 1);
    h.Tap({10.f, 10.f});
    EXPECT_EQ(frontClicks.clicks + backClicks.clicks, 2);
}

}  // namespace
