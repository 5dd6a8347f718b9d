#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/screen.hpp"
#include "engine/render/sdl_pixels.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/testing/harness.hpp"
#include "render_test_support.hpp"

namespace {

TEST(Sprite, CreateGivesSizeInUnitsFromPixelsPerUnit) {
    engine::testing::Harness h;
    auto texture = std::make_shared<engine::Texture2D>(256, 128);
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 128, 64), {0.5f, 0.f}, 64.f);
    EXPECT_FLOAT_EQ(sprite->size().x, 2.f);
    EXPECT_FLOAT_EQ(sprite->size().y, 1.f);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_FALSE(sprite->isPlaceholder());
    engine::Bounds b = sprite->bounds();
    EXPECT_FLOAT_EQ(b.min().x, -1.f);
    EXPECT_FLOAT_EQ(b.min().y, 0.f);

    // A rect outside the texture falls back to the whole texture, with an error.
    auto whole = engine::Sprite::Create(texture, engine::Rect(200, 0, 100, 10));
    EXPECT_EQ(whole->rect(), engine::Rect(0, 0, 256, 128));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
}

TEST(SpriteLibrary, SvgBasePixelsAreTheFilesOwnSize) {
    engine::testing::Harness h;
    auto rocket = engine::SpriteLibrary::Load("Demo/rocket");
    ASSERT_FALSE(rocket->isPlaceholder());
    EXPECT_EQ(rocket->name, "rocket");
    EXPECT_EQ(rocket->texture()->width(), 200);
    EXPECT_EQ(rocket->texture()->height(), 320);
    EXPECT_FLOAT_EQ(rocket->size().y, 3.2f);
    EXPECT_TRUE(rocket->texture()->isVector());
    // The window in the rocket's body is sky blue (#8FD3FF) at (100, 140) from the top of the file.
    engine::Color32 window = rocket->texture()->GetPixel32(100, 320 - 140);
    EXPECT_NEAR(window.r, 0x8F, 2);
    EXPECT_NEAR(window.g, 0xD3, 2);
    EXPECT_NEAR(window.b, 0xFF, 2);
    // Corners outside the shape stay transparent.
    EXPECT_EQ(rocket->texture()->GetPixel32(199, 0).a, 0);
    EXPECT_EQ(engine::SpriteLibrary::Load("Demo/rocket"), rocket);  // cached
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST(SpriteLibrary, MissingSpriteLogsOnceAndGivesThePlaceholder) {
    engine::testing::Harness h;
    auto first = engine::SpriteLibrary::Load("Demo/no_such_sprite");
    auto second = engine::SpriteLibrary::Load("Demo/no_such_sprite");
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first, second);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Demo/no_such_sprite"));
    // Magenta and black checker.
    EXPECT_EQ(first->texture()->GetPixel32(0, 0), engine::Color32(255, 0, 255, 255));
    EXPECT_EQ(first->texture()->GetPixel32(30, 0), engine::Color32(0, 0, 0, 255));
}

struct SvgHeaderCase {
    const char* header;  // the root element and what comes before it
    bool sizedFromHeader;
};

// The picture behind every header: a disc, a square and a thin bar, so wrong sizes or shifts show.
std::string SvgWith(const char* header) {
    return std::string(header) +
           "<circle cx='30' cy='25' r='20' fill='#FF8000'/>"
           "<rect x='5' y='50' width='40' height='30' fill='#0080FF' fill-opacity='0.5'/>"
           "<rect x='60' y='0' width='3' height='90' fill='#20C040'/></svg>";
}

TEST(SpriteLibrary, VectorSpritesSizedFromTheHeaderMatchTheEagerRaster) {
    const std::vector<SvgHeaderCase> cases = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='100' height='90'>", true},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100px\" height=\"90px\">", true},
        {"<?xml version='1.0'?><!-- art --><svg width='100.5' height='89.25' viewBox='0 0 100 90'>", true},
        {"<svg viewBox='0 0 100 90'>", true},
        {"<svg viewBox='-10,-5 120.5 95.5' xmlns='http://www.w3.org/2000/svg'>", true},
        {"<svg width='64' viewBox='0 0 100 90'>", true},
        {"<svg\n  height='50'\n  viewBox='0 0 100 90'\n>", true},
        // Sizes only a raster tells: other units, percentages, no size at all, a nested svg.
        {"<svg width='10mm' height='9mm'>", false},
        {"<svg width='100%' height='100%' viewBox='0 0 100 90'>", false},
        {"<svg width='100' height='90em'>", false},
        {"<svg>", false},
        {"<svg width='100'>", false},
        {"<svg width='100' height='90'><svg width='50' height='50'></svg>", false},
        {"<svg width='1e2' height='90'>", false},
    };
    for (const SvgHeaderCase& c : cases) {
        engine::testing::Harness h;
        const std::string svg = SvgWith(c.header);
        int w = 0, ht = 0;
        EXPECT_EQ(engine::SvgNaturalSize(svg, w, ht), c.sizedFromHeader) << c.header;
        auto sprite = engine::SpriteLibrary::FromSvgText(svg, "case");
        ASSERT_TRUE(sprite) << c.header;
        const engine::Texture2D& texture = *sprite->texture();
        EXPECT_TRUE(texture.isVector()) << c.header;
        // Sized from the header, the pixels wait for their first reader.
        EXPECT_EQ(texture.hasPixels(), !c.sizedFromHeader) << c.header;

        auto expected = engine::RasterizeSvgTexture(svg);
        ASSERT_TRUE(expected) << c.header;
        EXPECT_EQ(texture.width(), expected->width()) << c.header;
        EXPECT_EQ(texture.height(), expected->height()) << c.header;
        if (c.sizedFromHeader) {
            EXPECT_EQ(w, expected->width()) << c.header;
            EXPECT_EQ(ht, expected->height()) << c.header;
        }
        EXPECT_TRUE(texture.pixels32() == expected->pixels32()) << c.header;
        EXPECT_TRUE(texture.hasPixels());
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0) << c.header;
    }
}

