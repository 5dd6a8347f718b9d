// Frame cost of drawing with the software renderer at 1280 x 720.
//
// BM_SpriteFrame / BM_BareSdlFrame: many sprites, beside a bare loop that draws the same texture at
// the same places, sizes and angles with plain SDL calls. Arguments: sprite count, then 0 for
// upright sprites or 1 for every sprite turned about z. Goal: within 1.3x of the bare SDL loop.
//
// BM_SceneCase: what real scenes draw (SVG sprites at their drawn size, sliced panels, a full-screen
// solid image, a fade over it, text labels), each as a whole frame through our renderer and, as
// counter `x_plain`, as a ratio to the least work plain SDL needs for the same pixels: the rasters
// made beforehand at their drawn size and copied once each, solid areas as SDL fills.
//
// BM_Compositor: SDL's software blending against pixman's for the two kinds of draw the offscreen
// device hands to pixman (a full-screen blended fill, an unscaled blended copy), the measurement
// behind that choice.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sdl_baseline_loop.hpp"
#include "engine/render/sdl_pixels.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/text/text_renderer_2d.hpp"
#include "engine/render/text/text_settings.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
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

// --- real scenes' cases beside plain SDL ---

// The least plain SDL work for a picture: a clear, then fills and unscaled blended copies of
// rasters made beforehand, with the software renderer on an offscreen surface like ours.
class PlainSdl {
public:
    PlainSdl() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~PlainSdl() {
        for (auto& c : items_) {
            if (c.texture) SDL_DestroyTexture(c.texture);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // Takes the surface. x, y: the upper-left corner, y down.
    void Copy(SDL_Surface* pixels, int x, int y) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        items_.push_back({texture, SDL_Rect{x, y, pixels->w, pixels->h}, {}, false});
        SDL_FreeSurface(pixels);
    }
    void Fill(SDL_Rect rect, SDL_Color color) { items_.push_back({nullptr, rect, color, true}); }
    void DrawFrame() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const auto& c : items_) {
            if (c.fill) {
                SDL_SetRenderDrawBlendMode(renderer_, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRect(renderer_, &c.rect);
            } else {
                SDL_RenderCopy(renderer_, c.texture, nullptr, &c.rect);
            }
        }
    }

private:
    struct Item {
        SDL_Texture* texture;
        SDL_Rect rect;
        SDL_Color color;
        bool fill;
    };
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Item> items_;
};

