// Looking around a scene larger than the screen (drag, flick, borders; swipe steps between
// markers) and fitting the view to the screen's aspect (camera sizes and layout corrections,
// backgrounds that cover the screen, horizontal stretching).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/gestures.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/cameras/auto_aspect_ratio.hpp"
#include "toolkit/cameras/background_scaler.hpp"
#include "toolkit/cameras/camera_aspect_behaviour.hpp"
#include "toolkit/cameras/camera_observe.hpp"
#include "toolkit/cameras/move_camera.hpp"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;

// A sprite of `width` x `height` world units.
std::shared_ptr<engine::Sprite> Box(float width, float height) {
    // Ten pixels make one world unit, in the texture as well as in the sprite: a 60 x 30 box gets
    // a 600 x 300 texture. The pivot in the middle centres the box on its object, so its edges lie
    // at half its size on either side.
    auto texture = std::make_shared<engine::Texture2D>(static_cast<int>(width * 10.f), static_cast<int>(height * 10.f));
    return engine::Sprite::Create(texture, engine::Rect(0, 0, width * 10.f, height * 10.f), {0.5f, 0.5f}, 10.f);
}

// Shared ground for the tests below: a started scene plus builders for a camera and for a sprite
// area. The camera comes back inactive because the components under test read their fields when
// the object wakes, so a test fills them in first and activates the object afterwards.
class FittingTest : public ::testing::Test {
protected:
    void SetUp() override { h.Start("Scene"); }
    // The main camera at (x, 0, -10), size 5, inactive until the caller has set it up.
    GameObject& CameraAt(float x) {
        GameObject& object = GameObject::Create("Main Camera");
        object.tag = "MainCamera";
        object.transform().SetPosition({x, 0.f, -10.f});
        object.SetActive(false);
        object.AddComponent<engine::Camera>().SetOrthographicSize(5.f);
        return object;
    }
    // The area is centred on the origin, so a width of 60 spans x from -30 to 30.
    engine::SpriteRenderer& Area(float width, float height) {
        auto& area = GameObject::Create("Area").AddComponent<engine::SpriteRenderer>();
        area.SetSprite(Box(width, height));
        return area;
    }
    engine::testing::Harness h;
};

// --- the drag-to-look camera (1280 x 720 screen: 72 pixels per world unit) ---

class ObserveTest : public FittingTest {
protected:
    // Borders must be set before the camera is activated, since a camera without them reports an
    // error and stays put. The two steps let the scene settle before a test presses the pointer.
    void SetUp() override {
        FittingTest::SetUp();
        GameObject& object = CameraAt(0.f);
        look = &object.AddComponent<CameraObserve>();
        look->Borders = &Area(60.f, 30.f);  // room to move 19.1 units either way, 8 up and down
        object.SetActive(true);
        camera = &object;
        h.Step(2);
    }
    Vector3 At() const { return camera->transform().position(); }
    // Presses at `from`, moves in `frames` equal steps to `to` and releases there, `frames` frames
    // after the press.
    void Stroke(Vector2 from, Vector2 to, int frames) {
        h.PointerDown(from);
        // The loop stops one short of `frames` because the release makes the last step. Twelve
        // frames thus give eleven moves at 1/12 to 11/12 of the way and the release at the end.
        for (int i = 1; i < frames; ++i) h.PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / frames));
        h.PointerUp(to);
    }
    CameraObserve* look = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(ObserveTest, ThePointGrabbedStaysUnderTheFingerAndAStillPressMovesNothing) {
    EXPECT_EQ(CameraObserve::instance.get(), look);
    // The limit is the area's edge plus half the view plus a margin of 2: -30 + 8.89 + 2 = -19.11.
    // In height it is 15 - 5 - 2 = 8.
    EXPECT_NEAR(look->minBorders().x, -30.f + 640.f / 72.f + 2.f, 1e-4f);
    EXPECT_NEAR(look->maxBorders().y, 15.f - 5.f - 2.f, 1e-4f);
    h.PointerDown({640.f, 360.f});
    h.Step(30);
    EXPECT_EQ(At(), Vector3(0.f, 0.f, -10.f));
    // Holding still does not count as scrolling; the flag rises only once the pointer moves.
    EXPECT_FALSE(look->IsScrollingNow);
    // 3 world units to the right, slowly (no flick): the camera goes 3 units left.
    for (int i = 1; i <= 40; ++i) h.PointerMove({640.f + 216.f * static_cast<float>(i) / 40.f, 360.f});
    EXPECT_TRUE(look->IsScrollingNow);
    // 216 pixels at 72 per unit are 3 units, and the camera goes against the finger so that the
    // grabbed point stays under it.
    EXPECT_NEAR(At().x, -3.f, 1e-3f);
    EXPECT_NEAR(At().y, 0.f, 1e-4f);
    h.PointerUp({856.f, 360.f});
    EXPECT_FALSE(look->IsScrollingNow);
    // The drag is longer than a tenth of the viewport, but the press has lasted over a second, so
    // the release leaves no speed for a glide.
    EXPECT_FLOAT_EQ(look->acceleration(), 0.f);
    h.Step(30);
    EXPECT_NEAR(At().x, -3.f, 1e-3f);
}