TEST(SpriteLibrary, DeferredVectorPixelsAreMadeOnceForConcurrentReaders) {
    engine::testing::Harness h;
    auto sprite = engine::SpriteLibrary::FromSvgText(SvgWith("<svg width='100' height='90'>"), "shared");
    const engine::Texture2D& texture = *sprite->texture();
    ASSERT_FALSE(texture.hasPixels());
    std::vector<engine::Color32> seen[4];
    std::vector<std::thread> readers;
    for (auto& out : seen) readers.emplace_back([&texture, &out] { out = texture.GetPixels32(); });
    for (std::thread& t : readers) t.join();
    for (const auto& out : seen) EXPECT_TRUE(out == seen[0]);
    ASSERT_EQ(seen[0].size(), 100u * 90u);
    // The disc's centre (30, 25 from the top) is orange.
    const engine::Color32 disc = texture.GetPixel32(30, 90 - 1 - 25);
    EXPECT_EQ(disc.r, 0xFF);
    EXPECT_EQ(disc.a, 0xFF);
    // A write reaches a deferred texture as it reaches any other.
    auto painted = engine::SpriteLibrary::FromSvgText(SvgWith("<svg width='100' height='90'>"), "painted");
    painted->texture()->SetPixel32(99, 0, engine::Color32(1, 2, 3, 4));
    EXPECT_EQ(painted->texture()->GetPixel32(99, 0), engine::Color32(1, 2, 3, 4));
    EXPECT_EQ(painted->texture()->GetPixel32(30, 90 - 1 - 25), disc);
}

struct BadFileCase {
    const char* file;
    std::string bytes;
};

TEST(SpriteLibrary, DamagedFilesLogAndGiveThePlaceholder) {
    const std::vector<BadFileCase> cases = {
        {"broken.svg", "<svg this is not xml"},
        {"no_size.svg", "<svg><circle cx='5' cy='5' r='0'/></svg>"},
        {"empty.svg", ""},
        {"broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage that is no PNG chunk"},
        {"text.png", "hello"},
        {"picture.bmp", "BM"},
    };
    for (const BadFileCase& c : cases) {
        engine::testing::Harness h;
        std::filesystem::path file = h.dataDir() / c.file;
        std::ofstream(file, std::ios::binary) << c.bytes;
        auto sprite = engine::SpriteLibrary::LoadFile(file);
        EXPECT_TRUE(sprite->isPlaceholder()) << c.file;
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1) << c.file;
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, c.file)) << c.file;
    }
}

TEST(SpriteLibrary, PngKeepsItsPixelsRightSideUp) {
    engine::testing::Harness h;
    // Write a PNG through the screenshot path and read it back as a sprite.
    engine::Screen::SetSize(4, 2);
    render_test::MakeCamera(1.f, engine::Color(0.f, 0.f, 1.f, 1.f));
    // A red sprite covering only the top half of the 2-unit-tall view.
    auto& top = render_test::MakeSprite("top", render_test::SolidSprite({255, 0, 0, 255}, 400, 100), {0, 0.5f, 0});
    (void)top;
    h.Step();
    std::filesystem::path file = h.dataDir() / "shot.png";
    ASSERT_TRUE(h.Screenshot(file.string()));
    auto sprite = engine::SpriteLibrary::LoadFile(file);
    ASSERT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->texture()->width(), 4);
    EXPECT_EQ(sprite->texture()->GetPixel32(1, 1), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(sprite->texture()->GetPixel32(1, 0), engine::Color32(0, 0, 255, 255));
}

}  // namespace

