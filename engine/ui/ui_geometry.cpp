/*
 * Builds and tests the convex polygons that UI graphics are drawn from. The builders cut a rect
 * into pieces and give each corner the texture coordinate of its place, so a partial fill crops
 * the picture instead of squeezing it. ClipPolygon then trims a polygon to a rect, carrying the
 * coordinates along, and PolygonArea tells it when nothing visible is left. All functions are
 * stateless, and an empty result means there is nothing to draw.
 */
#include "engine/ui/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// NaN counts as 0, so a fill with a NaN amount draws nothing.
float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

UiVertex At(const Rect& rect, const Rect& uv, Vector2 p) {
    // A rect without width or height takes the starting coordinate instead of dividing by zero.
    const float fx = rect.width != 0.f ? (p.x - rect.x) / rect.width : 0.f;
    const float fy = rect.height != 0.f ? (p.y - rect.y) / rect.height : 0.f;
    return {p, {uv.x + fx * uv.width, uv.y + fy * uv.height}};
}

// Point where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.f;
    const float dx = std::cos(r), dy = std::sin(r);
    // Stretches the direction until its longer component is 1: at 30 degrees (0.866, 0.5) becomes
    // (1, 0.577). The longer component is at least about 0.707, so the division holds.
    const float t = 1.f / std::max(std::fabs(dx), std::fabs(dy));
    return {dx * t, dy * t};
}

}  // namespace

// Corners run from (xMin, yMin) along x first, counter-clockwise with y up; the uvs follow the
// same order.
UiPolygon RectPolygon(const Rect& rect, const Rect& uv) {
    return {{{rect.xMin(), rect.yMin()}, {uv.xMin(), uv.yMin()}},
            {{rect.xMax(), rect.yMin()}, {uv.xMax(), uv.yMin()}},
            {{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMax()}},
            {{rect.xMin(), rect.yMax()}, {uv.xMin(), uv.yMax()}}};
}

std::vector<UiPolygon> FilledGeometry(const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
                                      bool clockwise) {
    amount = Clamp01(amount);
    if (amount <= 0.f) return {};
    if (method == FillMethod::Horizontal) {
        Rect part = rect;
        part.width = rect.width * amount;
        // Filling from the right moves the start: width 200 at amount 0.25 gives a part 50 wide at
        // offset 150, and its uvs start 0.75 of the way along.
        if (origin == static_cast<int>(FillOrigin::Right)) part.x = rect.xMax() - part.width;
        const Rect partUv(uv.x + (part.x - rect.x) / (rect.width != 0.f ? rect.width : 1.f) * uv.width, uv.y,
                          uv.width * amount, uv.height);
        return {RectPolygon(part, partUv)};
    }
    if (method == FillMethod::Vertical) {
        Rect part = rect;
        part.height = rect.height * amount;
        if (origin == static_cast<int>(FillOrigin::Top)) part.y = rect.yMax() - part.height;
        const Rect partUv(uv.x, uv.y + (part.y - rect.y) / (rect.height != 0.f ? rect.height : 1.f) * uv.height,
                          uv.width, uv.height * amount);
        return {RectPolygon(part, partUv)};
    }
    // Radial: pieces of at most a quarter turn, each the centre, the edge points and one corner at most.
    static constexpr float kStart[4] = {270.f, 0.f, 90.f, 180.f};
    // Angles grow counter-clockwise from the +x axis, so origin 0 starts straight down, then come
    // right, top and left. Origins out of range are clamped.
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = 360.f * amount;
    const float sign = clockwise ? -1.f : 1.f;
    const Vector2 centre = rect.center();
    const Vector2 half(rect.width * 0.5f, rect.height * 0.5f);
    // Maps the unit square onto the rect, so a wide rect stretches the angles and its corners
    // still fall on the 45-degree breaks.
    auto toRect = [&](Vector2 unit) { return At(rect, uv, centre + Vector2::Scale(unit, half)); };
    std::vector<UiPolygon> pieces;
    // Corners of the square sit at 45 + 90k degrees; pieces break there so each holds one at most.
    float done = 0.f;
    // A full turn from the bottom takes steps of 45, 90, 90, 90 and 45 degrees. The small
    // tolerance keeps rounding from adding a sliver at the end.
    while (done < sweep - 1e-4f) {
        const float a = start + sign * done;
        // Distance to the next corner in the sweep direction.
        float rel = std::fmod((a - 45.f) * sign, 90.f);
        // fmod keeps the sign of its input. Clockwise from 270, (270 - 45) * -1 leaves -45, which
        // becomes 45, so the next corner is 45 degrees away at 225.
        if (rel < 0.f) rel += 90.f;
        float toCorner = 90.f - rel;
        // Rounding can leave the angle a hair before a corner it has already reached; aiming for
        // the next one avoids a near-zero step.
        if (toCorner < 1e-4f) toCorner = 90.f;
        const float step = std::min({toCorner, sweep - done, 90.f});
        const float b = a + sign * step;
        UiPolygon piece{toRect({0.f, 0.f}), toRect(SquareEdge(a)), toRect(SquareEdge(b))};
        pieces.push_back(std::move(piece));
        done += step;
    }
    // Merge each corner-free pair back into quads where two pieces share the centre and an edge point.
    std::vector<UiPolygon> merged;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i + 1 < pieces.size()) {
            // Two triangles around one corner form a convex quad: centre, edge a, corner, edge b.
            const UiPolygon& p = pieces[i];
            const UiPolygon& q = pieces[i + 1];
            const Vector2 corner = p[2].position;
            const Vector2 c = centre;
            // A corner lies at half the size from the centre on both axes. The tolerance grows
            // with the rect, as float error does.
            const bool isCorner = std::fabs(std::fabs(corner.x - c.x) - half.x) < 1e-3f * std::max(1.f, half.x) &&
                                  std::fabs(std::fabs(corner.y - c.y) - half.y) < 1e-3f * std::max(1.f, half.y);
            if (isCorner) {
                // p[2] and q[1] are the same corner, so only q[2] is added. The extra ++i skips
                // the piece just used.
                merged.push_back({p[0], p[1], p[2], q[2]});
                ++i;
                continue;
            }
        }
        merged.push_back(pieces[i]);
    }
    return merged;
}

