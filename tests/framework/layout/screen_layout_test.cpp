// Screen layout helpers against cameras of known sizes: the camera lookup and view bounds, the
// alignment rules and their inverse, the aspect table, and the UI rectangle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/layout/alignment.hpp"
#include "framework/layout/get_screen.hpp"
#include "framework/layout/rect_transform_utils.hpp"
#include "framework/layout/smart_aspect_ratio.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;
using H = Zorv::Alignment::hAlignment;
using V = Zorv::Alignment::vAlignment;

// An aspect of 0 or less leaves SetAspect uncalled, so the camera takes its aspect from the
// screen, as the point conversion test relies on. The default tag keeps a camera out of the tag
// lookup, so a test that wants the tagged one has to pass "MainCamera".
engine::Camera& MakeCamera(const std::string& name, Vector3 position, float size, float aspect,
                           const char* tag = "Untagged") {
    auto& go = engine::GameObject::Create(name);
    go.tag = tag;
    go.transform().SetPosition(position);
    auto& camera = go.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(size);
    if (aspect > 0.f) camera.SetAspect(aspect);
    return camera;
}

// Compares each component on its own within 1e-4, because the bounds come from float products such
// as 4.5 * 16 / 9. A miss is reported with the label and the test goes on, so one run shows each
// wrong axis.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The cameras are added from the weakest match to the strongest, so each new one must take over
// from a camera that already exists. Making the tagged one first would leave the name and
// first-camera rules untested on the way up.
TEST(GetScreen, FindsTheMainCameraThenByNameThenTheFirst) {
    engine::testing::Harness h;
    EXPECT_EQ(Zorv::GetScreen::FindCamera(), nullptr);
    engine::Camera& first = MakeCamera("Overlay Camera", {0, 0, -10}, 5.f, 0.f);
    EXPECT_EQ(Zorv::GetScreen::FindCamera(), &first);
    engine::Camera& named = MakeCamera("Main Camera", {0, 0, -10}, 5.f, 0.f);
    EXPECT_EQ(Zorv::GetScreen::FindCamera(), &named);
    engine::Camera& tagged = MakeCamera("Game Camera", {0, 0, -10}, 5.f, 0.f, "MainCamera");
    EXPECT_EQ(Zorv::GetScreen::FindCamera(), &tagged);
    // Each call looks again: a deactivated camera no longer counts.
    tagged.gameObject().SetActive(false);
    // The fallbacks are walked back down in two different ways: the tagged camera drops out
    // because its object is inactive, the named one because its component is disabled while its
    // object stays active.
    EXPECT_EQ(Zorv::GetScreen::FindCamera(), &named);
    named.SetEnabled(false);
    EXPECT_EQ(Zorv::GetScreen::FindCamera(), &first);
}

// The half height is the orthographic size and the half width is that size times the aspect, both
// measured from the camera's position. For "moved 16:9" the half width is 4.5 * 16 / 9 = 8, so x
// runs from 3 - 8 = -5 to 3 + 8 = 11, and y from -2 - 4.5 = -6.5 to 2.5.
TEST(GetScreen, BoundsOfKnownCameras) {
    struct Case {
        const char* name;
        Vector3 position;
        float size;
        float aspect;
        float left, right, bottom, top;
    };
    const std::vector<Case> cases = {
        {"centred 2:1", {0, 0, -10}, 5.f, 2.f, -10.f, 10.f, -5.f, 5.f},
        {"moved 16:9", {3, -2, -10}, 4.5f, 16.f / 9.f, -5.f, 11.f, -6.5f, 2.5f},
        {"portrait", {1, 1, -10}, 8.f, 0.5f, -3.f, 5.f, -7.f, 9.f},
    };
    for (const Case& c : cases) {
        // A new harness for each case, since the calls without an argument look the camera up
        // themselves and a "Main Camera" left from an earlier case would match by name too.
        engine::testing::Harness h;
        engine::Camera& camera = MakeCamera("Main Camera", c.position, c.size, c.aspect);
        // The corners carry the camera's own z, here -10, and not the z of the plane the scene
        // lies on. Code that places objects at a corner has to set z itself.
        ExpectNear(Zorv::GetScreen::MinWorld(&camera), {c.left, c.bottom, c.position.z}, c.name);
        ExpectNear(Zorv::GetScreen::MaxWorld(&camera), {c.right, c.top, c.position.z}, c.name);
        // From here on no camera is passed: these getters must find the same camera by its name
        // and agree with the corners computed from the pointer.
        EXPECT_NEAR(Zorv::GetScreen::left(), c.left, 1e-4f) << c.name;
        EXPECT_NEAR(Zorv::GetScreen::right(), c.right, 1e-4f) << c.name;
        EXPECT_NEAR(Zorv::GetScreen::bottom(), c.bottom, 1e-4f) << c.name;
        EXPECT_NEAR(Zorv::GetScreen::top(), c.top, 1e-4f) << c.name;
        EXPECT_NEAR(Zorv::GetScreen::width(), c.right - c.left, 1e-4f) << c.name;
        EXPECT_NEAR(Zorv::GetScreen::height(), c.top - c.bottom, 1e-4f) << c.name;
    }
}

