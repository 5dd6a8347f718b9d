// The safe area: a UI rectangle fitted to it by anchors and following a turn of the device, the
// deferral on a screen without size, and scene objects pinned to its edges in world units.
#include <gtest/gtest.h>

#include "app_services/glue/safe_area_alignment.hpp"
#include "app_services/glue/safe_area_container.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Zorv::Utility::SafeAreaAlignment;
using Zorv::Utility::SafeAreaContainer;

// A 2400 x 1080 phone held landscape with the notch on the left: the safe area runs from x 90 to
// x 2310. The camera has size 5, so the view is 22.222 x 10 world units around the origin.
class SafeAreaTest : public ::testing::Test {
protected:
    // The harness is a member and so exists before this body creates any object. Screen size and
    // safe area come first, because the camera, the canvas and the components added later are
    // measured against them.
    SafeAreaTest() {
        engine::Screen::SetSize(2400, 1080);
        // 90 pixels stay free on either side (2400 - 2310 = 90), so the area is symmetric about
        // the middle. The expectations that take the right edge as the negated left edge depend on
        // this.
        engine::Screen::SetSafeAreaForTests(Rect(90.f, 0.f, 2220.f, 1080.f));
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(5.f);
        canvas = &engine::Canvas::Create("Canvas");
    }
    // The object is switched off before the component is added, so the component wakes only at the
    // final SetActive, when both ignore flags are set. Added to an active object, it would fit the
    // rectangle with the default flags first.
    SafeAreaContainer& Container(bool ignoreX = false, bool ignoreY = false) {
        auto& rt = RectTransform::Create("SafeArea", &canvas->rectTransform());
        rt.StretchToParent();
        rt.gameObject().SetActive(false);
        auto& safe = rt.gameObject().AddComponent<SafeAreaContainer>();
        safe.ignoreX = ignoreX;
        safe.ignoreY = ignoreY;
        rt.gameObject().SetActive(true);
        return safe;
    }
    static void ExpectAnchors(const RectTransform& rt, Vector2 min, Vector2 max) {
        EXPECT_NEAR(rt.anchorMin().x, min.x, 1e-5f);
        EXPECT_NEAR(rt.anchorMin().y, min.y, 1e-5f);
        EXPECT_NEAR(rt.anchorMax().x, max.x, 1e-5f);
        EXPECT_NEAR(rt.anchorMax().y, max.y, 1e-5f);
    }

    engine::testing::Harness h;
    engine::Canvas* canvas = nullptr;
    // An orthographic size is half the view's height, so half the width is the size times the
    // aspect ratio: 5 x 2400 / 1080 = 11.111 world units.
    const float halfWidth = 5.f * 2400.f / 1080.f;
};

// The two flags go into the container; min and max are the anchors expected from them, as
// fractions of the screen.
struct IgnoreCase {
    bool ignoreX;
    bool ignoreY;
    Vector2 min;
    Vector2 max;
};

class SafeAreaAnchors : public SafeAreaTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(SafeAreaAnchors, FitTheRectangleOnCreation) {
    const IgnoreCase& c = GetParam();
    SafeAreaContainer& safe = Container(c.ignoreX, c.ignoreY);
    ExpectAnchors(*safe.container, c.min, c.max);
    EXPECT_EQ(safe.container->offsetMin(), Vector2(0, 0)) << "offsets are left as they were";
}

// Anchors are pixels divided by the screen size: 90 / 2400 = 0.0375 and 2310 / 2400 = 0.9625.
// Ignoring x gives the full 0 to 1 on that axis. Ignoring y changes nothing here, because this
// safe area already spans the whole height.
INSTANTIATE_TEST_SUITE_P(Glue, SafeAreaAnchors,
                         ::testing::Values(IgnoreCase{false, false, {0.0375f, 0.f}, {0.9625f, 1.f}},
                                           IgnoreCase{true, false, {0.f, 0.f}, {1.f, 1.f}},
                                           IgnoreCase{false, true, {0.0375f, 0.f}, {0.9625f, 1.f}}));