TEST_F(ObserveTest, AQuickFlickGlidesElevenFramesWithAShrinkingSpeed) {
    // 0.2 viewport widths to the left, released 0.2 s (12 frames) after the press.
    Stroke({800.f, 360.f}, {544.f, 360.f}, 12);
    EXPECT_NEAR(look->acceleration(), 2.f, 1e-3f);
    // The direction is that of the camera, not of the finger: a stroke to the left gives +1 on x.
    EXPECT_EQ(look->swipeDirection(), Vector2(1.f, 0.f));
    // Read before any further step, so it holds only the drag itself: 256 / 72 = 3.56 units.
    const float afterDrag = At().x;
    EXPECT_NEAR(afterDrag, 256.f / 72.f, 1e-3f);
    std::vector<float> steps;
    // Twenty frames are watched although eleven should move, so a glide that runs on too long
    // fails the size check below.
    for (int frame = 0; frame < 20; ++frame) {
        const float before = At().x;
        h.Step();
        // Frames without movement are left out. Multiplying by 60 turns the distance of one frame
        // into units per second, which compares directly with the speed.
        if (At().x != before) steps.push_back((At().x - before) * 60.f);
    }
    // Each speed is 0.8 times the one before. The eleventh, 0.2147, is still above 0.2 and moves
    // the camera; the next, 0.1718, is not.
    const std::vector<float> speeds = {2.f, 1.6f, 1.28f, 1.024f, 0.8192f, 0.65536f, 0.524288f, 0.419430f, 0.335544f,
                                       0.268435f, 0.214748f};
    ASSERT_EQ(steps.size(), speeds.size());
    for (std::size_t i = 0; i < speeds.size(); ++i) EXPECT_NEAR(steps[i], speeds[i], 2e-3f) << i;
    EXPECT_NEAR(look->acceleration(), 0.171799f, 1e-4f);  // at or below 0.2: the glide is over
}

TEST_F(ObserveTest, ASlowOrShortFlickHasNoGlide) {
    struct Case {
        const char* what;
        float pixels;
        int frames;
    };
    // Each case breaks just one condition. The first is long enough at 0.2 widths but takes 18
    // frames; the second takes only 0.1 s but covers 115.2 of 1280 pixels.
    for (const Case c : {Case{"released after 0.3 s", 256.f, 18}, Case{"0.09 viewport widths", 115.2f, 6}}) {
        SCOPED_TRACE(c.what);
        Stroke({800.f, 360.f}, {800.f - c.pixels, 360.f}, c.frames);
        EXPECT_FLOAT_EQ(look->acceleration(), 0.f);
        // Read after the release, so the drag's own movement is not mistaken for a glide. The
        // second case starts from wherever the first one left the camera.
        const Vector3 rest = At();
        h.Step(10);
        EXPECT_EQ(At(), rest);
    }
}