TEST(GetScreen, ConvertsPointsThroughTheFoundCamera) {
    engine::testing::Harness h;
    // The camera below gets no aspect of its own, so this size decides it: 200 / 100 = 2, which
    // with size 1 gives a view 4 units wide and 2 high.
    engine::Screen::SetSize(200, 100);
    MakeCamera("Main Camera", {3, 1, -5}, 1.f, 0.f);
    // Pixel 150 of 200 lies three quarters across, one unit right of the centre, so x = 3 + 1 = 4.
    // Pixel 75 of 100 gives y = 1 + 0.5 = 1.5. The z of the screen point is a distance from the
    // camera: -5 + 5 = 0.
    ExpectNear(Zorv::GetScreen::ScreenToWorldPoint({150, 75, 5}), {4, 1.5f, 0}, "screen to world");
    Vector2 screen = Zorv::GetScreen::WorldToScreenPoint({4, 1.5f, 0});
    // One world unit covers 50 pixels here, so the tolerance in pixels is wider than the one used
    // for world positions.
    EXPECT_NEAR(screen.x, 150.f, 1e-3f);
    EXPECT_NEAR(screen.y, 75.f, 1e-3f);
}

// Callers get zeros and a warning instead of a crash, both when the lookup finds nothing and when
// a null camera is passed in. A width of 0 can therefore mean that no camera exists, which matters
// to code that divides by it.
TEST(GetScreen, WithoutACameraEverythingReadsZeroAndWarns) {
    engine::testing::Harness h;
    EXPECT_EQ(Zorv::GetScreen::width(), 0.f);
    EXPECT_EQ(Zorv::GetScreen::left(), 0.f);
    ExpectNear(Zorv::GetScreen::ScreenToWorldPoint({10, 10, 10}), {0, 0, 0}, "no camera");
    ExpectNear(Zorv::GetScreen::MinWorld(nullptr), {0, 0, 0}, "null camera");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "GetScreen: there is no camera"));
}

// Camera at (2, 1) with half height 5 and aspect 2: x from -8 to 12, y from -4 to 6.
struct AlignCase {
    const char* name;
    H horizontal;
    V vertical;
    // World units from the chosen edge or centre, except under centerRelative, where they are
    // fractions of the half width and half height: 0 is the centre and -1 or 1 an edge.
    float xOffset, yOffset;
    Vector2 expected;  // from the start point (100, 200)
};

TEST(Alignment, CalculatePositionAgainstAKnownCamera) {
    engine::testing::Harness h;
    engine::Camera& camera = MakeCamera("Main Camera", {2, 1, -10}, 5.f, 2.f);
    // The start point lies far outside the view, so an axis that was left alone shows at once as
    // 100 or 200. The z of 7 differs from the camera's -10 and has to come through unchanged.
    const Vector3 start{100, 200, 7};
    const std::vector<AlignCase> cases = {
        {"none keeps both", H::none, V::none, 3, 3, {100, 200}},
        {"left top", H::left, V::top, 1, -0.5f, {-7, 5.5f}},
        {"right bottom", H::right, V::bottom, -1, 2, {11, -2}},
        {"centre", H::center, V::center, 0.25f, -0.25f, {2.25f, 0.75f}},
        {"half way to the right and top", H::centerRelative, V::centerRelative, 0.5f, 0.5f, {7, 3.5f}},
        {"relative to the far left and bottom", H::centerRelative, V::centerRelative, -1, -1, {-8, -4}},
        {"only horizontal", H::right, V::none, 0, 9, {12, 200}},
        {"only vertical", H::none, V::bottom, 9, 0, {100, -4}},
    };
    for (const AlignCase& c : cases) {
        // "left top" gives -8 + 1 = -7 and 6 - 0.5 = 5.5. "half way to the right and top" scales
        // its offsets by the half extents 10 and 5: 2 + 0.5 * 10 = 7 and 1 + 0.5 * 5 = 3.5.
        Vector3 result =
            Zorv::Alignment::CalculatePosition(start, &camera, c.horizontal, c.vertical, c.xOffset, c.yOffset);
        ExpectNear(result, {c.expected.x, c.expected.y, 7}, c.name);
        // The inverse gives back the offsets of every rule that moved the point.
        Vector3 offsets = Zorv::Alignment::CalculateOffsetForPosition(result, &camera, c.horizontal, c.vertical);
        // An axis under none ignores its offset, so the inverse cannot recover it and reports 0.
        // "only horizontal" passes a yOffset of 9 to show this: y stays 200 and the offset comes
        // back as 0, not 9.
        EXPECT_NEAR(offsets.x, c.horizontal == H::none ? 0.f : c.xOffset, 1e-4f) << c.name;
        EXPECT_NEAR(offsets.y, c.vertical == V::none ? 0.f : c.yOffset, 1e-4f) << c.name;
    }
    // A null camera is not replaced by a lookup: "Main Camera" still exists in this harness, yet
    // the start point comes back as it was.
    ExpectNear(Zorv::Alignment::CalculatePosition(start, nullptr, H::left, V::top, 0, 0), start, "no camera");
}

