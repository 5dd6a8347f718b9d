#pragma once
// Shared set-up for the render tests: a solid-colour sprite, a camera, and reading a pixel of the
// last frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture2d.hpp"

namespace render_test {

// A w x h px texture of one colour, 100 px per unit, pivot in the centre.
inline std::shared_ptr<engine::Sprite> SolidSprite(engine::Color32 color, int w = 100, int h = 100) {
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->SetPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(w) * h, color));
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
}

inline engine::Camera& MakeCamera(float size = 5.f, engine::Color background = engine::Color::black(),
                                  const char* tag = "MainCamera") {
    auto& go = engine::GameObject::Create("Camera");
    go.tag = tag;
    go.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = go.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(size);
    camera.backgroundColor = background;
    return camera;
}

inline engine::SpriteRenderer& MakeSprite(const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                                          engine::Vector3 position = {}) {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition(position);
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    return renderer;
}

struct Frame {
    std::vector<engine::Color32> pixels;
    int width = 0;
    int height = 0;
    // Screen pixel from the lower-left corner.
    engine::Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline Frame ReadFrame() {
    Frame frame;
    engine::FrameRenderer::ReadLastFrame(frame.pixels, frame.width, frame.height);
    return frame;
}

}  // namespace render_test
