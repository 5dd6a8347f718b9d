/*
 * Draws an indexed triangle list as textured quads, cutting everything to the list's clip
 * rectangle on the CPU. DrawGuiTriangles walks the indices and looks at six at a time: two
 * triangles that share a diagonal and form an upright, one-coloured rectangle become a single
 * quad, and otherwise it takes three indices as one triangle. Rectangles are clipped by plain min
 * and max on their edges, while triangles go through polygon clipping and are then split into a
 * fan. No state is kept between calls, and quads reach the device in index order, so later shapes
 * land on top.
 */
#include "engine/gui/gui_triangles.hpp"

#include <algorithm>
#include <array>

#include "engine/render/render_device.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

constexpr float kSame = 1e-4f;

// The tolerance is absolute and serves both pixel positions and 0..1 texture coordinates, so it
// absorbs float rounding in either.
bool Same(float a, float b) { return std::abs(a - b) < kSame; }

GuiVertex Lerp(const GuiVertex& a, const GuiVertex& b, float t) {
    return {Vector2::LerpUnclamped(a.position, b.position, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
            Color::LerpUnclamped(a.color, b.color, t)};
}

// Keeps the part of a convex polygon on the inner side of one clip edge (Sutherland-Hodgman).
template <class Inside, class Cross>
std::vector<GuiVertex> ClipEdge(const std::vector<GuiVertex>& polygon, Inside inside, Cross cross) {
    std::vector<GuiVertex> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const GuiVertex& current = polygon[i];
        // The index wraps, so the last vertex is also tested against the first and the closing
        // edge gets clipped too.
        const GuiVertex& next = polygon[(i + 1) % polygon.size()];
        const bool inCurrent = inside(current), inNext = inside(next);
        if (inCurrent) out.push_back(current);
        // An edge whose ends lie on different sides adds the crossing point, with uv and colour
        // interpolated to match. An edge from inside to outside thus yields two vertices, and one
        // from outside to outside yields none.
        if (inCurrent != inNext) out.push_back(Lerp(current, next, cross(current, next)));
    }
    return out;
}

// Each pass clips the result of the one before, so the order of edges does not matter but all four
// must run. A triangle can grow to seven vertices, since a pass adds at most one to a convex
// polygon. Once a pass leaves nothing, the later ones simply return an empty polygon.
std::vector<GuiVertex> ClipToRect(std::vector<GuiVertex> polygon, const Rect& clip) {
    const float x0 = clip.xMin(), x1 = clip.xMax(), y0 = clip.yMin(), y1 = clip.yMax();
    // Gives the fraction of the way at which a side meets the clip edge: from 10 to 30 with the
    // edge at 15 gives 5 / 20 = 0.25. The equality test keeps a zero-length span from dividing by
    // zero.
    auto along = [](float from, float to, float edge) { return to == from ? 0.f : (edge - from) / (to - from); };
    polygon = ClipEdge(polygon, [&](const GuiVertex& v) { return v.position.x >= x0; },
                       [&](const GuiVertex& a, const GuiVertex& b) { return along(a.position.x, b.position.x, x0); });
    polygon = ClipEdge(polygon, [&](const GuiVertex& v) { return v.position.x <= x1; },
                       [&](const GuiVertex& a, const GuiVertex& b) { return along(a.position.x, b.position.x, x1); });
    polygon = ClipEdge(polygon, [&](const GuiVertex& v) { return v.position.y >= y0; },
                       [&](const GuiVertex& a, const GuiVertex& b) { return along(a.position.y, b.position.y, y0); });
    polygon = ClipEdge(polygon, [&](const GuiVertex& v) { return v.position.y <= y1; },
                       [&](const GuiVertex& a, const GuiVertex& b) { return along(a.position.y, b.position.y, y1); });
    return polygon;
}

// Four vertices a, b, c, d drawn as triangles (a, b, c) and (a, c, d) that make an upright
// rectangle with an upright texture window and one colour.
bool IsUprightRect(const GuiVertex& a, const GuiVertex& b, const GuiVertex& c, const GuiVertex& d) {
    // Requires a-b and d-c to be horizontal and a-d and b-c vertical, in position and in uv alike.
    // This is what lets DrawClippedRect work from the two opposite corners a and c alone; a
    // rotated, sheared or shaded quad fails here and is drawn as two triangles.
    return Same(a.position.y, b.position.y) && Same(c.position.y, d.position.y) && Same(a.position.x, d.position.x) &&
           Same(b.position.x, c.position.x) && Same(a.uv.y, b.uv.y) && Same(c.uv.y, d.uv.y) && Same(a.uv.x, d.uv.x) &&
           Same(b.uv.x, c.uv.x) && a.color == b.color && a.color == c.color && a.color == d.color;
}