TEST_F(ObserveTest, BordersHoldTheCameraAndOneTooSmallPinsItAtAnEdge) {
    // A long drag to the left stops at the right edge of the allowed range.
    Stroke({1200.f, 360.f}, {100.f, 360.f}, 60);
    // One stroke of 1100 pixels moves the camera 15.3 units, short of the 19.1 it has, so a second
    // is needed to run into the border. At 60 frames each they are too slow to glide.
    Stroke({1200.f, 360.f}, {100.f, 360.f}, 60);
    h.Step(30);
    EXPECT_NEAR(At().x, look->maxBorders().x, 1e-4f);
    // onlyXScroll keeps the height whatever the drag.
    look->onlyXScroll = true;
    const float y = At().y;
    Stroke({640.f, 100.f}, {640.f, 600.f}, 60);
    // Without the flag this 500 pixel stroke would move the camera about 6.9 units in height. The
    // comparison is exact because y must not be touched.
    EXPECT_EQ(At().y, y);
    // A smaller area (it reports its change): the minimum passes the maximum and pins the camera.
    look->Borders->transform().SetLocalScale({0.25f, 0.25f, 1.f});
    h.Step();
    // A quarter of the area is 15 units wide, narrower than the view. The same sums now give a
    // minimum of -7.5 + 8.89 + 2 = 3.39 and a maximum of -3.39.
    EXPECT_GT(look->minBorders().x, look->maxBorders().x);
    for (float to : {700.f, 500.f, 600.f}) {
        Stroke({640.f, 360.f}, {to, 360.f}, 60);
        // Either edge is accepted, since with crossed limits the result depends on which one is
        // applied. What matters is that the camera never rests in between.
        const bool atAnEdge = std::fabs(At().x - look->minBorders().x) < 1e-4f || std::fabs(At().x - look->maxBorders().x) < 1e-4f;
        EXPECT_TRUE(atAnEdge) << At().x;
    }
}

TEST_F(ObserveTest, DisablingStopsLookingAndEnablingForgetsThePress) {
    h.PointerDown({640.f, 360.f});
    look->EnableDisable(false);
    for (int i = 1; i <= 20; ++i) h.PointerMove({640.f + 10.f * i, 360.f});
    // The press came before the disabling, yet the 200 pixels of movement that follow have no
    // effect.
    EXPECT_EQ(At(), Vector3(0.f, 0.f, -10.f));
    look->EnableDisable(true);
    h.PointerMove({900.f, 360.f});  // the press starts again here
    h.PointerMove({828.f, 360.f});
    // From the new press at 900 to 828 is 72 pixels to the left, so the camera goes 1 unit right.
    // Measured from the old press at 640 it would have gone 2.6 units left.
    EXPECT_NEAR(At().x, 1.f, 1e-3f);
    h.PointerUp({828.f, 360.f});
}

TEST_F(FittingTest, ACameraWithoutBordersSaysSoAndStaysPut) {
    GameObject& object = CameraAt(1.f);
    object.AddComponent<CameraObserve>();
    object.SetActive(true);
    h.Step();
    h.Drag({640.f, 360.f}, {100.f, 360.f});
    EXPECT_EQ(object.transform().position(), Vector3(1.f, 0.f, -10.f));
    // The count covers the start, the step and the whole drag, so the error is reported once and
    // not again per frame or gesture.
    EXPECT_EQ(h.CountLogs(LogLevel::Error), 1);
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "CameraObserve: \"Main Camera\" has no Borders; the camera stays where it is"));
}

// --- swipe steps between markers ---

TEST_F(FittingTest, ASwipeStepsTheObjectAgainstItUntilAMarker) {
    GameObject& world = GameObject::Create("World");
    // The pager's fields are filled in while its object is inactive, so it wakes with its markers
    // and step sizes in place.
    world.SetActive(false);
    GameObject& left = GameObject::Create("TopLeft");
    // The markers bound the object's position: x from -20 to 8 and y from -10 to 10.
    left.transform().SetPosition({-20.f, 10.f, 0.f});
    GameObject& right = GameObject::Create("BottomRight");
    right.transform().SetPosition({8.f, -10.f, 0.f});
    auto& pager = world.AddComponent<MoveCamera>();
    pager.objectToMove = &world.transform();
    pager.x = 5;
    pager.y = 3;
    pager.timing = 0.25f;
    pager.topLeft = &left.transform();
    pager.bottomRight = &right.transform();
    world.SetActive(true);
    CameraAt(0.f).SetActive(true);
    struct Case {
        engine::SwipeDirection swipe;
        Vector3 expected;
    };
    // The cases build on each other. Two swipes left go 0 to 5 and then to 8, where the marker
    // cuts the step to 3. Down-right gives 8 - 5 = 3 and 0 + 3 = 3, up takes the 3 off y again,
    // and Other changes nothing.
    for (const Case c : {Case{engine::SwipeDirection::Left, {5.f, 0.f, 0.f}}, Case{engine::SwipeDirection::Left, {8.f, 0.f, 0.f}},
                         Case{engine::SwipeDirection::DownRight, {3.f, 3.f, 0.f}}, Case{engine::SwipeDirection::Up, {3.f, 0.f, 0.f}},
                         Case{engine::SwipeDirection::Other, {3.f, 0.f, 0.f}}}) {
        engine::Gesture swipe;
        swipe.swipe = c.swipe;
        pager.TapMove(swipe);
        // A little longer than the 0.25 s a step takes, so the position is read after the movement
        // has ended.
        h.RunFor(0.275f);
        EXPECT_EQ(world.transform().position(), c.expected) << static_cast<int>(c.swipe);
    }
    // A real swipe across the screen, through the gesture layer: to the right moves the object left.
    h.Drag({900.f, 360.f}, {300.f, 360.f}, 0.1f);
    h.RunFor(0.3f);
    // The object stands at 3, and a full step of 5 brings it exactly to the marker at 8.
    EXPECT_EQ(world.transform().position(), Vector3(8.f, 0.f, 0.f));
    h.Drag({300.f, 360.f}, {900.f, 360.f}, 0.1f);
    h.RunFor(0.3f);
    EXPECT_EQ(world.transform().position(), Vector3(3.f, 0.f, 0.f));
    // Without a marker nothing moves, and it is said.
    pager.bottomRight = nullptr;
    engine::Gesture swipe;
    swipe.swipe = engine::SwipeDirection::Left;
    pager.TapMove(swipe);
    h.RunFor(0.3f);
    EXPECT_EQ(world.transform().position(), Vector3(3.f, 0.f, 0.f));
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "MoveCamera: \"World\" misses a corner marker"));
}