TEST_F(SafeAreaTest, ATurnMovesTheAnchorsWithinAFrame) {
    SafeAreaContainer& safe = Container();
    // A frame passes with the first safe area, so the next step can only react to the change. The
    // new right anchor is 2220 / 2400 = 0.925.
    h.Step();
    engine::Screen::SetSafeAreaForTests(Rect(0.f, 0.f, 2220.f, 1080.f));  // the notch now on the right
    h.Step();
    ExpectAnchors(*safe.container, {0.f, 0.f}, {0.925f, 1.f});
    EXPECT_EQ(safe.lastSafeArea.width, 2220.f);
}

TEST_F(SafeAreaTest, AnUnchangedSafeAreaIsNotAppliedAgain) {
    SafeAreaContainer& safe = Container();
    // The fit was already done on creation. If the container applied the area each frame, rather
    // than only when it differs from the last one, three steps would bring back 0.0375 and 0.9625.
    safe.container->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});  // somebody else's change
    h.Step(3);
    ExpectAnchors(*safe.container, {0.2f, 0.2f}, {0.8f, 0.8f});
}

TEST_F(SafeAreaTest, AScreenWithoutSizeDefersToTheNextFrame) {
    auto& rt = RectTransform::Create("Panel", &canvas->rectTransform());
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // A width and height of zero leave nothing to divide by, so the anchors stay put and the work
    // moves to the next frame. By then the real screen size is used, hence 90 / 2400 = 0.0375.
    // Apply is static and needs no component on the rectangle.
    SafeAreaContainer::Apply(rt, Rect(90.f, 0.f, 2220.f, 1080.f), 0, 0, false, false);
    ExpectAnchors(rt, {0.5f, 0.5f}, {0.5f, 0.5f});
    h.Step();
    ExpectAnchors(rt, {0.0375f, 0.f}, {0.9625f, 1.f});
}

TEST_F(SafeAreaTest, AnObjectWithoutARectangleIsLogged) {
    // A plain game object has an ordinary transform, so there is nothing to anchor: the container
    // reports the object by name and its rectangle reference remains empty.
    auto& plain = engine::GameObject::Create("Plain").AddComponent<SafeAreaContainer>();
    h.Step();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Cannot apply safe area - no RectTransform found on Plain"));
    EXPECT_FALSE(plain.container);
}

TEST_F(SafeAreaTest, TheCornersInWorldUnits) {
    // Pixels become world units by their share of the view's width: 90 / 2400 x 22.222 = 0.833, so
    // the left edge lies at -11.111 + 0.833 = -10.278. SafeArea itself, checked last, remains in
    // pixels.
    const float safeLeft = -halfWidth + 90.f / 2400.f * 2.f * halfWidth;
    EXPECT_NEAR(SafeAreaContainer::left(), safeLeft, 1e-4f);
    EXPECT_NEAR(SafeAreaContainer::right(), -safeLeft, 1e-4f);
    EXPECT_NEAR(SafeAreaContainer::bottom(), -5.f, 1e-4f);
    EXPECT_NEAR(SafeAreaContainer::top(), 5.f, 1e-4f);
    EXPECT_NEAR(SafeAreaContainer::CenterSafeAreaWorld().x, 0.f, 1e-4f);
    EXPECT_EQ(SafeAreaContainer::SafeArea().x, 90.f);
}

// --- alignment ----------------------------------------------------------------------------------

using H = SafeAreaAlignment::hAlignment;
using V = SafeAreaAlignment::vAlignment;

// The name becomes the suffix of the test's name, so it must be unique and consist of characters
// allowed there. The expected position includes the offsets that the test sets.
struct AlignCase {
    const char* name;
    H h;
    V v;
    bool relative;
    float x;  // expected, world units
    float y;
};