void DrawClippedRect(RenderDevice& device, const Texture2D* texture, const GuiVertex& a, const GuiVertex& c,
                     const Rect& clip) {
    const float xLow = std::max(std::min(a.position.x, c.position.x), clip.xMin());
    const float xHigh = std::min(std::max(a.position.x, c.position.x), clip.xMax());
    const float yLow = std::max(std::min(a.position.y, c.position.y), clip.yMin());
    const float yHigh = std::min(std::max(a.position.y, c.position.y), clip.yMax());
    // Also drops rectangles with no area and those wholly outside the clip, where the low side
    // ends up at or past the high side.
    if (xLow >= xHigh || yLow >= yHigh) return;
    // Maps a clipped x back to its texture coordinate, measured from a towards c rather than from
    // low to high, so a mirrored rectangle stays mirrored. With x from 0 to 100 and u from 0 to
    // 0.5, a left edge clipped to 20 samples from u = 0.1.
    auto uAt = [&](float x) {
        const float span = c.position.x - a.position.x;
        return span == 0.f ? a.uv.x : a.uv.x + (x - a.position.x) / span * (c.uv.x - a.uv.x);
    };
    auto vAt = [&](float y) {
        const float span = c.position.y - a.position.y;
        return span == 0.f ? a.uv.y : a.uv.y + (y - a.position.y) / span * (c.uv.y - a.uv.y);
    };
    QuadDraw quad;
    quad.texture = texture;
    quad.color = a.color;
    quad.corners = {Vector2{xLow, yLow}, Vector2{xHigh, yLow}, Vector2{xHigh, yHigh}, Vector2{xLow, yHigh}};
    float u0 = uAt(xLow), u1 = uAt(xHigh), v0 = vAt(yLow), v1 = vAt(yHigh);
    // Solid fills sample one texel (ImGui's white pixel) at all four corners; a copy of an empty
    // texture window would draw nothing, so the window is widened to that texel.
    if (texture) {
        const float texelU = 1.f / static_cast<float>(std::max(1, texture->width()));
        const float texelV = 1.f / static_cast<float>(std::max(1, texture->height()));
        // The window is widened around its middle, so sampling stays centred where it was. On a
        // texture 64 wide, u0 = u1 = 0.5 becomes 0.5 minus and plus 1/128. The test runs after
        // clipping, so a sliver of a larger shape can be widened as well.
        if (std::abs(u1 - u0) < texelU) {
            const float mid = (u0 + u1) * 0.5f;
            u0 = mid - texelU * 0.5f;
            u1 = mid + texelU * 0.5f;
        }
        if (std::abs(v1 - v0) < texelV) {
            const float mid = (v0 + v1) * 0.5f;
            v0 = mid - texelV * 0.5f;
            v1 = mid + texelV * 0.5f;
        }
    }
    quad.uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
    device.DrawQuad(quad);
}

void DrawClippedTriangle(RenderDevice& device, const Texture2D* texture, const GuiVertex& a, const GuiVertex& b,
                         const GuiVertex& c, const Rect& clip) {
    std::vector<GuiVertex> polygon = ClipToRect({a, b, c}, clip);
    // Splits the convex polygon into a fan around vertex 0: five vertices give three quads, and
    // fewer than three, as when everything was clipped away, give none.
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        const GuiVertex& p0 = polygon[0];
        const GuiVertex& p1 = polygon[i - 1];
        const GuiVertex& p2 = polygon[i];
        QuadDraw quad;
        quad.texture = texture;
        // One colour per quad: the mean of the corners (ImGui's fills are one colour per shape).
        quad.color = (p0.color + p1.color + p2.color) / 3.f;
        quad.corners = {p0.position, p1.position, p2.position, p2.position};
        quad.uvs = {p0.uv, p1.uv, p2.uv, p2.uv};
        device.DrawQuad(quad);
    }
}

}  // namespace

void DrawGuiTriangles(RenderDevice& device, const GuiTriangles& list) {
    // A list without a texture or with an empty clip rectangle draws nothing.
    if (!list.texture || list.clip.width <= 0.f || list.clip.height <= 0.f) return;
    const auto& v = list.vertices;
    const auto& idx = list.indices;
    const int count = static_cast<int>(v.size());
    auto valid = [count](int i) { return i >= 0 && i < count; };
    std::size_t i = 0;
    // One or two indices left over at the end do not make a triangle and are ignored.
    while (i + 2 < idx.size()) {
        // Looks for the index pattern a, b, c, a, c, d, such as 0, 1, 2, 0, 2, 3, where the second
        // triangle reuses the first and third corners of the first.
        if (i + 5 < idx.size() && idx[i] == idx[i + 3] && idx[i + 2] == idx[i + 4]) {
            const int a = idx[i], b = idx[i + 1], c = idx[i + 2], d = idx[i + 5];
            if (valid(a) && valid(b) && valid(c) && valid(d) && IsUprightRect(v[a], v[b], v[c], v[d])) {
                DrawClippedRect(device, list.texture, v[a], v[c], list.clip);
                i += 6;
                continue;
            }
        }
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        // A triangle with an index outside the vertex list is skipped by itself. When only d of a
        // rectangle is bad, the first triangle is still drawn here and the second is rejected on
        // the next round.
        if (valid(a) && valid(b) && valid(c)) DrawClippedTriangle(device, list.texture, v[a], v[b], v[c], list.clip);
        i += 3;
    }
}

}  // namespace engine
