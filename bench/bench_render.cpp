// Frame cost of drawing many sprites with the software renderer at 1280 x 720, beside a bare loop
// that draws the same texture at the same places with plain SDL calls.
// Goal: a whole frame with our renderer within 1.3x of the bare SDL loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sdl_baseline_loop.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSpritePixels = 64;  // texture size, also its size on screen (size 5 camera: 72 px/unit)

std::shared_ptr<Texture2D> MakeTexture() {
    auto texture = std::make_shared<Texture2D>(kSpritePixels, kSpritePixels);
    for (int y = 0; y < kSpritePixels; ++y)
        for (int x = 0; x < kSpritePixels; ++x) {
            const int dx = x - kSpritePixels / 2, dy = y - kSpritePixels / 2;
            const bool inside = dx * dx + dy * dy < (kSpritePixels / 2) * (kSpritePixels / 2);
            texture->SetPixel32(x, y, inside ? Color32(232, 70, 60, 255) : Color32(0, 0, 0, 0));
        }
    texture->Apply();
    return texture;
}

// The same pseudo-random screen centres for both loops.
std::vector<Vector2> Centres(int count) {
    std::vector<Vector2> out;
    unsigned s = 12345;
    auto next = [&s] { return (s = s * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < count; ++i)
        out.push_back({static_cast<float>(next() % kWidth), static_cast<float>(next() % kHeight)});
    return out;
}

void BM_SpriteFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    Screen::SetSize(kWidth, kHeight);
    harness.Start("RenderBench");
    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    auto texture = MakeTexture();
    auto sprite = Sprite::Create(texture, Rect(0, 0, kSpritePixels, kSpritePixels));
    const float pixelsPerUnit = kHeight / (2.f * camera.orthographicSize());
    int i = 0;
    for (Vector2 c : Centres(static_cast<int>(state.range(0)))) {
        auto& go = GameObject::Create("S");
        go.transform().SetPosition(camera.ScreenToWorldPoint({c.x, c.y, 10}));
        // Scaled so the sprite covers kSpritePixels on screen, as in the bare loop.
        const float scale = kSpritePixels / (pixelsPerUnit * sprite->size().x);
        go.transform().SetLocalScale({scale, scale, 1});
        auto& r = go.AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.sortingOrder = i++ % 7;
    }
    harness.Step(2);
    for (auto _ : state) harness.Step();
    state.counters["sprites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SpriteFrame)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
    auto texture = MakeTexture();
    SdlBaselineLoop loop(kWidth, kHeight, *texture);
    const std::vector<Vector2> centres = Centres(static_cast<int>(state.range(0)));
    loop.DrawFrame(centres, kSpritePixels);
    for (auto _ : state) loop.DrawFrame(centres, kSpritePixels);
    state.counters["sprites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BareSdlFrame)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
