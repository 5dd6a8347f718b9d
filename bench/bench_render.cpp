// Frame cost of drawing many sprites with the software renderer at 1280 x 720, beside a bare loop
// that draws the same texture at the same places, sizes and angles with plain SDL calls.
// Arguments: sprite count, then 0 for upright sprites or 1 for every sprite turned about z.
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

// The same angles (degrees) for both loops; none when upright. Never a quarter turn, which would
// let either side take an unrotated copy.
std::vector<float> Angles(int count, bool rotated) {
    std::vector<float> out;
    if (!rotated) return out;
    unsigned s = 777;
    auto next = [&s] { return (s = s * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < count; ++i) out.push_back(static_cast<float>(5 + next() % 80 + 90 * (next() % 4)));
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
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> angles = Angles(count, state.range(1) != 0);
    int i = 0;
    for (Vector2 c : Centres(count)) {
        auto& go = GameObject::Create("S");
        go.transform().SetPosition(camera.ScreenToWorldPoint({c.x, c.y, 10}));
        if (!angles.empty()) go.transform().SetLocalEulerAngles({0, 0, angles[static_cast<std::size_t>(i)]});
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
BENCHMARK(BM_SpriteFrame)
    ->ArgsProduct({{500, 2000, 10000}, {0, 1}})
    ->ArgNames({"sprites", "rotated"})
    ->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
    auto texture = MakeTexture();
    SdlBaselineLoop loop(kWidth, kHeight, *texture);
    const int count = static_cast<int>(state.range(0));
    const std::vector<Vector2> centres = Centres(count);
    const std::vector<float> angles = Angles(count, state.range(1) != 0);
    loop.DrawFrame(centres, kSpritePixels, angles);
    for (auto _ : state) loop.DrawFrame(centres, kSpritePixels, angles);
    state.counters["sprites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BareSdlFrame)
    ->ArgsProduct({{500, 2000, 10000}, {0, 1}})
    ->ArgNames({"sprites", "rotated"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
