// The offscreen device's fast ways of drawing, checked against what the pixels must be and against
// its plain way: one-colour rectangles as fills, rasters at the drawn size, stepped rasters while a
// size animates, the memory budget, preparing rasters before a frame and making them aside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color32.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/picture_compare.hpp"

using namespace engine;

namespace {

constexpr int kSize = 64;

std::shared_ptr<Texture2D> Solid(Color32 color, int w = 4, int h = 4) {
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(w) * h, color));
    texture->Apply();
    return texture;
}

// A disc on a transparent square, as vector art.
std::shared_ptr<Texture2D> Disc() {
    auto sprite = SpriteLibrary::FromSvgText(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
        R"(<circle cx="16" cy="16" r="14" fill="#E8463C"/></svg>)",
        "disc");
    EXPECT_TRUE(sprite && sprite->texture() && sprite->texture()->isVector());
    return sprite ? sprite->texture() : std::make_shared<Texture2D>(32, 32);
}

// The whole texture on the rectangle (x, y, w, h) in output pixels.
QuadDraw Quad(const Texture2D& texture, float x, float y, float w, float h, Color color = Color::white()) {
    QuadDraw quad;
    quad.texture = &texture;
    quad.corners = {Vector2{x, y}, Vector2{x + w, y}, Vector2{x + w, y + h}, Vector2{x, y + h}};
    quad.uvs = {Vector2{0.f, 0.f}, Vector2{1.f, 0.f}, Vector2{1.f, 1.f}, Vector2{0.f, 1.f}};
    quad.color = color;
    quad.rasterWidth = static_cast<int>(w);
    quad.rasterHeight = static_cast<int>(h);
    return quad;
}

struct Picture {
    std::vector<Color32> pixels;
    int width = 0;
    int height = 0;
    Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// One frame: a clear, then the quads.
Picture Draw(RenderDevice& device, const std::vector<QuadDraw>& quads, Color background) {
    device.BeginFrame(kSize, kSize);
    device.Clear(background);
    for (const QuadDraw& q : quads) device.DrawQuad(q);
    device.EndFrame();
    Picture p;
    EXPECT_TRUE(device.ReadPixels(p.pixels, p.width, p.height));
    return p;
}

void ExpectNear(Color32 actual, Color32 expected, int tolerance, const std::string& what) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << what;
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << what;
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << what;
}

struct FillCase {
    const char* name;
    Color32 texel;
    Color tint;
    Color background;
    Color32 inside;  // the pixel inside the rectangle
};

TEST(OffscreenDevice, OneColourRectanglesFillLikeTheirTintedCopy) {
    const FillCase cases[] = {
        {"opaque white tinted", Color32(255, 255, 255, 255), Color(1.f, 0.5f, 0.f, 1.f), Color::black(),
         Color32(255, 128, 0, 255)},
        {"half-transparent fade over grey", Color32(0, 0, 0, 255), Color(1.f, 1.f, 1.f, 0.5f),
         Color(200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f), Color32(100, 100, 100, 255)},
        {"faint tint over white", Color32(255, 255, 255, 255), Color(0.f, 0.f, 1.f, 8.f / 255.f), Color::white(),
         Color32(247, 247, 255, 255)},
        {"texture's own alpha", Color32(255, 0, 0, 128), Color::white(), Color::black(), Color32(128, 0, 0, 255)},
        {"fully transparent draws nothing", Color32(255, 0, 0, 255), Color(1.f, 0.f, 0.f, 0.f), Color::blue(),
         Color32(0, 0, 255, 255)},
    };
    for (const FillCase& c : cases) {
        auto texture = Solid(c.texel);
        // Edges at half pixels snap on their own: 10.5 -> 11, 30.4 -> 30.
        const QuadDraw quad = Quad(*texture, 10.5f, 20.f, 19.9f, 10.f, c.tint);
        auto fast = CreateOffscreenRenderDevice(kSize, kSize);
        auto plain = CreateOffscreenRenderDevice(kSize, kSize, OffscreenPath::Plain);
        const Picture a = Draw(*fast, {quad}, c.background);
        const Picture b = Draw(*plain, {quad}, c.background);
        ExpectNear(a.At(20, 25), c.inside, 1, c.name);
        ExpectNear(a.At(11, 20), c.inside, 1, std::string(c.name) + ": first column and row");
        ExpectNear(a.At(29, 29), c.inside, 1, std::string(c.name) + ": last column and row");
        ExpectNear(a.At(10, 25), b.At(10, 25), 0, std::string(c.name) + ": left of it");
        ExpectNear(a.At(30, 25), b.At(30, 25), 0, std::string(c.name) + ": right of it");
        ExpectNear(a.At(20, 30), b.At(20, 30), 0, std::string(c.name) + ": above it");
        const auto d = engine::testing::ComparePictures(a.pixels, b.pixels, kSize, kSize, {1, 255, 0.0});
        EXPECT_EQ(d.changed, 0) << c.name << ": " << d.Describe();
    }
}