TEST(Alignment, RelativeOffsetOfAFlatViewIsZero) {
    engine::testing::Harness h;
    engine::Camera& camera = MakeCamera("Main Camera", {0, 0, -10}, 5.f, 2.f);
    // This aspect shrinks the half width to 5e-9, the number a relative x offset is divided by.
    // The result for x must stay finite, while y has its own divisor, the half height, and still
    // gives 2.5 / 5 = 0.5.
    camera.SetAspect(1e-9f);
    Vector3 offsets = Zorv::Alignment::CalculateOffsetForPosition({3, 2.5f, 0}, &camera, H::centerRelative,
                                                                  V::centerRelative);
    EXPECT_NEAR(offsets.y, 0.5f, 1e-5f);
    EXPECT_TRUE(std::isfinite(offsets.x));
}

TEST(Alignment, PinsOnCreationOrBeforeTheFirstFrame) {
    engine::testing::Harness h;
    MakeCamera("Main Camera", {0, 0, -10}, 5.f, 2.f);

    // The scene-builder way: the rules are set while the object is inactive.
    auto& onCreate = engine::GameObject::Create("Pinned");
    onCreate.SetActive(false);
    onCreate.transform().SetPosition({0, 0, 3});
    auto& early = onCreate.AddComponent<Zorv::Alignment>();
    early.hAlign = H::right;
    early.xOffset = -1.f;
    // Activation is what applies the rules, so they have to be set before it. The right edge is 5
    // * 2 = 10, and the offset of -1 puts x at 9. With vAlign left unset y stays 0, and z keeps
    // its 3.
    onCreate.SetActive(true);
    ExpectNear(onCreate.transform().position(), {9, 0, 3}, "applied on creation");

    auto& late = engine::GameObject::Create("Late");
    auto& lateAlign = late.AddComponent<Zorv::Alignment>();
    // This object is already active when the component is added, so its fields are filled in
    // afterwards. Turning awakeApply off leaves the placing to the first frame, by which time all
    // of them are set.
    lateAlign.awakeApply = false;
    lateAlign.vAlign = V::top;
    lateAlign.relative = true;  // both rules become centerRelative
    lateAlign.xOffset = 0.5f;
    lateAlign.yOffset = -0.5f;
    ExpectNear(late.transform().position(), {0, 0, 0}, "not before the first frame");
    h.Step();
    // With relative set, the vAlign of top no longer counts and the offsets become fractions: 0.5
    // * 10 = 5 and -0.5 * 5 = -2.5.
    ExpectNear(late.transform().position(), {5, -2.5f, 0}, "before the first frame");

    // Inert afterwards: moving the camera moves nothing until asked.
    Zorv::GetScreen::FindCamera()->transform().SetPosition({4, 0, -10});
    h.Step();
    ExpectNear(onCreate.transform().position(), {9, 0, 3}, "inert");
    // The camera now stands at x = 4, so its right edge is 14 and the same offset of -1 gives 13.
    // Code that moves or resizes the camera has to call this for each object that should follow.
    early.SetAlignment();
    ExpectNear(onCreate.transform().position(), {13, 0, 3}, "asked again");
}