// --- fitting the view to the screen ---

TEST_F(FittingTest, TheAspectClassPicksTheZoomAndTheLayoutCorrections) {
    // `k` is width over height times 100 without its fraction: 1920 / 1080 gives 177 and 2048 /
    // 1536 gives 133. Only those two classes change the size here, and only 133 applies the panel
    // corrections; 222 and 160 keep the camera and the panel as they were.
    struct Case {
        int width, height;
        int k;
        float size;
        Vector3 panelPosition, panelScale;
    };
    const std::vector<Case> cases = {
        {1920, 1080, 177, 5.f, {1.f, 1.f, 0.f}, {1.f, 1.f, 1.f}},
        {2048, 1536, 133, 6.5f, {1.5f, 0.25f, 0.f}, {2.f, 1.f, 1.f}},
        {2400, 1080, 222, 4.f, {1.f, 1.f, 0.f}, {1.f, 1.f, 1.f}},
        {1280, 800, 160, 4.f, {1.f, 1.f, 0.f}, {1.f, 1.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The screen is set before the camera exists, because the fit happens once the camera
        // object is activated.
        engine::Screen::SetSize(c.width, c.height);
        GameObject& panel = GameObject::Create("Panel");
        panel.transform().SetLocalPosition({1.f, 1.f, 0.f});
        auto& resize = panel.AddComponent<Resize>();
        // For the 4:3 case the offsets are added to the position, (1 + 0.5, 1 - 0.75) = (1.5,
        // 0.25), while the scale of 2 replaces the panel's own x scale.
        resize.xOffset = 0.5f;
        resize.yOffset = -0.75f;
        resize.scaleX = 2.f;  // scaleY 0: the y scale stays
        GameObject& object = GameObject::Create("Camera");
        object.SetActive(false);
        auto& camera = object.AddComponent<engine::Camera>();
        // Size 4 differs from both zooms, so an untouched camera can be told from a fitted one.
        camera.SetOrthographicSize(4.f);
        auto& fit = object.AddComponent<CameraAspectBehaviour>();
        fit.camToResize = &camera;
        fit.cameraZoom16_9 = 5.f;
        fit.cameraZoom4_3 = 6.5f;
        // The empty entry checks that gaps in the list are skipped.
        fit.toResize = {&resize, nullptr};
        EXPECT_EQ(CameraAspectBehaviour::AspectClass(camera), c.k);
        object.SetActive(true);
        EXPECT_FLOAT_EQ(camera.orthographicSize(), c.size);
        EXPECT_EQ(panel.transform().localPosition(), c.panelPosition);
        EXPECT_EQ(panel.transform().localScale(), c.panelScale);
        engine::Destroy(object);
        engine::Destroy(panel);
        // Destroyed objects go at the end of a frame, so this step removes them before the next
        // case builds its own.
        h.Step();
    }
    GameObject::Create("Lonely").AddComponent<CameraAspectBehaviour>();
    // No step is needed: the object is active when the component is added, so the error is logged
    // right away.
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "CameraAspectBehaviour: \"Lonely\" has no camera to fit"));
}