TEST(OffscreenDevice, VectorArtIsRasterizedAtTheDrawnSizeOnce) {
    auto disc = Disc();
    auto device = CreateOffscreenRenderDevice(kSize, kSize);
    // The drawer asks for a 16 px raster, but the quad covers 40 x 40 pixels: that is the raster.
    QuadDraw quad = Quad(*disc, 4.f, 4.f, 40.f, 40.f);
    quad.rasterWidth = quad.rasterHeight = 16;
    const Picture first = Draw(*device, {quad}, Color::black());
    EXPECT_EQ(device->rastersMade(), 1);
    // Its CPU raster and the premultiplied copy the compositor blends; no SDL texture, as no
    // copy needs SDL.
    EXPECT_EQ(device->rasterBytes(), std::size_t{40} * 40 * 4 * 2);
    for (int frame = 0; frame < 5; ++frame) Draw(*device, {quad}, Color::black());
    EXPECT_EQ(device->rastersMade(), 1);
    // The middle of the disc is its colour, the corner of the square is the background.
    ExpectNear(first.At(24, 24), Color32(232, 70, 60, 255), 2, "centre");
    ExpectNear(first.At(5, 5), Color32(0, 0, 0, 255), 0, "corner");
    // Mirrored, it is SDL's copy to make: the texture comes with it, from the same raster.
    QuadDraw mirrored = quad;
    std::swap(mirrored.uvs[0], mirrored.uvs[1]);
    std::swap(mirrored.uvs[2], mirrored.uvs[3]);
    const Picture flipped = Draw(*device, {mirrored}, Color::black());
    EXPECT_EQ(device->rastersMade(), 1);
    EXPECT_EQ(device->rasterBytes(), std::size_t{40} * 40 * 4 * 3);
    ExpectNear(flipped.At(24, 24), Color32(232, 70, 60, 255), 2, "mirrored centre");
}

// One frame of a 256 px square output with `texture` drawn `size` px large at its corner.
void DrawSquareFrame(RenderDevice& device, const Texture2D& texture, int size) {
    device.BeginFrame(kSize * 4, kSize * 4);
    device.Clear(Color::black());
    device.DrawQuad(Quad(texture, 0.f, 0.f, static_cast<float>(size), static_cast<float>(size)));
    device.EndFrame();
}

TEST(OffscreenDevice, AGrowingSpriteUsesSteppedRastersUntilItSettles) {
    auto disc = Disc();
    auto device = CreateOffscreenRenderDevice(kSize * 4, kSize * 4);
    auto frame = [&](int size) { DrawSquareFrame(*device, *disc, size); };
    // 100 .. 129 px over frames 1 to 30: 100 exactly; a new size on the frame after a new size is
    // changing, so from 101 on the sprite is drawn from the 100 px raster while that is magnified
    // by at most a quarter (steps 108 and 118 of eight per doubling); the 128 px step (for 118-128,
    // frame 19) would magnify it more, so that one is made on a worker, in place on frame 21 (the
    // frames between stretch the 100 px raster a little further); 140 (129, frame 30) is drawn
    // from 128.
    std::vector<long long> made;
    for (int i = 0; i < 30; ++i) {
        frame(100 + i);
        made.push_back(device->rastersMade());
    }
    EXPECT_EQ(made[19], 1) << "frame 20";
    EXPECT_EQ(made[20], 2) << "frame 21";
    EXPECT_EQ(device->rastersMade(), 2);
    // Held at 129 px: drawn from the 128 px step while two of the new sizes lie within the last 30
    // frames; on frame 50 only frame 30's does, and the sprite settles at exactly 129 px, a raster
    // over a frame's share: made on a worker, in place on frame 52.
    for (int i = 0; i < 21; ++i) frame(129);
    EXPECT_EQ(device->rastersMade(), 2);
    frame(129);
    EXPECT_EQ(device->rastersMade(), 3);
    for (int i = 0; i < 10; ++i) frame(129);
    EXPECT_EQ(device->rastersMade(), 3);
}

