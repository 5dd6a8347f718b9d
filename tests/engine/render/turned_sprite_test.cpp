// Turned sprites take the rotated-copy path and sheared ones the triangle path; both must put the
// texture's parts where the transform says. The draw list kept between frames must follow every
// change of sorting keys and of the set of renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/screen.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/testing/harness.hpp"
#include "render_test_support.hpp"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using render_test::Frame;

const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kWhite{255, 255, 255, 255};
const Color32 kBackground{0, 0, 0, 255};

// 100 x 100 px, one unit: red lower left, green lower right, blue upper right, white upper left.
std::shared_ptr<engine::Sprite> QuadrantSprite() {
    auto texture = std::make_shared<engine::Texture2D>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool right = x >= 50, up = y >= 50;
            texture->SetPixel32(x, y, up ? (right ? kBlue : kWhite) : (right ? kGreen : kRed));
        }
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 100, 100));
}

struct TurnCase {
    const char* what;
    float angle;        // degrees about z
    Vector3 scale;      // the sprite's local scale
    bool flipX;
    float parentAngle;  // a turned parent with a non-uniform child scale shears the quad
};

TEST(TurnedSprite, CornersLandWhereTheTransformPutsThem) {
    // 400 x 400 screen, camera size 2: 100 px per unit, the origin at pixel (200, 200).
    const std::vector<TurnCase> cases = {
        {"upright", 0.f, {1, 1, 1}, false, 0.f},
        {"turned 30 degrees", 30.f, {1, 1, 1}, false, 0.f},
        {"turned 90 degrees", 90.f, {1, 1, 1}, false, 0.f},
        {"turned 200 degrees", 200.f, {1, 1, 1}, false, 0.f},
        {"turned and stretched", -50.f, {2, 0.8f, 1}, false, 0.f},
        {"turned and mirrored", 30.f, {1, 1, 1}, true, 0.f},
        {"mirrored by a negative scale", 120.f, {-1.5f, 1, 1}, false, 0.f},
        {"sheared by a turned parent", 0.f, {2, 0.7f, 1}, false, 35.f},
    };
    // Probes in the texture's own units (the sprite is 1 x 1 around its centre).
    struct Probe {
        Vector2 at;
        Color32 expected;
    };
    const std::vector<Probe> probes = {
        {{-0.4f, -0.4f}, kRed},  {{0.4f, -0.4f}, kGreen}, {{0.4f, 0.4f}, kBlue},  {{-0.4f, 0.4f}, kWhite},
        {{-0.2f, -0.3f}, kRed},  {{0.3f, -0.2f}, kGreen}, {{0.2f, 0.3f}, kBlue},  {{-0.3f, 0.2f}, kWhite},
        {{-0.58f, 0.f}, kBackground}, {{0.f, 0.58f}, kBackground},
    };
    const auto sprite = QuadrantSprite();
    for (const TurnCase& c : cases) {
        engine::testing::Harness h;
        engine::Screen::SetSize(400, 400);
        engine::Camera& camera = render_test::MakeCamera(2.f, engine::Color::black());
        auto& parent = engine::GameObject::Create("parent");
        parent.transform().SetLocalEulerAngles({0, 0, c.parentAngle});
        auto& r = render_test::MakeSprite("quadrants", sprite);
        r.transform().SetParent(&parent.transform(), false);
        r.transform().SetLocalEulerAngles({0, 0, c.angle});
        r.transform().SetLocalScale(c.scale);
        r.flipX = c.flipX;
        h.Step();
        Frame frame = render_test::ReadFrame();
        for (const Probe& p : probes) {
            const Vector3 local{c.flipX ? -p.at.x : p.at.x, p.at.y, 0.f};
            const Vector3 screen = camera.WorldToScreenPoint(r.transform().TransformPoint(local));
            const int x = static_cast<int>(std::floor(screen.x)), y = static_cast<int>(std::floor(screen.y));
            ASSERT_TRUE(x >= 0 && x < 400 && y >= 0 && y < 400) << c.what;
            EXPECT_EQ(frame.At(x, y), p.expected) << c.what << ": texture point " << p.at.x << "," << p.at.y
                                                  << " at pixel " << x << "," << y;
        }
    }
}

