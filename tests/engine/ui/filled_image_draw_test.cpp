// A filled image is drawn as a fan of triangles; where it is filled it must show the picture as the
// whole image does. The fast path blends the triangles with pixman and matches it within edge
// anti-aliasing; SDL's own triangle filler (the plain path) moves edges further, but only edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/testing/harness.hpp"
#include "engine/testing/picture_compare.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

// Rings and a cross-hair: sharp edges in every direction, so a texture mapped a pixel off shows.
std::shared_ptr<engine::Sprite> Target() {
    return engine::SpriteLibrary::FromSvgText(
        "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120' viewBox='0 0 120 120'>"
        "<circle cx='60' cy='60' r='56' fill='#E8A33C'/><circle cx='60' cy='60' r='44' fill='#FFE08A'/>"
        "<circle cx='60' cy='60' r='30' fill='#1B2A5B'/><rect x='57' y='4' width='6' height='112' fill='#2FB5A8'/>"
        "<rect x='4' y='57' width='112' height='6' fill='#2FB5A8'/></svg>",
        "target");
}

std::vector<engine::Color32> Draw(engine::ImageType type, float fill, engine::OffscreenPath path) {
    engine::testing::Harness h;
    engine::Screen::SetSize(300, 300);
    engine::FrameRenderer::SetDevice(engine::CreateOffscreenRenderDevice(300, 300, path));
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    auto& rt = engine::RectTransform::Create("Target", &canvas.rectTransform());
    rt.SetSizeDelta({240.f, 240.f});
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = Target();
    image.type = type;
    image.fillMethod = engine::FillMethod::Radial360;
    image.fillOrigin = 2;
    image.SetFillAmount(fill);
    h.Step();
    std::vector<engine::Color32> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, width, height));
    engine::FrameRenderer::SetDevice(nullptr);
    return pixels;
}

TEST(FilledImageDraw, AFullRadialFillShowsTheWholePicture) {
    for (engine::OffscreenPath path : {engine::OffscreenPath::Fast, engine::OffscreenPath::Plain}) {
        const auto whole = Draw(engine::ImageType::Simple, 1.f, path);
        const auto filled = Draw(engine::ImageType::Filled, 0.9999f, path);
        const auto d = engine::testing::ComparePictures(filled, whole, 300, 300);
        if (path == engine::OffscreenPath::Fast) {
            EXPECT_TRUE(d.Matches()) << "fast: " << d.Describe();
        } else {
            EXPECT_EQ(d.offEdge, 0) << "plain: " << d.Describe();
        }
    }
}

}  // namespace