// A settled picture that takes a new size is drawn from the size it has while a worker makes the
// new one; a jump it would blur at (past half again) is made at once. Either way it ends at its
// own size, as the plain path draws it.
TEST(OffscreenDevice, ASettledPictureAtANewSizeIsDrawnFromItsOldOneUntilItsRasterIsMade) {
    struct JumpCase {
        const char* what;
        int to;               // px, from 60
        int madeOnJumpFrame;  // rasters made by the frame of the jump
    };
    const std::vector<JumpCase> cases = {
        {"by a third: on a worker", 80, 1},
        {"shrinking by a third: on a worker", 40, 1},
        {"doubling: at once", 120, 2},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto disc = Disc();
        auto device = CreateOffscreenRenderDevice(kSize * 4, kSize * 4);
        for (int i = 0; i < 40; ++i) DrawSquareFrame(*device, *disc, 60);
        ASSERT_EQ(device->rastersMade(), 1);
        DrawSquareFrame(*device, *disc, c.to);
        EXPECT_EQ(device->rastersMade(), c.madeOnJumpFrame);
        for (int i = 0; i < 40; ++i) DrawSquareFrame(*device, *disc, c.to);
        Picture settled, plain;
        ASSERT_TRUE(device->ReadPixels(settled.pixels, settled.width, settled.height));
        auto reference = CreateOffscreenRenderDevice(kSize * 4, kSize * 4, OffscreenPath::Plain);
        DrawSquareFrame(*reference, *disc, c.to);
        ASSERT_TRUE(reference->ReadPixels(plain.pixels, plain.width, plain.height));
        const auto d = engine::testing::ComparePictures(settled.pixels, plain.pixels, kSize * 4, kSize * 4);
        EXPECT_TRUE(d.Matches()) << d.Describe();
    }
}

// An overlay's pass over a frame (the ad banner) is no frame of its own: a raster on a worker is
// due as many frames later with it as without it, and it keeps nothing from being released.
TEST(OffscreenDevice, AnOverlayPassDoesNotCountAsAFrame) {
    for (const bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "with an overlay pass" : "without");
        auto disc = Disc();
        auto banner = Solid(Color32{40, 90, 200, 255});
        auto device = CreateOffscreenRenderDevice(kSize * 4, kSize * 4);
        auto frame = [&](int size) {
            DrawSquareFrame(*device, *disc, size);
            if (!overlay) return;
            device->BeginOverlay(kSize * 4, kSize * 4);
            device->DrawQuad(Quad(*banner, 0.f, 200.f, 256.f, 56.f));
            device->EndFrame();
        };
        // As in the growing sprite above: the settled 129 px raster is in place on frame 52.
        for (int i = 0; i < 30; ++i) frame(100 + i);
        for (int i = 0; i < 21; ++i) frame(129);
        const long long before = device->rastersMade();
        frame(129);
        EXPECT_EQ(device->rastersMade(), before + 1);
    }
}