TEST(Alignment, RelativePositionKeepsTheObjectInPlace) {
    engine::testing::Harness h;
    engine::Camera& camera = MakeCamera("Main Camera", {2, 1, -10}, 5.f, 2.f);
    auto& go = engine::GameObject::Create("Pinned");
    go.transform().SetPosition({7, -1.5f, 0});
    auto& align = go.AddComponent<Zorv::Alignment>();
    align.hAlign = H::right;
    align.vAlign = V::bottom;
    // Rewrites the rules and offsets from where the object stands now, without moving it: (7 - 2)
    // / 10 = 0.5 and (-1.5 - 1) / 5 = -0.5. The right and bottom rules set above are replaced.
    align.GetRelativePosition();
    EXPECT_EQ(align.hAlign, H::centerRelative);
    EXPECT_EQ(align.vAlign, V::centerRelative);
    EXPECT_NEAR(align.xOffset, 0.5f, 1e-5f);
    EXPECT_NEAR(align.yOffset, -0.5f, 1e-5f);
    // On a wider view the object keeps its share of the half width.
    camera.SetAspect(4.f);
    align.SetAlignment();
    // The half width has grown to 5 * 4 = 20, so x = 2 + 0.5 * 20 = 12. The aspect does not touch
    // the half height, so y stays at -1.5.
    ExpectNear(go.transform().position(), {12, -1.5f, 0}, "re-applied");
}

TEST(Alignment, NoCameraLeavesTheObjectAndWarns) {
    engine::testing::Harness h;
    auto& go = engine::GameObject::Create("Lonely");
    go.transform().SetPosition({1, 2, 3});
    auto& align = go.AddComponent<Zorv::Alignment>();
    align.hAlign = H::left;
    align.SetAlignment();
    ExpectNear(go.transform().position(), {1, 2, 3}, "no camera");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Alignment: no camera"));
}

struct AspectCase {
    int width, height;
    // The orthographic size before the component is added, which the table scales; 5 and 3 on the
    // same screen must change by the same factor.
    float size;
    float expected;
};

// "Halfway" means the base aspect is divided by the mean of itself and the row's aspect. For 4:3
// the mean of 1.7778 and 1.3333 is 1.5556, so 5 * 1.7778 / 1.5556 = 5.71429. Portrait screens do
// the same with 9:16 as the base.
TEST(SmartAspectRatio, SizesTheCameraFromTheAspectTable) {
    const std::vector<AspectCase> cases = {
        {1920, 1080, 5.f, 5.f},       // the default aspect: unchanged
        {1280, 720, 5.f, 5.f},        //
        {2340, 1080, 5.f, 4.50704f},  // 2.17 -> 13:6, halfway
        {2340, 1080, 3.f, 2.70423f},  //
        {2960, 1440, 5.f, 4.63768f},  // 2.06 -> 37:18, halfway
        {2160, 1080, 5.f, 4.70588f},  // 2.00 equals the 18:9 cut ratio, halfway
        {2560, 1600, 5.f, 5.55556f},  // 16:10 keeps the 16:9 width
        {1680, 1050, 5.f, 5.55556f},  //
        {1500, 1000, 5.f, 5.42373f},  // 3:2, halfway
        {1024, 768, 5.f, 5.71429f},   // 4:3, halfway
        {1280, 1024, 5.f, 5.f},       // 1.25 matches no row
        {1080, 1920, 5.f, 5.f},       // portrait 16:9 takes the 16:9 row, which changes nothing
        {1080, 2340, 5.f, 5.49296f},  // portrait 13:6, halfway
    };
    for (const AspectCase& c : cases) {
        engine::testing::Harness h;
        // The screen and the camera size must be set before the component is added, because adding
        // it to an active object resizes the camera at once, as the check before the first step
        // shows.
        engine::Screen::SetSize(c.width, c.height);
        auto& go = engine::GameObject::Create("Main Camera");
        auto& camera = go.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(c.size);
        go.AddComponent<Zorv::SmartAspectRatio>();
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(camera.orthographicSize(), c.expected, 1e-4f) << what;
        h.Step();
        // The component removes itself once its work is done. The size is checked again
        // afterwards, because a second pass would scale an already scaled size.
        EXPECT_EQ(go.GetComponent<Zorv::SmartAspectRatio>(), nullptr) << what;
        EXPECT_NEAR(camera.orthographicSize(), c.expected, 1e-4f) << what;
    }
}

