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

void MakeCamera() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::black();
}

TextScene MakeTextScene(Vector2 size) {
    MakeCamera();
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

// Several large labels in a panel that grows: they do not all draw again on one frame (the others
// show the image they have, scaled, and stay visible), and once the panel is still every label is
// drawn at its exact size. A label whose string changes meanwhile shows the new string at once.
TEST(UiText, LabelsOfAGrowingPanelShareTheirRedrawsAndEndAtTheExactSize) {
    engine::testing::Harness h;
    Screen::SetSize(1280, 720);
    h.Start("Test");
    MakeCamera();
    Canvas& canvas = Canvas::Create("Canvas", RenderMode::ScreenSpaceOverlay);
    RectTransform& box = RectTransform::Create("Box", &canvas.rectTransform());
    box.SetSizeDelta({800.f, 600.f});
    constexpr int kLabels = 6;
    std::vector<Text*> labels;
    for (int i = 0; i < kLabels; ++i) {
        RectTransform& rt = RectTransform::Create("Label", &box);
        rt.SetSizeDelta({700.f, 90.f});
        rt.SetAnchoredPosition({0.f, 250.f - 100.f * static_cast<float>(i)});
        Text& text = rt.gameObject().AddComponent<Text>();
        text.color = Color::white();
        text.alignment = TextAnchor::MiddleCenter;
        text.text = "Label number " + std::to_string(i);
        labels.push_back(&text);
    }
    h.Step(2);
    for (Text* t : labels) ASSERT_FLOAT_EQ(t->layout().pixelScale(), 1.f);

    auto brightAt = [](int row) {
        std::vector<Color32> px;
        int w = 0, hgt = 0;
        EXPECT_TRUE(FrameRenderer::ReadLastFrame(px, w, hgt));
        // The label's rows, from the top: its centre is 360 - (250 - 100 i) * scale.
        return BrightPixelsIn(px, w, 340, row - 30, 940, row + 30);
    };
    int putOff = 0;
    std::vector<int> sizesDrawn(kLabels, 0);
    for (int f = 1; f <= 12; ++f) {
        const float scale = 1.f + 0.025f * static_cast<float>(f);
        box.SetLocalScale({scale, scale, 1.f});
        std::vector<float> before;
        for (Text* t : labels) before.push_back(t->layout().pixelScale());
        if (f == 6) labels[3]->text = "A new string";
        h.Step();
        int redrawn = 0;
        for (int i = 0; i < kLabels; ++i) {
            if (labels[static_cast<std::size_t>(i)]->layout().pixelScale() != before[static_cast<std::size_t>(i)]) {
                ++redrawn;
                if (i != 3) ++sizesDrawn[static_cast<std::size_t>(i)];
            }
        }
        if (f > 1) {
            EXPECT_LT(redrawn, kLabels) << "frame " << f;
            putOff += kLabels - redrawn;
        }
        if (f >= 6) {
            ASSERT_FALSE(labels[3]->layout().lines().empty());
            EXPECT_EQ(labels[3]->layout().lines()[0].text, "A new string") << "frame " << f;
        }
        for (int i = 0; i < kLabels; ++i) {
            const int row = static_cast<int>(360.f - (250.f - 100.f * static_cast<float>(i)) * scale);
            EXPECT_GT(brightAt(row), 100) << "label " << i << " is not drawn on frame " << f;
        }
    }
    EXPECT_GT(putOff, 0);
    // Growing by 30 % (three steps): the exact size at the first change, then an image drawn up
    // to two steps off, so at most two more sizes.
    for (int i = 0; i < kLabels; ++i) {
        if (i != 3) EXPECT_LE(sizesDrawn[static_cast<std::size_t>(i)], 3) << "label " << i;
    }

    h.Step(ScaleChurn::kFrames + 10);
    // Exact, not a stepped size (the steps near it are 1.297 and 1.334).
    for (Text* t : labels) EXPECT_NEAR(t->layout().pixelScale(), 1.3f, 1e-3f) << t->text;
}

}  // namespace