// While its size animates, a picture is drawn scaled from a raster of another size; the
// compositor does that on the fast path and must draw what the plain path draws, also half faded
// and tinted (a particle changes colour and size at once).
TEST(OffscreenDevice, ASteppedRasterDrawnScaledMatchesThePlainPath) {
    auto disc = Disc();
    constexpr int kScreen = kSize * 4;
    struct TintCase {
        const char* name;
        Color color;
        int minRed;  // the disc's middle is at least this red
    };
    const TintCase cases[] = {
        {"white", Color(1.f, 1.f, 1.f, 1.f), 220},
        {"half faded", Color(1.f, 1.f, 1.f, 0.5f), 120},
        {"tinted", Color(0.9f, 0.6f, 0.3f, 1.f), 190},
        {"tinted and faded", Color(0.8f, 0.85f, 0.9f, 0.3f), 70},
    };
    // A spark-sized disc as well as a large one (a tinted draw of few pixels works its products out).
    for (const int base : {100, 16})
    for (const TintCase& c : cases) {
        SCOPED_TRACE(base);
        auto fast = CreateOffscreenRenderDevice(kScreen, kScreen);
        auto plain = CreateOffscreenRenderDevice(kScreen, kScreen, OffscreenPath::Plain);
        Picture a, b;
        for (int i = 0; i < 6; ++i) {
            // base .. base + 5 px: from the second size on, drawn scaled from the first raster.
            const float size = static_cast<float>(base + i);
            const QuadDraw quad = Quad(*disc, 7.f, 9.f, size, size, c.color);
            for (auto* device : {fast.get(), plain.get()}) {
                device->BeginFrame(kScreen, kScreen);
                device->Clear(Color(0.1f, 0.2f, 0.3f, 1.f));
                device->DrawQuad(quad);
                device->EndFrame();
            }
        }
        ASSERT_TRUE(fast->ReadPixels(a.pixels, a.width, a.height));
        ASSERT_TRUE(plain->ReadPixels(b.pixels, b.width, b.height));
        const auto d = engine::testing::ComparePictures(a.pixels, b.pixels, kScreen, kScreen);
        EXPECT_TRUE(d.Matches()) << c.name << ": " << d.Describe();
        EXPECT_EQ(d.offEdge, 0) << c.name << ": " << d.Describe();
        // The disc's middle matches the plain path closely, not just within the edge tolerance.
        const int middle = base / 2 + 2;
        const Color32 inside = a.At(7 + middle, 9 + middle);
        ExpectNear(inside, b.At(7 + middle, 9 + middle), 2, std::string(c.name) + " middle");
        EXPECT_GT(inside.r, c.minRed) << c.name;
        ExpectNear(a.At(2, 2), Color32(26, 51, 77, 255), 1, std::string(c.name) + " background");
    }
}

// A camera zoom changes every picture's size at once. While sizes change (from the second frame of
// the zoom), pictures are drawn from the rasters they have; once they settle, the new rasters come
// a share of pixels per frame, and one larger than a share is made on a worker and put in place on
// a fixed later frame.
TEST(OffscreenDevice, AZoomMakesNoRastersWhileItMovesAndSpreadsThemOnceItSettles) {
    auto small = Disc();
    auto large = Disc();  // a source of its own
    constexpr int kScreen = 1024;
    auto device = CreateOffscreenRenderDevice(kScreen, kScreen);
    auto quads = [&](float size, float largeSize) {
        std::vector<QuadDraw> q;
        for (int i = 0; i < 6; ++i) q.push_back(Quad(*small, i * 160.f, 700.f, size, size));
        q.push_back(Quad(*large, 0.f, 0.f, largeSize, largeSize));
        return q;
    };
    auto draw = [&](RenderDevice& d, const std::vector<QuadDraw>& q) {
        d.BeginFrame(kScreen, kScreen);
        d.Clear(Color::black());
        for (const QuadDraw& quad : q) d.DrawQuad(quad);
        d.EndFrame();
    };
    std::vector<long long> made;  // rasters made after each frame
    // First appearance (frame 1): both made at once, there is nothing else to draw them from.
    draw(*device, quads(150.f, 600.f));
    made.push_back(device->rastersMade());
    // Zooming out over frames 2-21: a new size on the frame after the first raster is changing, so
    // from frame 2 both are drawn from what they have (scaled down) and nothing is made.
    for (int i = 1; i <= 20; ++i) {
        draw(*device, quads(150.f - 1.5f * i, 600.f - 6.f * i));
        made.push_back(device->rastersMade());
    }
    // Held still from frame 22: each settles when its last size changes have left the churn window;
    // the small discs are made at once (frame 40), the large one on a worker (handed out on frame
    // 39, due frame 54: one frame to start, one per share of its pixels).
    for (int i = 0; i < 40; ++i) {
        draw(*device, quads(120.f, 480.f));
        made.push_back(device->rastersMade());
    }
    auto at = [&made](int frame) { return made[static_cast<std::size_t>(frame - 1)]; };
    EXPECT_EQ(at(1), 2);
    EXPECT_EQ(at(2), 2);
    EXPECT_EQ(at(39), 2) << "nothing made while the zoom moves or within the churn window";
    EXPECT_EQ(at(40), 3);
    EXPECT_EQ(at(53), 3);
    EXPECT_EQ(at(54), 4);
    EXPECT_EQ(at(61), 4);
    // Settled, the frame is what the plain path draws.
    Picture a, b;
    ASSERT_TRUE(device->ReadPixels(a.pixels, a.width, a.height));
    auto plain = CreateOffscreenRenderDevice(kScreen, kScreen, OffscreenPath::Plain);
    draw(*plain, quads(120.f, 480.f));
    ASSERT_TRUE(plain->ReadPixels(b.pixels, b.width, b.height));
    const auto d = engine::testing::ComparePictures(a.pixels, b.pixels, kScreen, kScreen);
    EXPECT_TRUE(d.Matches()) << d.Describe();
}