// A raster of SVG art at a size, tinted (straight alpha), as a plain SDL program would prepare it.
SDL_Surface* TintedRaster(const Texture2D& svg, int w, int h, Color32 tint) {
    SDL_Surface* raw = RasterizeSvg(svg.vectorSource(), w, h);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            auto times = [](Uint32 c, Uint8 t) { return c * t / 255; };
            row[x] = (times(p >> 24, tint.a) << 24) | (times((p >> 16) & 0xFF, tint.r) << 16) |
                     (times((p >> 8) & 0xFF, tint.g) << 8) | times(p & 0xFF, tint.b);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

RectTransform& Place(RectTransform& root, const char* name, float x, float y, float w, float h) {
    auto& rt = RectTransform::Create(name, &root);
    rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt.SetPivot({0.f, 0.f});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return rt;
}

enum SceneCase { kSvgSprites, kSlicedPanels, kSolidScreen, kFade, kTextLabels };
constexpr const char* kCaseNames[] = {"svg_sprites", "sliced_panels", "solid_screen", "fade", "text_labels"};

// Builds the case in the harness's scene and the same pixels for plain SDL.
void BuildCase(SceneCase which, PlainSdl& plain) {
    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::black();
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& root = canvas.rectTransform();
    const Color32 sky(0x8F, 0xD3, 0xFF, 255);
    switch (which) {
        case kSvgSprites: {
            // 60 stars of 96 px, upright, as UI images.
            auto star = SpriteLibrary::Load("Demo/star");
            for (int i = 0; i < 60; ++i) {
                const int x = 40 + (i % 10) * 120, y = 40 + (i / 10) * 110;
                Place(root, "Star", static_cast<float>(x), static_cast<float>(y), 96, 96)
                    .gameObject().AddComponent<Image>().sprite = star;
                plain.Copy(TintedRaster(*star->texture(), 96, 96, Color32(255, 255, 255, 255)), x, kHeight - y - 96);
            }
            break;
        }
        case kSlicedPanels: {
            // Six tinted 9-sliced panels of 380 x 300.
            auto panel = SpriteLibrary::Load("UI/rounded_panel");
            for (int i = 0; i < 6; ++i) {
                const int x = 20 + (i % 3) * 420, y = 20 + (i / 3) * 350;
                Image& image = Place(root, "Panel", static_cast<float>(x), static_cast<float>(y), 380, 300)
                                   .gameObject().AddComponent<Image>();
                image.sprite = panel;
                image.type = ImageType::Sliced;
                image.border = Vector4(40.f, 40.f, 40.f, 40.f);
                image.color = Color(sky);
                plain.Copy(TintedRaster(*panel->texture(), 380, 300, sky), x, kHeight - y - 300);
            }
            break;
        }
        case kSolidScreen:
        case kFade: {
            Place(root, "Background", 0, 0, kWidth, kHeight).gameObject().AddComponent<Image>().color = Color(sky);
            plain.Fill(SDL_Rect{0, 0, kWidth, kHeight}, SDL_Color{sky.r, sky.g, sky.b, 255});
            if (which == kFade) {
                Place(root, "Fade", 0, 0, kWidth, kHeight).gameObject().AddComponent<Image>().color = Color(0.f, 0.f, 0.f, 0.5f);
                plain.Fill(SDL_Rect{0, 0, kWidth, kHeight}, SDL_Color{0, 0, 0, 128});
            }
            break;
        }
        case kTextLabels: {
            // Twelve labels of 40 px text.
            for (int i = 0; i < 12; ++i) {
                const int x = 40 + (i % 2) * 620, y = 40 + (i / 2) * 110;
                const std::string words = "Label " + std::to_string(i) + ": Привет, ракета!";
                Text& text = Place(root, "Label", static_cast<float>(x), static_cast<float>(y), 560, 80)
                                 .gameObject().AddComponent<Text>();
                text.text = words;
                text.fontSize = 40;
                TextSettings settings;
                settings.fontSize = 40;
                settings.boxSize = Vector2(560.f, 80.f);
                TextRenderer2D renderer;
                const TextImage& image = renderer.Render(words, settings);
                plain.Copy(TextureToSurface(*image.texture), x, kHeight - y - image.texture->height());
            }
            break;
        }
    }
}

double MillisecondsPerFrame(const std::function<void()>& frame, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_SceneCase(benchmark::State& state) {
    const auto which = static_cast<SceneCase>(state.range(0));
    state.SetLabel(kCaseNames[which]);
    engine::testing::Harness harness;
    Screen::SetSize(kWidth, kHeight);
    harness.Start("RenderBench");
    PlainSdl plain;
    BuildCase(which, plain);
    harness.Step(2);
    plain.DrawFrame();
    constexpr int kPlainFrames = 200;
    const double plainMs = MillisecondsPerFrame([&plain] { plain.DrawFrame(); }, kPlainFrames);
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        harness.Step();
        ++frames;
    }
    const double oursMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / std::max(1LL, frames);
    state.counters["plain_ms"] = plainMs;
    state.counters["x_plain"] = oursMs / plainMs;
}
BENCHMARK(BM_SceneCase)->DenseRange(kSvgSprites, kTextLabels)->ArgName("case")->Unit(benchmark::kMillisecond);

// --- SDL's software blending against pixman's ---

void BM_Compositor(benchmark::State& state) {
    const bool usePixman = state.range(0) != 0;
    const bool copy = state.range(1) != 0;
    state.SetLabel(std::string(usePixman ? "pixman" : "sdl") + (copy ? " blended copy 512x512" : " blended fill 1280x720"));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
                                                   static_cast<uint32_t*>(target->pixels), target->pitch);
    // A soft disc: every alpha from 0 to 255, as anti-aliased art has.
    constexpr int kSide = 512;
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    pixman_image_t* premultiplied = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, nullptr, 0);
    auto* straight = static_cast<Uint32*>(art->pixels);
    auto* pre = pixman_image_get_data(premultiplied);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = x - kSide / 2.f, dy = y - kSide / 2.f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kSide / 2.f);
            const Uint32 a = static_cast<Uint32>(255.f * std::clamp(1.5f - 1.5f * d, 0.f, 1.f));
            straight[y * (art->pitch / 4) + x] = (a << 24) | (232u << 16) | (70u << 8) | 60u;
            pre[y * kSide + x] = (a << 24) | ((232u * a / 255) << 16) | ((70u * a / 255) << 8) | (60u * a / 255);
        }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, art);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const pixman_color_t half{0, 0, 0, 0x8080};
    const pixman_rectangle16_t screen{0, 0, kWidth, kHeight};
    const SDL_Rect dstRect{100, 100, kSide, kSide};
    for (auto _ : state) {
        if (copy && usePixman) {
            pixman_image_composite32(PIXMAN_OP_OVER, premultiplied, nullptr, dst, 0, 0, 0, 0, 100, 100, kSide, kSide);
        } else if (copy) {
            SDL_RenderCopy(renderer, texture, nullptr, &dstRect);
        } else if (usePixman) {
            pixman_image_fill_rectangles(PIXMAN_OP_OVER, dst, &half, 1, &screen);
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
            SDL_RenderFillRect(renderer, nullptr);
        }
        benchmark::ClobberMemory();
    }
    const double pixels = copy ? kSide * kSide : kWidth * kHeight;
    state.counters["s_per_pixel"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    pixman_image_unref(premultiplied);
    pixman_image_unref(dst);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(art);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_Compositor)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"pixman", "copy"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
