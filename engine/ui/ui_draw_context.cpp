#include "engine/ui/ui_draw_context.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

Vector2 UiProjection::ToScreen(const Vector3& world) const {
    if (!camera) return {world.x, world.y};
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

Vector2 UiDrawContext::ToScreen(Vector2 local) const {
    return projection_.ToScreen(transform_.TransformPoint(Vector3(local.x, local.y, 0.f)));
}

Vector2 UiDrawContext::PixelsPerUnit() const {
    const Vector2 o = ToScreen({0.f, 0.f});
    return {Vector2::Distance(o, ToScreen({1.f, 0.f})), Vector2::Distance(o, ToScreen({0.f, 1.f}))};
}

const Texture2D& UiDrawContext::WhiteTexture() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(4, 4);
        t->Fill(Color::white());
        t->Apply();
        t->name = "UI white";
        return t;
    }();
    return *white;
}

void UiDrawContext::DrawPolygon(const Texture2D* texture, const UiPolygon& local, Color color, int rasterWidth,
                                int rasterHeight) const {
    if (local.size() < 3) return;
    color.a *= alpha_;
    if (color.a <= 0.f) {
        if (!device_.preparesOnly()) return;
        color.a = 1.f;  // prepared as it will show
    }
    if (!texture) texture = &WhiteTexture();

    UiPolygon screen;
    screen.reserve(local.size());
    for (const UiVertex& v : local) screen.push_back({ToScreen(v.position), v.uv});

    if (texture->isVector() && (rasterWidth <= 0 || rasterHeight <= 0)) {
        // The whole texture's size on screen, from how far uvs and pixels run from the first corner
        // to the farthest one on each axis (the longest run rounds least).
        const Vector2 ppu = PixelsPerUnit();
        float duDx = 0.f, dvDy = 0.f, runX = 0.f, runY = 0.f;
        for (std::size_t i = 1; i < local.size(); ++i) {
            const Vector2 dp = local[i].position - local[0].position;
            const Vector2 duv = local[i].uv - local[0].uv;
            if (std::fabs(dp.x) > std::max(runX, 1e-4f) && std::fabs(duv.x) > 1e-6f) {
                duDx = std::fabs(duv.x / dp.x);
                runX = std::fabs(dp.x);
            }
            if (std::fabs(dp.y) > std::max(runY, 1e-4f) && std::fabs(duv.y) > 1e-6f) {
                dvDy = std::fabs(duv.y / dp.y);
                runY = std::fabs(dp.y);
            }
        }
        // A whole pixel count stays itself (the float ratio may land a hair above it).
        constexpr float kWhole = 1e-2f;
        rasterWidth = duDx > 0.f ? static_cast<int>(std::ceil(ppu.x / duDx - kWhole)) : texture->width();
        rasterHeight = dvDy > 0.f ? static_cast<int>(std::ceil(ppu.y / dvDy - kWhole)) : texture->height();
    }

    if (clip_) {
        screen = ClipPolygon(screen, *clip_);
        if (screen.empty()) return;
    }

    QuadDraw quad;
    quad.texture = texture;
    quad.color = color;
    quad.rasterWidth = rasterWidth;
    quad.rasterHeight = rasterHeight;
    auto emit = [&](const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
        quad.corners = {a.position, b.position, c.position, d.position};
        quad.uvs = {a.uv, b.uv, c.uv, d.uv};
        device_.DrawQuad(quad);
    };
    // A convex polygon as a fan of quads (a last triangle repeats its final corner).
    std::size_t i = 1;
    for (; i + 2 < screen.size(); i += 2) emit(screen[0], screen[i], screen[i + 1], screen[i + 2]);
    if (i + 1 < screen.size()) emit(screen[0], screen[i], screen[i + 1], screen[i + 1]);
}

}  // namespace engine
