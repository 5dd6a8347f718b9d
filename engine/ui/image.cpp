/*
 * Turns a sprite and a rect into textured polygons. BuildGeometry works out the texture
 * coordinates and the layout for the image type, and Draw sends each polygon to the context with
 * one shared tint. SetNativeSize goes the other way and sizes the rect from the sprite through
 * preferredSize.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

Vector2 Image::preferredSize() const {
    if (!sprite) return {0.f, 0.f};
    const Canvas* c = canvas();
    const float refPpu = c ? c->referencePixelsPerUnit : 100.f;
    // Canvas units per sprite pixel: at 50 pixels per unit and a reference of 100, k is 2 and a
    // sprite 200 pixels wide prefers 400 units.
    const float k = refPpu / sprite->pixelsPerUnit();
    return {sprite->rect().width * k, sprite->rect().height * k};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    const Vector2 size = preferredSize();
    rt->SetSizeWithCurrentAnchors(0, size.x);
    rt->SetSizeWithCurrentAnchors(1, size.y);
}

std::vector<UiPolygon> Image::BuildGeometry() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    Rect uv(0.f, 0.f, 1.f, 1.f);
    if (sprite && sprite->texture()) {
        const Rect sr = sprite->rect();
        const float tw = static_cast<float>(sprite->texture()->width());
        const float th = static_cast<float>(sprite->texture()->height());
        // Sprite pixels become texture fractions: a 64-pixel-wide sprite at x 64 in a 256-pixel
        // texture gets x 0.25 and width 0.25.
        uv = Rect(sr.x / tw, sr.y / th, sr.width / tw, sr.height / th);
        if (preserveAspect && type != ImageType::Sliced && sr.height > 0.f && r.height > 0.f) {
            const float spriteRatio = sr.width / sr.height;
            const Vector2 pivot = rt->pivot();
            // Shrinks the side that is too long and shifts the rect so the pivot point stays put.
            // A square sprite in a 200 x 100 rect with pivot.x 0.5 becomes 100 wide and moves
            // right by 50.
            if (r.width / r.height > spriteRatio) {
                const float old = r.width;
                r.width = r.height * spriteRatio;
                r.x += (old - r.width) * pivot.x;
            } else {
                const float old = r.height;
                r.height = r.width / spriteRatio;
                r.y += (old - r.height) * pivot.y;
            }
        }
    }
    switch (type) {
        case ImageType::Simple: return {RectPolygon(r, uv)};
        case ImageType::Filled: return FilledGeometry(r, uv, fillMethod, fillOrigin, fillAmount_, fillClockwise);
        case ImageType::Sliced: {
            if (!sprite || !sprite->texture()) return {RectPolygon(r, uv)};
            const Canvas* c = canvas();
            const float k = (c ? c->referencePixelsPerUnit : 100.f) / sprite->pixelsPerUnit();
            const float tw = static_cast<float>(sprite->texture()->width());
            const float th = static_cast<float>(sprite->texture()->height());
            // The same border is needed twice: in canvas units to place the slices, and as texture
            // fractions to sample them.
            const Vector4 local(border.x * k, border.y * k, border.z * k, border.w * k);
            const Vector4 uvBorder(border.x / tw, border.y / th, border.z / tw, border.w / th);
            return SlicedGeometry(r, uv, local, uvBorder);
        }
    }
    return {};
}

void Image::Draw(const UiDrawContext& context) {
    const Texture2D* texture = sprite ? sprite->texture().get() : nullptr;
    const Color tint = drawColor();
    int rasterW = 0, rasterH = 0;
    if (texture && texture->isVector() && type == ImageType::Sliced) {
        // Slices stretch unevenly; the frame stays sharp at the size its border is drawn.
        const Vector2 ppu = context.PixelsPerUnit();
        const float k = (canvas() ? canvas()->referencePixelsPerUnit : 100.f) / sprite->pixelsPerUnit();
        // Size of the whole texture in screen pixels at the border's scale, rounded up: 64 pixels
        // with k 1 and 1.5 pixels per unit give 96.
        rasterW = static_cast<int>(std::ceil(texture->width() * k * ppu.x));
        rasterH = static_cast<int>(std::ceil(texture->height() * k * ppu.y));
    }
    for (const UiPolygon& polygon : BuildGeometry()) context.DrawPolygon(texture, polygon, tint, rasterW, rasterH);
}

}  // namespace engine