// A wholly transparent draw (a panel fading in starts at alpha 0) makes no raster.
TEST(OffscreenDevice, AnInvisibleDrawMakesNoRaster) {
    auto disc = Disc();
    auto device = CreateOffscreenRenderDevice(kSize, kSize);
    const Picture p = Draw(*device, {Quad(*disc, 4.f, 4.f, 40.f, 40.f, Color(1.f, 1.f, 1.f, 0.f))}, Color::black());
    EXPECT_EQ(device->rastersMade(), 0);
    ExpectNear(p.At(24, 24), Color32(0, 0, 0, 255), 0, "nothing drawn");
    Draw(*device, {Quad(*disc, 4.f, 4.f, 40.f, 40.f, Color(1.f, 1.f, 1.f, 0.5f))}, Color::black());
    EXPECT_EQ(device->rastersMade(), 1);
}

TEST(OffscreenDevice, APictureBeyondTheEdgeIsRasterizedAsideAndTakenWhenItComesIn) {
    auto disc = Disc();
    auto device = CreateOffscreenRenderDevice(kSize, kSize);
    // Wholly left of the target, then wholly below it: neither a prepare nor a frame makes it.
    const QuadDraw beyond = Quad(*disc, -50.f, 10.f, 40.f, 40.f);
    device->Prepare(beyond);
    device->FinishPrepare();
    EXPECT_EQ(device->rastersMade(), 0);
    const Picture hidden = Draw(*device, {beyond, Quad(*disc, 10.f, -45.f, 40.f, 40.f)}, Color::black());
    EXPECT_EQ(device->rastersMade(), 0);
    for (int x = 0; x < kSize; x += 7) ExpectNear(hidden.At(x, x), Color32(0, 0, 0, 255), 0, "nothing shows");

    // It slides in: its raster, made meanwhile, is the one it draws from, as the plain path draws it.
    const QuadDraw in = Quad(*disc, 10.f, 10.f, 40.f, 40.f);
    const Picture shown = Draw(*device, {in}, Color::black());
    EXPECT_EQ(device->rastersMade(), 1);
    auto plain = CreateOffscreenRenderDevice(kSize, kSize, OffscreenPath::Plain);
    const Picture reference = Draw(*plain, {in}, Color::black());
    const auto d = engine::testing::ComparePictures(shown.pixels, reference.pixels, kSize, kSize);
    EXPECT_TRUE(d.Matches()) << d.Describe();
    for (int frame = 0; frame < 3; ++frame) Draw(*device, {in}, Color::black());
    EXPECT_EQ(device->rastersMade(), 1);
}

