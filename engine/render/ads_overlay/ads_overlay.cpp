/*
 * Draws visible test ads over the finished frame as coloured rectangles and bitmap-font labels,
 * and turns presses into calls on the ad network. Install registers RunFrame as a render system of
 * the current World. Each pass handles presses first and draws afterwards, so the picture follows
 * the state a close press leaves behind. Textures are built on first use and kept in the shared
 * State for later frames.
 */
#include "engine/render/ads_overlay/ads_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/services/test_ad_network.hpp"
#include "engine/render/ads_overlay/pixel_font.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

constexpr Color kBannerColor{0.12f, 0.16f, 0.28f, 1.f};
constexpr Color kBannerEdgeColor{1.f, 0.8f, 0.1f, 1.f};
constexpr Color kFullscreenColor{0.06f, 0.08f, 0.16f, 1.f};
constexpr Color kCloseColor{0.85f, 0.15f, 0.15f, 1.f};
constexpr Color kTextColor{1.f, 1.f, 1.f, 1.f};

struct State {
    World* installedIn = nullptr;
    // Expires when the system registered in that World is destroyed. It tells a new World from an
    // old one even if both were allocated at the same address.
    std::weak_ptr<int> installedToken;
    std::shared_ptr<Texture2D> white;
    // Keyed by the text itself, so a countdown gets one texture for each number of seconds shown.
    std::map<std::string, std::shared_ptr<Texture2D>> labels;
};

State& S() {
    static State state;
    return state;
}

// A single white pixel stretched over a rectangle; the quad's colour decides how it looks.
const Texture2D& White() {
    State& s = S();
    if (!s.white) {
        s.white = std::make_shared<Texture2D>(1, 1);
        s.white->Fill(Color::white());
        s.white->Apply();
    }
    return *s.white;
}

const Texture2D& Label(const std::string& text) {
    // operator[] inserts a null pointer for a new text, and the reference lets the next line fill
    // that same slot.
    auto& slot = S().labels[text];
    if (!slot) slot = PixelFont::Render(text);
    return *slot;
}

void DrawRect(RenderDevice& device, const Texture2D& texture, Rect r, Color color) {
    QuadDraw quad;
    quad.texture = &texture;
    // Corners run from the lower left counter-clockwise. The uvs below must keep the same order,
    // or the labels would come out turned or mirrored.
    quad.corners = {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
                    Vector2{r.x, r.y + r.height}};
    quad.uvs = {Vector2{0.f, 0.f}, Vector2{1.f, 0.f}, Vector2{1.f, 1.f}, Vector2{0.f, 1.f}};
    quad.color = color;
    // The cast cuts off fractions, so a rectangle 0.6 pixels wide would get 0 without the lower
    // limit of 1.
    quad.rasterWidth = std::max(1, static_cast<int>(r.width));
    quad.rasterHeight = std::max(1, static_cast<int>(r.height));
    device.DrawQuad(quad);
}

// A label centred on (cx, cy), each font pixel `scale` screen pixels wide.
void DrawLabel(RenderDevice& device, const std::string& text, float cx, float cy, float scale) {
    const Texture2D& texture = Label(text);
    const float w = texture.width() * scale;
    const float h = texture.height() * scale;
    // The corner is rounded to whole pixels to keep the font pixels on the screen's grid. A label
    // 41 wide centred on 100 would start at 79.5 and is moved to 80.
    DrawRect(device, texture, {std::round(cx - w * 0.5f), std::round(cy - h * 0.5f), w, h}, kTextColor);
}

void DrawBanner(RenderDevice& device, const TestAdNetwork& network) {
    const Rect r = network.BannerRect();
    const float edge = std::max(1.f, std::round(r.height * 0.06f));
    // The border is the full rectangle in the edge colour, with a smaller one laid over it. At a
    // height of 100 the edge is 6, leaving an inner height of 88.
    DrawRect(device, White(), r, kBannerEdgeColor);
    DrawRect(device, White(), {r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge}, kBannerColor);
    // Rounded down to a whole number so that font pixels stay equal in size, with 1 as the minimum
    // for low banners.
    const float scale = std::max(1.f, std::floor(r.height * 0.45f / PixelFont::kGlyphHeight));
    DrawLabel(device, "TEST AD", r.x + r.width * 0.5f, r.y + r.height * 0.5f, scale);
}

