// A full-screen picture of one opaque colour on an overlay canvas (a fade at full strength, a
// loading screen's back) hides all that is drawn before it: the cameras and the canvases below are
// not drawn, and the frame is the colour wherever nothing is drawn over it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

using engine::Color32;

// Opaque, and the same colour as the #1B2A5B swatch in the picture case, so that case differs from
// the covering one by having a sprite, not by its shade.
const Color32 kCover{27, 42, 91, 255};

// Builds a 100 x 100 SVG of one flat fill. Art made this way has to be rasterized before it can be
// drawn, which lets the test see from a raster count whether something was drawn.
std::shared_ptr<engine::Sprite> Swatch(const char* name, const char* fill) {
    const std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>") +
                            "<rect width='100' height='100' fill='" + fill + "'/></svg>";
    return engine::SpriteLibrary::FromSvgText(svg, name);
}

// One change to an otherwise covering image: `adjust` gets the Back image and its rect just before
// the frame, and `covers` says whether the things below may still be skipped.
struct CoverCase {
    const char* what;
    std::function<void(engine::Image&, engine::RectTransform&)> adjust;
    bool covers;
};

// Each case renders the scene twice, with and without things under the cover. Equal raster counts
// mean the lower things cost nothing; a higher count with them means they were drawn.
TEST(ScreenCover, AnOpaqueFullScreenColourHidesWhatIsUnderIt) {
    const std::vector<CoverCase> cases = {
        {"opaque over the whole screen", [](engine::Image&, engine::RectTransform&) {}, true},
        {"a pixel short of the right edge",
         [](engine::Image&, engine::RectTransform& rt) { rt.SetSizeDelta({-1.f, 0.f}); }, false},
        {"a little see-through", [](engine::Image& image, engine::RectTransform&) { image.color.a = 0.98f; }, false},
        {"under a group at half strength",
         [](engine::Image&, engine::RectTransform& rt) { rt.gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f); },
         false},
        {"a picture, not a colour", [](engine::Image& image, engine::RectTransform&) { image.sprite = Swatch("cover-art", "#1B2A5B"); },
         false},
        {"filled only in part",
         [](engine::Image& image, engine::RectTransform&) {
             // Half a fill leaves part of the screen open, although the rect still spans all of it
             // and the colour is still opaque.
             image.type = engine::ImageType::Filled;
             image.SetFillAmount(0.5f);
         },
         false},
    };
    // Rasters a frame of the scene makes, with the camera's sprite and the lower canvas or without.
    auto framePictures = [](const CoverCase& c, bool withUnder, std::vector<Color32>* pixels) {
        engine::testing::Harness h;
        engine::Screen::SetSize(200, 100);
        // The result is the device's raster count, so the device is set anew before anything is
        // drawn and both runs of a case start alike.
        engine::FrameRenderer::SetDevice(nullptr);
        auto& cameraObject = engine::GameObject::Create("Camera");
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(1.f);
        camera.backgroundColor = engine::Color::black();
        // One piece of art goes to the camera and one to a lower canvas, under different names and
        // fills, so each has its own raster to make if it is drawn.
        if (withUnder) {
            auto& sprite = engine::GameObject::Create("Sprite").AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite(Swatch("under-camera", "#FF0000"));
            engine::Canvas& below = engine::Canvas::Create("Below");
            auto& panel = engine::RectTransform::Create("Panel", &below.rectTransform());
            panel.SetSizeDelta({60.f, 60.f});
            panel.gameObject().AddComponent<engine::Image>().sprite = Swatch("under-canvas", "#00FF00");
        }
        engine::Canvas& top = engine::Canvas::Create("Top");
        // Places this canvas over Below, which keeps its default order.
        top.sortingOrder = 10;
        auto& back = engine::RectTransform::Create("Back", &top.rectTransform());
        back.StretchToParent();
        auto& image = back.gameObject().AddComponent<engine::Image>();
        image.color = engine::Color(kCover);
        // Drawn over the cover, so it shows either way.
        auto& badge = engine::RectTransform::Create("Badge", &top.rectTransform());
        // On the 200 x 100 screen the centre is (100, 50), so the badge spans x 30..50 and y
        // 40..60. The pixel checks further down rely on these numbers.
        badge.SetSizeDelta({20.f, 20.f});
        badge.SetAnchoredPosition({-60.f, 0.f});
        badge.gameObject().AddComponent<engine::Image>().color = engine::Color::white();
        // Runs after the defaults above so that it can override them, and before the step so that
        // the frame sees the change.
        c.adjust(image, back);
        h.Step();
        int width = 0, height = 0;
        if (pixels) EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(*pixels, width, height)) << c.what;
        return engine::FrameRenderer::device().rastersMade();
    };
    for (const CoverCase& c : cases) {
        std::vector<Color32> pixels;
        const long long withUnder = framePictures(c, true, &pixels);
        const long long without = framePictures(c, false, nullptr);
        // Stops the test before `at` could index past the end of a short buffer.
        ASSERT_EQ(pixels.size(), 200u * 100u) << c.what;
        // Pixels lie row by row, 200 to a row. Row 50 crosses the badge whether rows are counted
        // from the top or the bottom.
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 200 + x]; };
        EXPECT_EQ(at(40, 50), Color32(255, 255, 255, 255)) << c.what;  // the badge
        if (c.covers) {
            // What lies under the cover was not drawn: not even its art was rasterized.
            EXPECT_EQ(withUnder, without) << c.what;
            // Samples x 0, 9, 18 up to 198 and leaves out 36 and 45, which fall on the badge.
            for (int x = 0; x < 200; x += 9) {
                if (x >= 30 && x < 50) continue;
                EXPECT_EQ(at(x, 50), kCover) << c.what << " at " << x;
            }
        } else {
            EXPECT_GT(withUnder, without) << c.what;
        }
    }
}

}  // namespace