TEST(OffscreenDevice, RastersStartedAsideAreTakenByTheDrawsThatNeedThem) {
    auto disc = Disc();
    auto other = Disc();
    auto device = CreateOffscreenRenderDevice(kSize, kSize);
    const std::vector<QuadDraw> quads = {Quad(*disc, 2.f, 2.f, 30.f, 30.f), Quad(*other, 30.f, 30.f, 24.f, 24.f)};
    for (const QuadDraw& q : quads) device->PrepareAside(q);
    EXPECT_EQ(device->rastersMade(), 0);  // nothing made or waited for on this thread
    const Picture p = Draw(*device, quads, Color::black());
    EXPECT_EQ(device->rastersMade(), 2);
    auto plain = CreateOffscreenRenderDevice(kSize, kSize, OffscreenPath::Plain);
    const Picture reference = Draw(*plain, quads, Color::black());
    const auto d = engine::testing::ComparePictures(p.pixels, reference.pixels, kSize, kSize);
    EXPECT_TRUE(d.Matches()) << d.Describe();
    // A picture with a raster is left to its draw.
    device->PrepareAside(quads[0]);
    Draw(*device, quads, Color::black());
    EXPECT_EQ(device->rastersMade(), 2);
}

TEST(OffscreenDevice, TheBudgetLetsTheLeastRecentlyDrawnRastersGo) {
    auto red = Solid(Color32(255, 0, 0, 255), 16, 16);
    auto green = Solid(Color32(0, 255, 0, 255), 16, 16);
    auto blue = Solid(Color32(0, 0, 255, 255), 16, 16);
    auto device = CreateOffscreenRenderDevice(kSize, kSize);
    // Each raster's pixels (a one-colour one is drawn as a fill, so it never needs an SDL texture).
    constexpr std::size_t kOne = 16 * 16 * 4;
    device->SetRasterBudget(2 * kOne);
    Draw(*device, {Quad(*red, 0, 0, 16, 16)}, Color::black());
    Draw(*device, {Quad(*green, 0, 0, 16, 16)}, Color::black());
    EXPECT_EQ(device->rasterCount(), 2);
    // A third goes past the budget: the least recently drawn (red) makes room.
    const Picture p = Draw(*device, {Quad(*blue, 0, 0, 16, 16)}, Color::black());
    EXPECT_EQ(device->rasterCount(), 2);
    EXPECT_EQ(device->rasterBytes(), 2 * kOne);
    ExpectNear(p.At(8, 8), Color32(0, 0, 255, 255), 0, "blue drawn");
    EXPECT_EQ(device->rastersMade(), 3);
    // Red comes back: made again, green goes.
    Draw(*device, {Quad(*red, 0, 0, 16, 16)}, Color::black());
    EXPECT_EQ(device->rastersMade(), 4);
    Draw(*device, {Quad(*blue, 0, 0, 16, 16)}, Color::black());
    EXPECT_EQ(device->rastersMade(), 4);
    // What one frame draws stays, even past the budget.
    const Picture all = Draw(*device, {Quad(*red, 0, 0, 16, 16), Quad(*green, 16, 0, 16, 16), Quad(*blue, 32, 0, 16, 16)},
                             Color::black());
    EXPECT_EQ(device->rasterCount(), 3);
    ExpectNear(all.At(8, 8), Color32(255, 0, 0, 255), 0, "red");
    ExpectNear(all.At(24, 8), Color32(0, 255, 0, 255), 0, "green");
    ExpectNear(all.At(40, 8), Color32(0, 0, 255, 255), 0, "blue");
}

TEST(OffscreenDevice, PreparedRastersLeaveTheFrameNothingToMake) {
    auto disc = Disc();
    auto other = Disc();
    auto device = CreateOffscreenRenderDevice(kSize, kSize);
    const std::vector<QuadDraw> quads = {Quad(*disc, 0, 0, 30, 30), Quad(*disc, 32, 0, 20, 20),
                                         Quad(*other, 0, 32, 24, 24, Color(0.5f, 1.f, 1.f, 1.f))};
    for (const QuadDraw& q : quads) device->Prepare(q);
    device->FinishPrepare();
    const long long prepared = device->rastersMade();
    // Three vector rasters and the tinted copy of the third.
    EXPECT_EQ(prepared, 4);
    const Picture p = Draw(*device, quads, Color::black());
    EXPECT_EQ(device->rastersMade(), prepared);
    auto plain = CreateOffscreenRenderDevice(kSize, kSize, OffscreenPath::Plain);
    const Picture reference = Draw(*plain, quads, Color::black());
    const auto d = engine::testing::ComparePictures(p.pixels, reference.pixels, kSize, kSize);
    EXPECT_TRUE(d.Matches()) << d.Describe();
}