void DrawFullscreen(RenderDevice& device, const TestAdNetwork& network, const TestFullscreenAdView& ad) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    DrawRect(device, White(), {0.f, 0.f, w, h}, kFullscreenColor);
    const float big = std::max(2.f, std::floor(std::min(w, h) * 0.12f / PixelFont::kGlyphHeight));
    // Derived from big: 5 gives 2, while 2 gives 0.8, which floors to 0 and is lifted to 1.
    const float small = std::max(1.f, std::floor(big * 0.4f));
    if (ad.houseAd) {
        // The pixel font has no lower case and few symbols: what it cannot draw becomes a blank.
        std::string headline = ad.headline.substr(0, 28);
        for (char& c : headline)
            if (!PixelFont::HasGlyph(c)) c = ' ';
        DrawLabel(device, "HOUSE AD", w * 0.5f, h * 0.58f, big);
        DrawLabel(device, headline, w * 0.5f, h * 0.42f, small);
    } else {
        DrawLabel(device, "TEST AD", w * 0.5f, h * 0.58f, big);
    }
    const bool rewarded = ad.type == AdType::Rewarded;
    // Left out for house ads, whose headline already occupies this height.
    if (!ad.houseAd) DrawLabel(device, rewarded ? "REWARDED VIDEO" : "INTERSTITIAL", w * 0.5f, h * 0.42f, small);
    if (rewarded) {
        // Rounding up means 4.2 seconds shows 5 and 0.1 shows 1, so the countdown never reads 0
        // before the reward text replaces it.
        const std::string line = ad.rewardSecondsLeft > 0.f
                                     ? "REWARD IN " + std::to_string(static_cast<int>(std::ceil(ad.rewardSecondsLeft))) + " S"
                                     : "REWARD EARNED";
        DrawLabel(device, line, w * 0.5f, h * 0.32f, small);
    }
    // The same rectangle is tested for presses in RunFrame, so the drawn button and the active
    // area agree.
    const Rect close = network.CloseButtonRect();
    DrawRect(device, White(), close, kCloseColor);
    const float xScale = std::max(1.f, std::floor(close.height * 0.6f / PixelFont::kGlyphHeight));
    DrawLabel(device, "X", close.x + close.width * 0.5f, close.y + close.height * 0.5f, xScale);
}

bool PressedInside(const Rect& r) {
    if (Input::GetMouseButtonDown(0)) {
        const Vector3 m = Input::mousePosition();
        if (r.Contains(Vector2{m.x, m.y})) return true;
    }
    for (const Touch& touch : Input::touches()) {
        // Only the beginning of a touch counts; a finger that slides into the rectangle does not
        // press it.
        if (touch.phase == TouchPhase::Began && r.Contains(touch.position)) return true;
    }
    return false;
}

}  // namespace

void AdsOverlay::Install() {
    FrameRenderer::Install();
    Input::EnsureInstalled();
    State& s = S();
    World* world = World::Current();
    // Does nothing without a World, or when this World still holds the system, so repeated calls
    // do not draw the overlay twice.
    if (!world || (world == s.installedIn && !s.installedToken.expired())) return;
    auto token = std::make_shared<int>(0);
    s.installedIn = world;
    s.installedToken = token;
    // The lambda captures token only to keep it alive. Once Install returns, the system holds the
    // last strong reference, which is what makes installedToken expire with it.
    world->AddSystem(FramePhase::Render, [token] { AdsOverlay::RunFrame(); }, kRenderOrder);
}

void AdsOverlay::RunFrame() {
    auto* network = dynamic_cast<TestAdNetwork*>(&AdNetwork::Current());
    if (!network) return;
    // The full-screen ad may come from the service's second (promo) manager.
    TestAdNetwork* fullscreenOwner = network;
    if (!network->fullscreenAd().visible) {
        // The second manager is asked only when the first shows no full-screen ad, so the first
        // wins if both have one. A null or different network casts to null and is skipped.
        if (auto* second = dynamic_cast<TestAdNetwork*>(AdNetwork::FindSecondary());
            second && second->fullscreenAd().visible)
            fullscreenOwner = second;
    }
    TestFullscreenAdView ad = fullscreenOwner->fullscreenAd();
    // The close button is tested before the whole screen, since a press on it also lies inside the
    // screen and would otherwise count as a press on the ad. The banner comes last, so a press on
    // a full-screen ad does not reach the banner beneath.
    if (ad.visible && PressedInside(fullscreenOwner->CloseButtonRect())) {
        fullscreenOwner->PressCloseButton();
        // ad is a copy, so it is fetched again to learn whether the ad is still visible after the
        // press.
        ad = fullscreenOwner->fullscreenAd();
    } else if (ad.visible && PressedInside(Rect(0.f, 0.f, static_cast<float>(Screen::width()),
                                                    static_cast<float>(Screen::height())))) {
        fullscreenOwner->PressAd(ad.type);
    } else if (network->isBannerVisible() && PressedInside(network->BannerRect())) {
        network->PressAd(AdType::Banner);
    }
    if (!ad.visible && !network->isBannerVisible()) return;
    RenderDevice& device = FrameRenderer::device();
    device.BeginOverlay(Screen::width(), Screen::height());
    // The banner is drawn first so that a full-screen ad covers it.
    if (network->isBannerVisible()) DrawBanner(device, *network);
    if (ad.visible) DrawFullscreen(device, *fullscreenOwner, ad);
    device.EndFrame();
}

}  // namespace engine
