#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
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

// A picture of one colour, sized by its header: drawn, it is rasterized at its size on screen.
std::shared_ptr<engine::Sprite> Swatch(const char* name, const char* fill) {
    const std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>") +
                            "<rect width='100' height='100' fill='" + fill + "'/></svg>";
    return engine::SpriteLibrary::FromSvgText(svg, name);
}

// A scene whose pictures are all see-through at its load and shown by its first frame (as a panel
// that fades in, or a sprite a script reveals at its start).
void BuildRevealedScene(engine::Scene) {
    auto& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(1.f);
    camera.backgroundColor = engine::Color::black();

    auto& sprite = engine::GameObject::Create("Sprite").AddComponent<engine::SpriteRenderer>();
    sprite.transform().SetPosition({-1.f, 0.f, 0.f});
    sprite.SetSprite(Swatch("sprite", "#FF0000"));
    sprite.color.a = 0.f;

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    auto& panel = engine::RectTransform::Create("Panel", &canvas.rectTransform());
    panel.SetSizeDelta({60.f, 60.f});
    panel.SetAnchoredPosition({50.f, 0.f});
    panel.gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.f);
    auto& image = engine::RectTransform::Create("Image", &panel);
    image.SetSizeDelta({60.f, 60.f});
    image.gameObject().AddComponent<engine::Image>().sprite = Swatch("image", "#0000FF");
}

TEST(FirstFramePrepare, WhatIsSeeThroughAtTheLoadIsRasterizedBeforeTheFirstFrame) {
    engine::testing::Harness h;
    engine::Screen::SetSize(200, 100);
    // A device of this screen's size (one of another size waits for the next frame to prepare).
    engine::FrameRenderer::SetDevice(nullptr);
    engine::SceneManager::RegisterScene("RevealedScene", BuildRevealedScene);
    h.Start("RevealedScene");
    engine::RenderDevice& device = engine::FrameRenderer::device();
    const long long prepared = device.rastersMade();
    // The sprite and the image, at their drawn sizes.
    EXPECT_GE(prepared, 2);

    // Revealed before the first frame draws: that frame has nothing left to rasterize.
    engine::GameObject::Find("Sprite")->GetComponent<engine::SpriteRenderer>()->color.a = 1.f;
    engine::GameObject::Find("Panel")->GetComponent<engine::CanvasGroup>()->SetAlpha(1.f);
    h.Step();
    EXPECT_EQ(device.rastersMade(), prepared);

    std::vector<engine::Color32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, width, height));
    ASSERT_EQ(width, 200);
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    EXPECT_EQ(at(50, 50), engine::Color32(255, 0, 0, 255));   // the sprite, one unit left of the centre
    EXPECT_EQ(at(150, 50), engine::Color32(0, 0, 255, 255));  // the image, 50 px right of it
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

}  // namespace