TEST(SmartAspectRatio, SizeForAspectByFraction) {
    const float c = 16.f / 9.f;
    // The fraction runs from 0 to 2: half of it blends the base aspect towards the given one, and
    // the base is divided by the blend. At 2 the blend is 4:3 itself, so 5 * 1.7778 / 1.3333 =
    // 6.66667.
    EXPECT_NEAR(Zorv::SmartAspectRatio::SizeForAspect(5.f, 4.f / 3.f, 1.f, c), 5.71429f, 1e-4f);
    EXPECT_NEAR(Zorv::SmartAspectRatio::SizeForAspect(5.f, 4.f / 3.f, 0.f, c), 5.f, 1e-4f);  // keeps height
    EXPECT_NEAR(Zorv::SmartAspectRatio::SizeForAspect(5.f, 4.f / 3.f, 2.f, c), 6.66667f, 1e-4f);  // keeps width
}

TEST(SmartAspectRatio, ACustomTableAndAnObjectWithoutCamera) {
    engine::testing::Harness h;
    engine::Screen::SetSize(1024, 768);
    auto& go = engine::GameObject::Create("Main Camera");
    go.SetActive(false);
    auto& camera = go.AddComponent<engine::Camera>();
    auto& smart = go.AddComponent<Zorv::SmartAspectRatio>();
    // The table is replaced while the object is inactive, since activation reads it. The row's
    // fraction of 2 keeps the full width, and the camera still has its default size of 5.
    smart.aspects = {{4, 3, 2.f}};
    go.SetActive(true);
    EXPECT_NEAR(camera.orthographicSize(), 5.f * (16.f / 9.f) / (4.f / 3.f), 1e-4f);

    auto& plain = engine::GameObject::Create("Not a camera");
    plain.AddComponent<Zorv::SmartAspectRatio>();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "has no camera"));
    h.Step();
    // Without a camera the component has nothing to resize, but it still removes itself after the
    // warning.
    EXPECT_EQ(plain.GetComponent<Zorv::SmartAspectRatio>(), nullptr);
}

// Moving the pivot moves the point the anchored position describes, so that position must shift by
// (0.5 - pivot) * size * scale. For the first case x shifts by 0.5 * 100 * 2 = 100; leaving out
// the scale would give 50 and make the button jump.
TEST(RectTransformUtils, CenterPivotKeepsTheRectangleInPlace) {
    struct Case {
        const char* name;
        Vector2 pivot;
        Vector2 sizeDelta;
        float scale;
        Vector2 shift;  // of the anchored position
    };
    const std::vector<Case> cases = {
        {"lower left, scaled", {0, 0}, {100, 50}, 2.f, {100, 50}},
        {"upper right", {1, 1}, {40, 20}, 1.f, {-20, -10}},
        {"already centred", {0.5f, 0.5f}, {40, 20}, 3.f, {0, 0}},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        auto& parent = engine::RectTransform::Create("Panel");
        parent.SetSizeDelta({400, 300});
        auto& rect = engine::RectTransform::Create("Button", &parent);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition({10, -20});
        rect.SetLocalScale({c.scale, c.scale, 1});
        // Taken before the call, which changes the rectangle in place. Comparing all four corners
        // also catches a change of size, which a check of the centre alone would miss.
        const auto cornersBefore = rect.GetWorldCorners();
        Zorv::RectTransformUtils::CenterPivot(rect);
        EXPECT_NEAR(rect.pivot().x, 0.5f, 1e-6f) << c.name;
        EXPECT_NEAR(rect.pivot().y, 0.5f, 1e-6f) << c.name;
        EXPECT_NEAR(rect.anchoredPosition().x, 10 + c.shift.x, 1e-4f) << c.name;
        EXPECT_NEAR(rect.anchoredPosition().y, -20 + c.shift.y, 1e-4f) << c.name;
        const auto cornersAfter = rect.GetWorldCorners();
        for (int i = 0; i < 4; ++i) ExpectNear(cornersAfter[i], cornersBefore[i], std::string(c.name) + " corner");
    }
}

// An empty list gives (1, 1), the neutral factor, so it can be used to scale without a special
// case. The last case multiplies per axis: 2 * 0.5 * 4 = 4 and 3 * -1 * 2 = -6.
TEST(RectTransformUtils, MultiplyV2) {
    EXPECT_EQ(Zorv::RectTransformUtils::MultiplyV2(std::span<const Vector2>{}), Vector2(1, 1));
    EXPECT_EQ(Zorv::RectTransformUtils::MultiplyV2({Vector2(2, 3)}), Vector2(2, 3));
    EXPECT_EQ(Zorv::RectTransformUtils::MultiplyV2({Vector2(2, 3), Vector2(0.5f, -1), Vector2(4, 2)}), Vector2(4, -6));
}

}  // namespace