// A picture that keeps its turn from frame to frame is turned once and then blended from that
// turned copy: the frames after the first (drawn by SDL directly) match it, also half faded, and a
// turn that changes goes on drawing where the transform puts it.
TEST(TurnedSprite, ALaterFrameDrawnFromTheKeptTurnMatchesTheFirst) {
    struct KeptCase {
        const char* what;
        float angle;
        bool flipX;
        float opacity;
    };
    const std::vector<KeptCase> cases = {
        {"turned 30 degrees", 30.f, false, 1.f},
        {"turned 200 degrees", 200.f, false, 1.f},
        {"turned and mirrored", 65.f, true, 1.f},
        {"turned and half faded", -40.f, false, 0.5f},
    };
    const auto sprite = QuadrantSprite();
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Harness h;
        engine::Screen::SetSize(400, 400);
        render_test::MakeCamera(2.f, engine::Color(0.1f, 0.2f, 0.3f, 1.f));
        auto& r = render_test::MakeSprite("quadrants", sprite, {0.37f, -0.21f, 0.f});
        r.transform().SetLocalEulerAngles({0, 0, c.angle});
        r.flipX = c.flipX;
        r.SetHologramOpacity(c.opacity);
        h.Step();
        const Frame first = render_test::ReadFrame();
        for (int frame = 0; frame < 3; ++frame) {
            h.Step();
            const Frame later = render_test::ReadFrame();
            int worst = 0;
            for (std::size_t i = 0; i < first.pixels.size(); ++i) {
                const Color32 a = first.pixels[i], b = later.pixels[i];
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
            EXPECT_LE(worst, 2) << "frame " << frame + 2;
        }
    }
    // A turn that changes every frame still lands where it should: the red quarter follows it.
    engine::testing::Harness h;
    engine::Screen::SetSize(400, 400);
    engine::Camera& camera = render_test::MakeCamera(2.f, engine::Color::black());
    auto& r = render_test::MakeSprite("quadrants", sprite);
    for (const float angle : {10.f, 10.f, 10.f, 100.f, 100.f, 190.f}) {
        r.transform().SetLocalEulerAngles({0, 0, angle});
        h.Step();
        const Vector3 at = camera.WorldToScreenPoint(r.transform().TransformPoint({-0.3f, -0.3f, 0.f}));
        EXPECT_EQ(render_test::ReadFrame().At(static_cast<int>(at.x), static_cast<int>(at.y)), kRed) << angle;
    }
}

// The same quadrants as vector art, whose rasters step while it grows.
std::shared_ptr<engine::Sprite> VectorQuadrantSprite() {
    return engine::SpriteLibrary::FromSvgText(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<rect x="0" y="0" width="50" height="50" fill="#FFFFFF"/><rect x="50" y="0" width="50" height="50" fill="#0000FF"/>)"
        R"(<rect x="0" y="50" width="50" height="50" fill="#FF0000"/><rect x="50" y="50" width="50" height="50" fill="#00FF00"/>)"
        R"(</svg>)",
        "vector quadrants");
}

