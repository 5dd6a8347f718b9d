// UI text: drawn inside its rect at screen resolution, best fit within its limits.
#include <gtest/gtest.h>

#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

using namespace engine;

namespace {

struct TextScene {
    Text* text = nullptr;
    RectTransform* rect = nullptr;
};

TextScene MakeTextScene(Vector2 size) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::black();
    Canvas& canvas = Canvas::Create("Canvas", RenderMode::ScreenSpaceOverlay);
    RectTransform& rt = RectTransform::Create("Label", &canvas.rectTransform());
    rt.SetSizeDelta(size);
    Text& text = rt.gameObject().AddComponent<Text>();
    text.color = Color::white();
    text.alignment = TextAnchor::MiddleCenter;
    return {&text, &rt};
}

int BrightPixelsIn(const std::vector<Color32>& px, int w, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += px[static_cast<std::size_t>(y) * w + x].r > 128 ? 1 : 0;
    }
    return n;
}

TEST(UiText, DrawsInsideItsRectAndNothingOutside) {
    engine::testing::Harness h;
    Screen::SetSize(400, 200);
    h.Start("Test");
    TextScene scene = MakeTextScene({200.f, 80.f});
    scene.text->text = "Привет";
    scene.text->fontSize = 40;
    h.Step(2);
    std::vector<Color32> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(FrameRenderer::ReadLastFrame(px, w, hgt));
    ASSERT_EQ(w, 400);
    // The rect is centred: x 100..300, y 60..140 (screen rows counted from the top here).
    EXPECT_GT(BrightPixelsIn(px, w, 100, 60, 300, 140), 200);
    EXPECT_EQ(BrightPixelsIn(px, w, 0, 0, 90, 200), 0);
    EXPECT_EQ(BrightPixelsIn(px, w, 310, 0, 400, 200), 0);
}

TEST(UiText, BestFitStaysWithinItsLimitsAndShrinksForLongText) {
    engine::testing::Harness h;
    Screen::SetSize(400, 200);
    h.Start("Test");
    TextScene scene = MakeTextScene({300.f, 60.f});
    scene.text->resizeTextForBestFit = true;
    scene.text->resizeTextMinSize = 10;
    scene.text->resizeTextMaxSize = 50;
    scene.text->text = "Hi";
    h.Step();
    const int shortSize = scene.text->layout().fontSize();
    scene.text->text = "A much longer line of text for the same box";
    h.Step();
    const int longSize = scene.text->layout().fontSize();
    EXPECT_LE(shortSize, 50);
    EXPECT_GE(longSize, 10);
    EXPECT_LT(longSize, shortSize);
}

}  // namespace
