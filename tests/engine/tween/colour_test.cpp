// Tweens on renderers, cameras and UI elements: colours, alphas, material colours, sizes and
// values, each dying with its component.
#include <functional>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "tween_fixture.hpp"

using namespace engine;
using tween_test::TweenFixture;

namespace {

using ComponentTweens = TweenFixture;

// One verb on one kind of component: the value read before, half way (Linear ease) and at the end.
struct VerbCase {
    // Used as the object's name and as the test name suffix, so it must be unique in the list and
    // hold only letters, digits or underscores.
    const char* name;
    // Makes the component, starts the tween and returns a reader of the tweened value as 4 floats.
    std::function<std::function<Vector4()>(GameObject&)> start;
    // The midpoint of start and end in each component, which holds only because the cases use
    // Linear ease. Slots the value does not use are 0.
    Vector4 half;
    Vector4 end;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const VerbCase& c, std::ostream* out) { *out << c.name; }

// These overloads bring each kind of value to four floats, so one loop can compare any case. The
// padding zeros match the zeros written in the expected values.
Vector4 Of(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vector4 Of(float v) { return {v, 0, 0, 0}; }
Vector4 Of(const Vector2& v) { return {v.x, v.y, 0, 0}; }

class Verbs : public TweenFixture, public ::testing::WithParamInterface<VerbCase> {};

// The component is made inside start and read through a reference captured by the returned reader,
// so the object has to stay alive until the last read.
TEST_P(Verbs, ReachHalfWayAndTheEnd) {
    const VerbCase& c = GetParam();
    GameObject& go = GameObject::Create(c.name);
    auto read = c.start(go);
    // The tweens last 1 s, and the expected halves rest on 30 frames being half of that.
    Frames(30);
    const Vector4 half = read();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(half[i], c.half[i], 1e-3f) << "component " << i;
    // This makes 61 frames, one more than the full second, so rounding in the summed frame times
    // cannot leave the tween just short of its end. The end is therefore held to a tighter
    // tolerance than the half.
    Frames(31);
    const Vector4 end = read();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(end[i], c.end[i], 1e-5f) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(
    All, Verbs,
    ::testing::Values(
        VerbCase{"SpriteColor",
                 [](GameObject& go) {
                     auto& r = go.AddComponent<SpriteRenderer>();
                     // Every channel moves by its own amount: red 1 to 0 and green 0 to 1 both
                     // pass 0.5, while alpha goes from 1 to 0.5 and passes 0.75.
                     r.color = Color(1, 0, 0, 1);
                     Tweens::Color(r, Color(0, 1, 0, 0.5f), 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&r] { return Of(r.color); });
                 },
                 {0.5f, 0.5f, 0, 0.75f}, {0, 1, 0, 0.5f}},
        VerbCase{"SpriteFadeKeepsRgb",
                 [](GameObject& go) {
                     auto& r = go.AddComponent<SpriteRenderer>();
                     // Three different non-zero channels, so a fade that disturbed or swapped any
                     // of them would show.
                     r.color = Color(0.2f, 0.4f, 0.6f, 1);
                     Tweens::Fade(r, 0.f, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&r] { return Of(r.color); });
                 },
                 {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0}},
        VerbCase{"MaterialColor",
                 [](GameObject& go) {
                     auto& r = go.AddComponent<SpriteRenderer>();
                     r.material().SetColor("_Color", Color(0, 0, 0, 1));
                     Tweens::MaterialColor(r, "_Color", Color(1, 1, 1, 1), 1.f).SetEase(Ease::Linear);
                     // The material is fetched again on each read, so the case also needs
                     // r.material() to keep giving the one the tween writes to.
                     return std::function<Vector4()>([&r] { return Of(r.material().GetColor("_Color")); });
                 },
                 {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}},
        VerbCase{"OrthoSize",
                 [](GameObject& go) {
                     auto& cam = go.AddComponent<Camera>();
                     cam.SetOrthographicSize(4.f);
                     Tweens::OrthoSize(cam, 6.f, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&cam] { return Of(cam.orthographicSize()); });
                 },
                 {5, 0, 0, 0}, {6, 0, 0, 0}},
        VerbCase{"ImageColor",
                 [](GameObject& go) {
                     go.AddComponent<RectTransform>();
                     auto& img = go.AddComponent<Image>();
                     img.color = Color(1, 1, 1, 0);
                     // The cast selects the Fade overload for Graphic, so the case covers the base
                     // type rather than Image itself. The colour starts transparent, which makes
                     // this a fade in: alpha 0, 0.5, 1.
                     Tweens::Fade(static_cast<Graphic&>(img), 1.f, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&img] { return Of(img.color); });
                 },
                 {1, 1, 1, 0.5f}, {1, 1, 1, 1}},
        VerbCase{"CanvasGroupFade",
                 [](GameObject& go) {
                     go.AddComponent<RectTransform>();
                     auto& group = go.AddComponent<CanvasGroup>();
                     // No start value is set here, so the expected 0.5 at half way depends on a
                     // new group having an alpha of 1.
                     Tweens::Fade(group, 0.f, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&group] { return Of(group.alpha()); });
                 },
                 {0.5f, 0, 0, 0}, {0, 0, 0, 0}},
        VerbCase{"FillAmount",
                 [](GameObject& go) {
                     go.AddComponent<RectTransform>();
                     auto& img = go.AddComponent<Image>();
                     // Set explicitly so that the tween has a distance to cover whatever a new
                     // image starts with.
                     img.SetFillAmount(0.f);
                     Tweens::FillAmount(img, 1.f, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&img] { return Of(img.fillAmount()); });
                 },
                 {0.5f, 0, 0, 0}, {1, 0, 0, 0}},
        VerbCase{"SliderValue",
                 [](GameObject& go) {
                     go.AddComponent<RectTransform>();
                     auto& slider = go.AddComponent<Slider>();
                     // The range is widened first so that both the start 2 and the target 8 lie
                     // inside it. Half way is (2 + 8) / 2 = 5.
                     slider.SetMaxValue(10.f);
                     slider.SetValue(2.f);
                     Tweens::Value(slider, 8.f, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&slider] { return Of(slider.value()); });
                 },
                 {5, 0, 0, 0}, {8, 0, 0, 0}},
        VerbCase{"AnchorPos",
                 [](GameObject& go) {
                     auto& rt = go.AddComponent<RectTransform>();
                     // The axes move in opposite directions: x from 10 to 30 passes 20, and y from
                     // 20 to -20 passes 0.
                     rt.SetAnchoredPosition({10, 20});
                     Tweens::AnchorPos(rt, {30, -20}, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&rt] { return Of(rt.anchoredPosition()); });
                 },
                 {20, 0, 0, 0}, {30, -20, 0, 0}},
        VerbCase{"AnchorPosYKeepsX",
                 [](GameObject& go) {
                     auto& rt = go.AddComponent<RectTransform>();
                     // The x of 7 is non-zero so that a tween writing both axes would be noticed.
                     rt.SetAnchoredPosition({7, 0});
                     Tweens::AnchorPosY(rt, 50.f, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&rt] { return Of(rt.anchoredPosition()); });
                 },
                 {7, 25, 0, 0}, {7, 50, 0, 0}},
        VerbCase{"SizeDelta",
                 [](GameObject& go) {
                     auto& rt = go.AddComponent<RectTransform>();
                     // One axis grows while the other shrinks: (100 + 200) / 2 = 150 and (100 +
                     // 50) / 2 = 75.
                     rt.SetSizeDelta({100, 100});
                     Tweens::SizeDelta(rt, {200, 50}, 1.f).SetEase(Ease::Linear);
                     return std::function<Vector4()>([&rt] { return Of(rt.sizeDelta()); });
                 },
                 {150, 75, 0, 0}, {200, 50, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both tweens write the same colour field. The colour tween holds alpha at 1 throughout, so the
// 0.5 appears only if the fade, started second, is also applied second in each frame. The red of
// 0.5 shows that the fade keeps the current channels instead of restoring those from its start.
TEST_F(ComponentTweens, ColourAndFadeRunSideBySideOnOneSprite) {
    auto& r = GameObject::Create("Sprite").AddComponent<SpriteRenderer>();
    r.color = Color(0, 0, 0, 1);
    Tweens::Color(r, Color(1, 1, 1, 1), 1.f).SetEase(Ease::Linear);
    Tweens::Fade(r, 0.f, 1.f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(r.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(r.color.a, 0.5f, 1e-3f) << "the later fade wins the alpha";
}

TEST_F(ComponentTweens, ATweenDiesSilentlyWithItsRendererAndIsFoundByTarget) {
    GameObject& go = GameObject::Create("Sprite");
    auto& r = go.AddComponent<SpriteRenderer>();
    // The handle is kept because it must still answer IsActive() after the target is gone.
    Tween tween = Tweens::Fade(r, 0.f, 1.f).OnComplete(Record("done")).OnUpdate(Record("update"));
    Frames(5);
    EXPECT_TRUE(Tweens::IsTweening(r));
    EXPECT_TRUE(Tweens::IsTweening(go)) << "found through its object too";
    // Only 5 of the tween's frames have run, so it is stopped well before its natural end. Neither
    // go nor r is used after this point.
    Destroy(&go);
    Frames(10);
    EXPECT_FALSE(tween.IsActive());
    // Even with the 10 frames after Destroy the tween's second is not over, so a recorded "done"
    // could only come from the destruction.
    EXPECT_EQ(Count("done"), 0);
    // Five updates come from the frames before Destroy; the sixth allows for one more around the
    // destruction itself.
    EXPECT_LE(Count("update"), 6);
}

// The refusal is immediate: no frame is run, the returned tween is already inactive, and the
// logged error names the property.
TEST_F(ComponentTweens, AMaterialPropertyItDoesNotKnowIsRefused) {
    auto& r = GameObject::Create("Sprite").AddComponent<SpriteRenderer>();
    EXPECT_FALSE(Tweens::MaterialColor(r, "_NoSuchColor", Color::white(), 1.f).IsActive());
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "_NoSuchColor"));
}

}  // namespace