// A picture prepared with its scene but kept hidden (see-through) until much later keeps its
// raster while it is kept, also at another size than the one it was made at (a zoom in between),
// and shows then without a new raster; one not kept is released as unused and made again.
TEST(OffscreenDevice, AKeptHiddenPictureShowsLaterWithoutANewRaster) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "not kept");
        auto disc = Disc();
        auto device = CreateOffscreenRenderDevice(kSize, kSize);
        const QuadDraw shown = Quad(*disc, 4.f, 4.f, 40.f, 40.f);
        device->Prepare(shown);
        device->FinishPrepare();
        EXPECT_EQ(device->rastersMade(), 1);
        // 300 frames (well past the frames an unused raster is held) drawing something else, the
        // hidden picture at a slightly larger size.
        auto hidden = Quad(*disc, 4.f, 4.f, 42.f, 42.f, Color(1.f, 1.f, 1.f, 0.f));
        auto other = Solid(Color32(0, 0, 255, 255), 8, 8);
        for (int frame = 0; frame < 300; ++frame) {
            device->BeginFrame(kSize, kSize);
            device->Clear(Color::black());
            device->DrawQuad(Quad(*other, 50.f, 50.f, 8.f, 8.f));
            if (kept) device->KeepRaster(hidden);
            device->EndFrame();
        }
        const long long before = device->rastersMade();
        const Picture p = Draw(*device, {shown}, Color::black());
        EXPECT_EQ(device->rastersMade(), kept ? before : before + 1);
        ExpectNear(p.At(24, 24), Color32(232, 70, 60, 255), 2, "the picture shows");
    }
}

TEST(OffscreenDevice, APrepareInsideAFrameLeavesPicturesWithARasterToTheDrawsShare) {
    auto disc = Disc();
    auto fresh = Disc();
    auto device = CreateOffscreenRenderDevice(kSize, kSize);
    // At the load: the disc at 30 px.
    device->Prepare(Quad(*disc, 0, 0, 30, 30));
    device->FinishPrepare();
    ASSERT_EQ(device->rastersMade(), 1);
    // The first frame's prepare: the disc moved by a fraction and covers 31 px, the other disc is
    // new. Only the new one is made; the moved one is the draw's to make.
    const std::vector<QuadDraw> quads = {Quad(*disc, 0.4f, 0, 30.2f, 30), Quad(*fresh, 32, 32, 20, 20)};
    for (const QuadDraw& q : quads) device->Prepare(q);
    device->FinishPrepare(true);
    const long long inFrame = device->rastersMade();
    // The same outside a frame makes both.
    auto other = CreateOffscreenRenderDevice(kSize, kSize);
    other->Prepare(Quad(*disc, 0, 0, 30, 30));
    other->FinishPrepare();
    for (const QuadDraw& q : quads) other->Prepare(q);
    other->FinishPrepare();
    EXPECT_GE(inFrame, 2);  // the new disc is made
    EXPECT_LT(inFrame, other->rastersMade());

    // Its frame's share makes the moved disc at its own size: the frame matches the plain path.
    const Picture p = Draw(*device, quads, Color::black());
    EXPECT_EQ(device->rastersMade(), other->rastersMade());
    auto plain = CreateOffscreenRenderDevice(kSize, kSize, OffscreenPath::Plain);
    const Picture reference = Draw(*plain, quads, Color::black());
    const auto d = engine::testing::ComparePictures(p.pixels, reference.pixels, kSize, kSize);
    EXPECT_TRUE(d.Matches()) << d.Describe();
}

}  // namespace
