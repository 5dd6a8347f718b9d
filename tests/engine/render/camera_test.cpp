/*
 * Checks the camera's conversions between world, screen and viewport coordinates, its picking ray,
 * the choice of the main camera and the refusal of bad settings. Each test builds a harness first,
 * and the conversion and ray tests set the screen size before they convert, because pixels per
 * unit come from the screen height divided by twice the orthographic size. Expected positions are
 * worked out by hand and compared within a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "render_test_support.hpp"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

struct ConversionCase {
    const char* name;
    int screenW, screenH;
    float size;
    Vector3 cameraPosition;
    Vector3 world;
    // Screen y grows upwards from the bottom edge, so the upper right corner is (width, height).
    Vector3 screen;  // expected, z = distance in front
};

TEST(Camera, ConvertsBetweenWorldScreenAndViewportAtKnownSizes) {
    const std::vector<ConversionCase> cases = {
        // 1280 x 720, size 5: 72 px per unit; 17.78 units wide.
        {"centre", 1280, 720, 5.f, {0, 0, -10}, {0, 0, 0}, {640, 360, 10}},
        {"upper right corner", 1280, 720, 5.f, {0, 0, -10}, {5.f * 1280 / 720, 5, 0}, {1280, 720, 10}},
        {"lower left quarter", 1280, 720, 5.f, {0, 0, -10}, {-2.5f * 1280 / 720, -2.5f, 2}, {320, 180, 12}},
        // 200 x 100, size 1: 50 px per unit, the camera moved right and up.
        {"moved camera", 200, 100, 1.f, {3, 1, -5}, {4, 1.5f, 0}, {150, 75, 5}},
        {"left of view", 200, 100, 1.f, {0, 0, -5}, {-3, 0, 0}, {-50, 50, 5}},
    };
    for (const ConversionCase& c : cases) {
        engine::testing::Harness h;
        engine::Screen::SetSize(c.screenW, c.screenH);
        engine::Camera& camera = render_test::MakeCamera(c.size);
        camera.transform().SetPosition(c.cameraPosition);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, c.name);
        // The way back needs the z of the screen point: it is the distance from the camera, so 12
        // in front of a camera at z = -10 gives world z = 2.
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, c.name);
        // Viewport x and y are fractions of the screen while z stays a distance: (150, 75, 5) on
        // 200 x 100 becomes (0.75, 0.75, 5).
        Vector3 viewport(c.screen.x / c.screenW, c.screen.y / c.screenH, c.screen.z);
        ExpectNear(camera.WorldToViewportPoint(c.world), viewport, c.name);
        ExpectNear(camera.ScreenToViewportPoint(c.screen), viewport, c.name);
    }
}

TEST(Camera, RotatedCameraTurnsTheView) {
    engine::testing::Harness h;
    // 200 px for 2 units of height is 100 px per unit, so one unit down from the centre (100, 100)
    // lands on y = 0.
    engine::Screen::SetSize(200, 200);
    engine::Camera& camera = render_test::MakeCamera(1.f);
    camera.transform().SetPosition({0, 0, -10});
    camera.transform().SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter counter-clockwise, the world's +x appears straight down from the centre.
    ExpectNear(camera.WorldToScreenPoint({1, 0, 0}), {100, 0, 10}, "rotated");
}

TEST(Camera, ScreenPointRayStartsOnTheNearPlaneAndLooksForward) {
    engine::testing::Harness h;
    engine::Screen::SetSize(200, 100);
    engine::Camera& camera = render_test::MakeCamera(1.f);
    // At 50 px per unit, (150, 75) is 50 px right of and 25 px above the centre, hence (1, 0.5) in
    // the world.
    engine::Ray ray = camera.ScreenPointToRay({150, 75, 0});
    ExpectNear(ray.origin, {1.f, 0.5f, -10.f + 0.3f}, "origin");
    ExpectNear(ray.direction, {0, 0, 1}, "direction");
    // The near plane lies at z = -9.7, so 9.7 units along the ray reach z = 0.
    ExpectNear(ray.GetPoint(9.7f), {1.f, 0.5f, 0.f}, "hits z = 0");
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    engine::testing::Harness h;
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // Made first but without the tag: it leads allCameras, yet main() must pass over it.
    engine::Camera& other = render_test::MakeCamera(5.f, engine::Color::black(), "Untagged");
    engine::Camera& first = render_test::MakeCamera();
    engine::Camera& second = render_test::MakeCamera();
    EXPECT_EQ(engine::Camera::main(), &first);
    EXPECT_EQ(engine::Camera::allCamerasCount(), 3);
    EXPECT_EQ(engine::Camera::allCameras().front(), &other);

    first.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // Disabled cameras and those on inactive objects leave the count too, so just the untagged one
    // remains.
    EXPECT_EQ(engine::Camera::allCamerasCount(), 1);
    first.SetEnabled(true);
    EXPECT_EQ(engine::Camera::main(), &first);
}

TEST(Camera, RefusesBadSizesAndPlanes) {
    engine::testing::Harness h;
    engine::Camera& camera = render_test::MakeCamera(5.f);
    camera.SetOrthographicSize(0.f);
    // 2000 lies beyond the far plane at 1000. A refused setter keeps the old value and logs one
    // error.
    camera.SetNearClipPlane(2000.f);
    EXPECT_EQ(camera.orthographicSize(), 5.f);
    EXPECT_EQ(camera.nearClipPlane(), 0.3f);
    EXPECT_EQ(camera.farClipPlane(), 1000.f);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 2);
}

}  // namespace