// Cuts a rect into up to nine cells whose border cells keep their size while the middle stretches.
// Borders are read as x left, y at yMin, z right and w at yMax; uvBorder uses the same order in
// texture coordinates.
std::vector<UiPolygon> SlicedGeometry(const Rect& rect, const Rect& uv, Vector4 border, Vector4 uvBorder) {
    // Borders that do not fit shrink in proportion.
    const float bw = border.x + border.z, bh = border.y + border.w;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5. uvBorder is left alone, so
    // the whole border art is squeezed rather than cropped.
    if (bw > rect.width && bw > 0.f) {
        const float k = std::max(0.f, rect.width) / bw;
        border.x *= k;
        border.z *= k;
    }
    if (bh > rect.height && bh > 0.f) {
        const float k = std::max(0.f, rect.height) / bh;
        border.y *= k;
        border.w *= k;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w, uv.yMax()};
    std::vector<UiPolygon> out;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Cells without area are dropped, such as the middle column when the borders fill the
            // width.
            if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
            out.push_back(RectPolygon(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                                      Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1])));
        }
    }
    return out;
}

UiPolygon ClipPolygon(const UiPolygon& polygon, const Rect& clip) {
    UiPolygon current = polygon;
    // One pass per clip edge: keep what lies on the inner side, cutting edges that cross it.
    for (int edge = 0; edge < 4 && !current.empty(); ++edge) {
        auto inside = [&](const UiVertex& v) {
            switch (edge) {
                case 0: return v.position.x >= clip.xMin();
                case 1: return v.position.x <= clip.xMax();
                case 2: return v.position.y >= clip.yMin();
                default: return v.position.y <= clip.yMax();
            }
        };
        // Called only for ends on opposite sides of the edge, so the divisor is never zero. From x
        // = 0 to 10 with xMin at 4, t is 0.4, and position and uv both move by that share.
        auto cut = [&](const UiVertex& a, const UiVertex& b) {
            float t = 0.f;
            switch (edge) {
                case 0: t = (clip.xMin() - a.position.x) / (b.position.x - a.position.x); break;
                case 1: t = (clip.xMax() - a.position.x) / (b.position.x - a.position.x); break;
                case 2: t = (clip.yMin() - a.position.y) / (b.position.y - a.position.y); break;
                default: t = (clip.yMax() - a.position.y) / (b.position.y - a.position.y); break;
            }
            return UiVertex{Vector2::LerpUnclamped(a.position, b.position, t), Vector2::LerpUnclamped(a.uv, b.uv, t)};
        };
        UiPolygon next;
        for (std::size_t i = 0; i < current.size(); ++i) {
            const UiVertex& a = current[i];
            const UiVertex& b = current[(i + 1) % current.size()];
            const bool ia = inside(a), ib = inside(b);
            // The kept corner goes in before the crossing, which preserves the winding and keeps a
            // convex polygon convex.
            if (ia) next.push_back(a);
            if (ia != ib) next.push_back(cut(a, b));
        }
        current = std::move(next);
    }
    // A polygon that only touches the clip rect can survive as a line or point; the area test
    // turns it into an empty result.
    if (current.size() < 3 || PolygonArea(current) <= 1e-6f) return {};
    return current;
}

// Sums the cross products of neighbouring corners. The sign depends on the winding, and clockwise
// radial fills wind the other way, so fabs makes both count.
float PolygonArea(const UiPolygon& polygon) {
    float twice = 0.f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i].position;
        const Vector2 b = polygon[(i + 1) % polygon.size()].position;
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

bool ConvexContains(const std::vector<Vector2>& corners, Vector2 point) {
    if (corners.size() < 3) return false;
    bool anyPositive = false, anyNegative = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % corners.size()];
        // The sign tells which side of the edge the point is on. In a square from 0 to 10, (5, 5)
        // gives 50 for every edge, while (12, 5) gives 50 for the bottom and -20 for the right
        // edge, so it is outside. Points within the tolerance of an edge count as inside.
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        if (cross > 1e-4f) anyPositive = true;
        if (cross < -1e-4f) anyNegative = true;
    }
    // Degenerate (zero-area) shapes hold nothing.
    bool flat = true;
    // With all corners in one spot every cross product is zero, and without this test such a shape
    // would contain every point.
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const Vector2 a = corners[0], b = corners[1], c = corners[i];
        if (std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) > 1e-6f) flat = false;
    }
    return !flat && !(anyPositive && anyNegative);
}

}  // namespace engine