class SafeAreaAlign : public SafeAreaTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(SafeAreaAlign, PlacesTheObjectAtTheEdgePlusItsOffset) {
    const AlignCase& c = GetParam();
    auto& object = engine::GameObject::Create("Pinned");
    // Three different non-zero coordinates show what is left alone: an axis without alignment
    // keeps its 1 or 2, and z keeps its 3 throughout.
    object.transform().SetPosition({1.f, 2.f, 3.f});
    // Inactive while it is configured, so the component first wakes with all its fields set. The
    // position is then read without stepping a frame, because alignment happens on waking by
    // default.
    object.SetActive(false);
    auto& pin = object.AddComponent<SafeAreaAlignment>();
    pin.hAlign = c.h;
    pin.vAlign = c.v;
    pin.relativeSafeArea = c.relative;
    pin.xOffset = 0.5f;
    pin.yOffset = -0.25f;
    object.SetActive(true);
    const Vector3 p = object.transform().position();
    EXPECT_NEAR(p.x, c.x, 1e-4f);
    EXPECT_NEAR(p.y, c.y, 1e-4f);
    EXPECT_EQ(p.z, 3.f);
}

// The same value as the fixture's halfWidth, repeated at namespace scope because the parameter
// list below has no fixture object to read it from.
const float kHalf = 5.f * 2400.f / 1080.f;
const float kSafeLeft = -kHalf + 90.f / 2400.f * 2.f * kHalf;

// Expected values are edge plus offset: the safe left gives -10.278 + 0.5 = -9.778, the top 5 -
// 0.25 = 4.75, the bottom -5 - 0.25 = -5.25. The centre is 0 for view and safe area alike. An axis
// set to none ignores its offset, too, so the last case remains at 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Glue, SafeAreaAlign,
    ::testing::Values(AlignCase{"LeftOfSafeArea", H::left, V::none, true, kSafeLeft + 0.5f, 2.f},
                      AlignCase{"LeftOfView", H::left, V::none, false, -kHalf + 0.5f, 2.f},
                      AlignCase{"RightTopOfSafeArea", H::right, V::top, true, -kSafeLeft + 0.5f, 4.75f},
                      AlignCase{"CentreBottomOfView", H::center, V::bottom, false, 0.5f, -5.25f},
                      AlignCase{"CentreCentreOfSafeArea", H::center, V::center, true, 0.5f, -0.25f},
                      AlignCase{"NoneLeavesItBe", H::none, V::none, true, 1.f, 2.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreaTest, WithoutAwakeApplyItWaitsForTheFirstFrame) {
    auto& object = engine::GameObject::Create("Pinned");
    object.SetActive(false);
    auto& pin = object.AddComponent<SafeAreaAlignment>();
    // Waking now leaves the object where it is, and the first frame does the placing. The top is
    // at 5 for both the view and the safe area, so the result does not depend on which of them is
    // used.
    pin.awakeApply = false;
    pin.vAlign = V::top;
    object.SetActive(true);
    EXPECT_EQ(object.transform().position().y, 0.f);
    h.Step();
    EXPECT_NEAR(object.transform().position().y, 5.f, 1e-4f);
}

TEST_F(SafeAreaTest, OffsetsAreMeasuredFromTheWholeView) {
    const engine::Camera* camera = engine::Camera::main();
    const Vector3 p{2.f, 1.f, 0.f};
    struct Case {
        H h;
        V v;
        Vector2 offset;
    };
    // The offset is the position minus the edge, the reverse of placing an object. From the left
    // edge it is 2 + 11.111 = 13.111, from the top 1 - 5 = -4. The centre is the origin, so the
    // position itself comes back, and none gives zero.
    for (const Case& c : {Case{H::left, V::top, {2.f + kHalf, 1.f - 5.f}}, Case{H::center, V::center, {2.f, 1.f}},
                          Case{H::right, V::bottom, {2.f - kHalf, 1.f + 5.f}}, Case{H::none, V::none, {0.f, 0.f}}}) {
        const Vector3 offset = SafeAreaAlignment::CalculateOffsetForPosition(p, camera, c.h, c.v);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-4f) << static_cast<int>(c.h);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-4f) << static_cast<int>(c.v);
    }
}

TEST_F(SafeAreaTest, WithoutACameraNothingCrashes) {
    // Without a camera the edges count as zero, so x and y are just the two offsets of 0.5, while
    // z is kept from the input.
    const Vector3 p = SafeAreaAlignment::CalculatePosition({1.f, 1.f, 1.f}, nullptr, H::left, V::top, 0.5f, 0.5f, true);
    EXPECT_EQ(p, Vector3(0.5f, 0.5f, 1.f));
}

}  // namespace