TEST_F(FittingTest, TheStretchRatioAgainstSixteenByNine) {
    struct Case {
        int width, height;
        float ratio;
    };
    // The ratio is the aspect divided by 16:9, plus 0.02. For 2340 x 1080 that is 2.16667 /
    // 1.77778 = 1.21875, giving 1.23875; for 2048 x 1536 it is 0.75 + 0.02.
    for (const Case c : {Case{1920, 1080, 1.02f}, Case{2340, 1080, 1.23875f}, Case{2048, 1536, 0.77f}}) {
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(Helper::AutoAspectRatio::Ratio(), c.ratio, 1e-5f) << c.width << " x " << c.height;
    }
    // A 0 x 0 screen is refused by the screen itself; the ratio keeps the last good size.
    engine::Screen::SetSize(0, 0);
    EXPECT_NEAR(Helper::AutoAspectRatio::Ratio(), 0.77f, 1e-5f);

    engine::Screen::SetSize(2340, 1080);
    GameObject& road = GameObject::Create("Road");
    road.transform().SetLocalScale({2.f, 3.f, 1.f});
    GameObject& fence = GameObject::Create("Fence");
    fence.transform().SetLocalScale({5.f, 1.f, 1.f});
    GameObject& object = GameObject::Create("Stretch");
    object.SetActive(false);
    auto& stretch = object.AddComponent<Helper::AutoAspectRatio>();
    // The order matters, because the first entry supplies the scale for the others; the gap in the
    // middle must be skipped.
    stretch._transformsToResize = {&road.transform(), nullptr, &fence.transform()};
    // 2 x 1.23875 = 2.4775, computed before activation and without changing an object.
    EXPECT_NEAR(stretch.GetScaleRatio(2.f), 2.4775f, 1e-4f);
    object.SetActive(true);
    h.Step();
    EXPECT_NEAR(road.transform().localScale().x, 2.4775f, 1e-4f);
    // Stretched from its own scale of 5 the fence would have come to 6.19.
    EXPECT_NEAR(fence.transform().localScale().x, 2.4775f, 1e-4f);  // the first one's scale, for all
    // The stretch is horizontal only, so the height stays as set.
    EXPECT_EQ(road.transform().localScale().y, 3.f);
    GameObject::Create("Empty").AddComponent<Helper::AutoAspectRatio>();
    h.Step();  // nothing to stretch, nothing happens
}

TEST_F(FittingTest, ABackgroundShorterThanTheScreenScalesUpToCoverIt) {
    GameObject& cameraObject = CameraAt(0.f);
    // Set before activation, so the backgrounds below are measured against a view that is 12 units
    // high.
    cameraObject.GetComponent<engine::Camera>()->SetOrthographicSize(6.f);  // 12 units high
    cameraObject.SetActive(true);
    struct Case {
        const char* what;
        Vector2 size;
        float scale;
    };
    // The screen is 12 high and 12 x 16 / 9 = 21.33 wide.
    for (const Case c : {Case{"short", {30.f, 10.f}, 1.21f}, Case{"narrow", {16.f, 14.f}, 21.3333f / 16.f + 0.01f},
                         Case{"large", {25.f, 14.f}, 1.f}}) {
        SCOPED_TRACE(c.what);
        GameObject& background = GameObject::Create("Background");
        // The scaler needs the sprite to measure, so the object stays inactive until both
        // components are on it.
        background.SetActive(false);
        background.AddComponent<engine::SpriteRenderer>().SetSprite(Box(c.size.x, c.size.y));
        auto& scaler = background.AddComponent<BackgroundScaler>();
        background.SetActive(true);
        EXPECT_NEAR(scaler.sizeInWorld.y, 12.f, 1e-4f);
        // The larger of the two ratios decides, plus 0.01 of overlap. A 30 x 10 box needs 12 / 10
        // = 1.2 and gets 1.21; a 16 x 14 box needs 21.33 / 16 = 1.333 and gets 1.343. A 25 x 14
        // box already covers the screen and keeps its scale of 1.
        EXPECT_NEAR(background.transform().localScale().x, c.scale, 1e-4f);
        // Checking z as well as x shows that the scale is applied evenly and the picture is not
        // distorted to fit.
        EXPECT_NEAR(background.transform().localScale().z, c.scale, 1e-4f);
        engine::Destroy(background);
        // Lets the old background go before the next case creates one with the same name.
        h.Step();
    }
    GameObject::Create("Bare").AddComponent<BackgroundScaler>();
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "BackgroundScaler: \"Bare\" has no sprite to fit"));
}

}  // namespace