// While a turned picture grows (a camera zoom) it is drawn from its kept turn scaled, in place:
// each quarter lands where the transform puts it, edges included, across a new copy made when it
// has grown by a quarter and across new rasters of vector art. Once its size holds, the frame is
// the one SDL draws at that size directly.
TEST(TurnedSprite, AGrowingTurnIsDrawnFromItsKeptCopyInPlaceAndExactOnceItHolds) {
    struct Probe {
        Vector2 at;  // the sprite's own units (1 x 1 around its centre)
        Color32 expected;
    };
    const std::vector<Probe> probes = {
        {{-0.3f, -0.3f}, kRed},   {{0.3f, -0.3f}, kGreen},   {{0.3f, 0.3f}, kBlue},    {{-0.3f, 0.3f}, kWhite},
        {{-0.46f, -0.2f}, kRed},  {{0.2f, -0.46f}, kGreen},  {{0.46f, 0.2f}, kBlue},   {{-0.2f, 0.46f}, kWhite},
        {{-0.54f, 0.f}, kBackground}, {{0.f, -0.54f}, kBackground}, {{0.54f, 0.1f}, kBackground}, {{0.1f, 0.54f}, kBackground},
    };
    const Vector3 position{0.13f, -0.07f, 0.f};
    constexpr float kAngle = 25.f;
    // Grows by 3 % a frame for `frames` frames, then holds for four.
    auto grow = [&](const std::shared_ptr<engine::Sprite>& sprite, int frames, float& scale) {
        engine::testing::Harness h;
        engine::Screen::SetSize(400, 400);
        engine::Camera& camera = render_test::MakeCamera(2.f, engine::Color::black());
        auto& r = render_test::MakeSprite("quadrants", sprite, position);
        r.transform().SetLocalEulerAngles({0, 0, kAngle});
        for (int i = 0; i < 3; ++i) h.Step();
        for (int frame = 1; frame <= frames; ++frame) {
            scale *= 1.03f;
            r.transform().SetLocalScale({scale, scale, 1});
            h.Step();
            const Frame f = render_test::ReadFrame();
            for (const Probe& p : probes) {
                const Vector3 at = camera.WorldToScreenPoint(r.transform().TransformPoint({p.at.x, p.at.y, 0.f}));
                EXPECT_EQ(f.At(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))), p.expected)
                    << "growing frame " << frame << ", texture point " << p.at.x << "," << p.at.y;
            }
        }
        for (int i = 0; i < 4; ++i) h.Step();
        return render_test::ReadFrame();
    };
    {
        SCOPED_TRACE("vector art");
        float scale = 1.f;
        grow(VectorQuadrantSprite(), 20, scale);
    }
    float scale = 1.f;
    const Frame held = grow(QuadrantSprite(), 12, scale);
    // A picture of its own, so that nothing kept for the first one is drawn.
    engine::testing::Harness h;
    engine::Screen::SetSize(400, 400);
    render_test::MakeCamera(2.f, engine::Color::black());
    auto& r = render_test::MakeSprite("quadrants", QuadrantSprite(), position);
    r.transform().SetLocalEulerAngles({0, 0, kAngle});
    r.transform().SetLocalScale({scale, scale, 1});
    h.Step();
    const Frame direct = render_test::ReadFrame();
    ASSERT_EQ(direct.pixels.size(), held.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < direct.pixels.size(); ++i) {
        const Color32 a = direct.pixels[i], b = held.pixels[i];
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(worst, 2);
}

TEST(TurnedSprite, TintAndOpacityReachTheTurnedCopy) {
    engine::testing::Harness h;
    engine::Screen::SetSize(200, 100);
    render_test::MakeCamera(1.f, engine::Color::black());
    auto& tinted = render_test::MakeSprite("tinted", render_test::SolidSprite(kWhite), {-1.f, 0.f, 0.f});
    auto& plain = render_test::MakeSprite("plain", render_test::SolidSprite(kWhite), {1.f, 0.f, 0.f});
    for (auto* r : {&tinted, &plain}) r->transform().SetLocalEulerAngles({0, 0, 40});
    tinted.color = engine::Color(0.f, 1.f, 0.f, 1.f);
    tinted.SetHologramOpacity(0.5f);
    h.Step();
    // Drawn twice so a modulation kept from the first frame is checked too.
    h.Step();
    Frame frame = render_test::ReadFrame();
    const Color32 t = frame.At(50, 50);
    EXPECT_EQ(t.r, 0);
    EXPECT_NEAR(t.g, 128, 3);
    EXPECT_EQ(t.b, 0);
    EXPECT_EQ(frame.At(150, 50), kWhite);
}