namespace {

// The surface's pixels as RGBA bytes, row by row from the top.
std::vector<unsigned char> SurfaceBytes(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    std::vector<unsigned char> bytes;
    if (!rgba) return bytes;
    for (int row = 0; row < rgba->h; ++row) {
        const auto* at = static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch;
        bytes.insert(bytes.end(), at, at + static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return bytes;
}

}  // namespace

// A large picture drawn in bands is the picture drawn whole, up to edge anti-aliasing: gradients,
// curves and strokes that cross the bands' seams, a viewBox that moves and scales the art, a size
// of another shape than the file's; roots that leave a doubt are drawn whole.
TEST(SvgRaster, BandsMakeThePictureDrawnWhole) {
    const std::string art =
        "<defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0' y1='270' x2='0' y2='0'>"
        "<stop offset='0' stop-color='#1B2A5B'/><stop offset='1' stop-color='#F0A040'/></linearGradient>"
        "<radialGradient id='r'><stop offset='0' stop-color='#FFFFFF'/><stop offset='1' stop-color='#3050FF' "
        "stop-opacity='0'/></radialGradient></defs>"
        "<rect width='480' height='270' fill='url(#g)'/>"
        "<circle cx='240' cy='135' r='120' fill='url(#r)'/>"
        "<path d='M10 250 C 120 10, 360 10, 470 250' stroke='#E63946' stroke-width='9' fill='none'/>"
        "<ellipse cx='100' cy='70' rx='60' ry='33' fill='#2A9D8F' stroke='#000' stroke-width='2'/></svg>";
    struct BandCase {
        const char* what;
        std::string root;
        int width, height;
        bool banded;  // false: drawn whole, so equal to the byte (the surface may be smaller)
    };
    const std::vector<BandCase> cases = {
        {"file's shape", "<svg xmlns='http://www.w3.org/2000/svg' width='480' height='270' viewBox='0 0 480 270'>",
         1280, 720, true},
        {"no viewBox", "<svg xmlns='http://www.w3.org/2000/svg' width='480' height='270'>", 1920, 1080, true},
        {"viewBox moved and scaled", "<svg width='480px' height='270px' viewBox='-20 10 240 135' style='opacity:1'>",
         1280, 720, true},
        {"drawn taller than the file's shape", "<svg width='480' height='270' viewBox='0 0 480 270'>", 900, 1000, false},
        {"a row off the file's shape", "<svg width='480' height='270' viewBox='0 0 480 270'>", 1280, 721, false},
        {"preserveAspectRatio", "<svg width='480' height='270' viewBox='0 0 480 270' preserveAspectRatio='none'>",
         1280, 720, false},
        {"viewBox of another shape", "<svg width='480' height='270' viewBox='0 0 400 270'>", 1280, 720, false},
        {"size in other units", "<svg width='480pt' height='270pt' viewBox='0 0 480 270'>", 1280, 720, false},
    };
    for (const BandCase& c : cases) {
        const std::string svg = c.root + art;
        SDL_Surface* whole = engine::RasterizeSvgInBands(svg, c.width, c.height, 1);
        SDL_Surface* bands = engine::RasterizeSvgInBands(svg, c.width, c.height, 4);
        ASSERT_TRUE(whole && bands) << c.what;
        EXPECT_EQ(bands->w, whole->w) << c.what;
        EXPECT_EQ(bands->h, whole->h) << c.what;
        const std::vector<unsigned char> a = SurfaceBytes(whole), b = SurfaceBytes(bands);
        ASSERT_EQ(a.size(), b.size()) << c.what;
        int largest = 0;
        std::size_t apart = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int d = std::abs(a[i] - b[i]);
            largest = std::max(largest, d);
            if (d > 2) ++apart;
        }
        if (c.banded) {
            EXPECT_LE(largest, 8) << c.what;
            EXPECT_LE(apart, a.size() / 20000) << c.what;  // a few edge pixels at most
        } else {
            EXPECT_EQ(largest, 0) << c.what;
        }
        SDL_FreeSurface(whole);
        SDL_FreeSurface(bands);
    }
}

// Asked for a size of the art's own shape, the raster is that size: the rasterizer's float
// rounding would make some of them a pixel wider or taller, and every draw of such a raster is
// stretched by that pixel.
TEST(SvgRaster, ASizeOfTheArtsOwnShapeComesOutAtThatSize) {
    struct Art {
        int width, height;  // the file's own size
    };
    for (const Art art : {Art{160, 90}, Art{100, 100}, Art{300, 200}, Art{64, 48}, Art{250, 40}}) {
        const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(art.width) +
                                "' height='" + std::to_string(art.height) + "' viewBox='0 0 " + std::to_string(art.width) +
                                " " + std::to_string(art.height) + "'><rect width='" + std::to_string(art.width) +
                                "' height='" + std::to_string(art.height) + "' fill='#3050FF'/></svg>";
        int off = 0;
        for (int width = 8; width <= 480; ++width) {
            // The height of the art's shape at this width, where it comes out whole.
            const double exact = static_cast<double>(width) * art.height / art.width;
            const int height = static_cast<int>(std::lround(exact));
            if (height < 1 || std::fabs(exact - height) > 1e-9) continue;
            SDL_Surface* surface = engine::RasterizeSvg(svg, width, height);
            ASSERT_TRUE(surface);
            if (surface->w != width || surface->h != height) {
                ++off;
                ADD_FAILURE() << art.width << "x" << art.height << " art asked for " << width << "x" << height
                              << " came out " << surface->w << "x" << surface->h;
            }
            SDL_FreeSurface(surface);
        }
        EXPECT_EQ(off, 0);
    }
}