// Turned pictures wholly beyond one edge of the screen are not drawn; those whose corners all lie
// outside but on different sides (one that covers the screen) or that reach in are.
TEST(TurnedSprite, OnlyPicturesWhollyBeyondAnEdgeAreLeftOut) {
    struct EdgeCase {
        const char* what;
        Vector3 position;  // units; 100 px per unit, the screen 400 x 400 around the origin
        float scale;
        std::vector<std::pair<int, int>> covered;  // pixels the picture must cover
    };
    const std::vector<EdgeCase> cases = {
        {"covering the screen, every corner outside", {0, 0, 0}, 10.f, {{5, 5}, {394, 5}, {5, 394}, {394, 394}, {200, 200}}},
        {"reaching in from the left", {-2.3f, 0, 0}, 1.f, {{5, 200}}},
        {"reaching in from the top", {0, 2.3f, 0}, 1.f, {{200, 394}}},
    };
    for (const EdgeCase& c : cases) {
        engine::testing::Harness h;
        engine::Screen::SetSize(400, 400);
        render_test::MakeCamera(2.f, engine::Color::black());
        auto& r = render_test::MakeSprite("turned", render_test::SolidSprite(kWhite), c.position);
        r.transform().SetLocalEulerAngles({0, 0, 30});
        r.transform().SetLocalScale({c.scale, c.scale, 1});
        h.Step();
        Frame frame = render_test::ReadFrame();
        for (auto [x, y] : c.covered) EXPECT_EQ(frame.At(x, y), kWhite) << c.what << " at " << x << "," << y;
    }
    // Wholly beyond the right edge: the frame stays the background, and the picture shows once it
    // comes in.
    engine::testing::Harness h;
    engine::Screen::SetSize(400, 400);
    render_test::MakeCamera(2.f, engine::Color::black());
    auto& r = render_test::MakeSprite("turned", render_test::SolidSprite(kWhite), {2.8f, 0, 0});
    r.transform().SetLocalEulerAngles({0, 0, 30});
    h.Step();
    Frame outside = render_test::ReadFrame();
    for (int x = 0; x < 400; x += 7) EXPECT_EQ(outside.At(x, 200), kBackground) << x;
    r.transform().SetLocalPosition({1.f, 0, 0});
    h.Step();
    EXPECT_EQ(render_test::ReadFrame().At(300, 200), kWhite);
}

TEST(DrawListBetweenFrames, FollowsChangedKeysAndRenderers) {
    engine::testing::Harness h;
    engine::Camera& camera = render_test::MakeCamera();
    auto sprite = render_test::SolidSprite(kWhite, 4, 4);
    auto& a = render_test::MakeSprite("a", sprite);
    auto& b = render_test::MakeSprite("b", sprite);
    auto& c = render_test::MakeSprite("c", sprite);
    engine::SpriteRenderer* late = nullptr;
    auto names = [&] {
        std::vector<std::string> out;
        for (engine::Renderer* r : engine::FrameRenderer::DrawList(camera)) out.push_back(r->gameObject().name);
        return out;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> expected;
    };
    const std::vector<Change> changes = {
        {"creation order", [] {}, {"a", "b", "c"}},
        {"nothing changed", [] {}, {"a", "b", "c"}},
        {"order raised", [&] { a.sortingOrder = 5; }, {"b", "c", "a"}},
        {"moved farther", [&] { c.transform().SetPosition({0, 0, 3}); }, {"c", "b", "a"}},
        {"layer changed", [&] { b.SetSortingLayerName("Front"); }, {"c", "a", "b"}},
        {"one disabled", [&] { a.SetEnabled(false); }, {"c", "b"}},
        {"re-enabled", [&] { a.SetEnabled(true); }, {"c", "a", "b"}},
        {"one added", [&] { late = &render_test::MakeSprite("late", sprite); }, {"c", "late", "a", "b"}},
        {"one beyond the far plane", [&] { c.transform().SetPosition({0, 0, 5000}); }, {"late", "a", "b"}},
        {"back in range", [&] { c.transform().SetPosition({0, 0, 3}); }, {"c", "late", "a", "b"}},
        {"one deactivated", [&] { late->gameObject().SetActive(false); }, {"c", "a", "b"}},
    };
    for (const Change& change : changes) {
        change.apply();
        h.Step();
        EXPECT_EQ(names(), change.expected) << change.what;
    }
}

}  // namespace
