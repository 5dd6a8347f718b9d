/*
 * Builds the drawable shape of a line in stages that depend on each other's order. The input
 * points are cleaned first, then given distance fractions, directions and square-cut edge offsets
 * for each segment. The corner pass either rewrites those offsets into a shared mitre or queues
 * fan triangles, so it has to run before the segment quads are emitted from the offsets. Corner
 * fans and then end caps are appended after the segments. Widths and colours come from the style
 * at a distance fraction, and the segment count uses the same point cleaning as the builder.
 */
#include "engine/render/lines/line_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/mathf.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

// Also the shortest x-y length from which a segment takes its own direction.
constexpr float kMergeDistance = 1e-6f;
// A mitre longer than this many half-widths is bevelled instead (a near-reversal would spike).
constexpr float kMitreLimit = 4.f;
// A segment whose colour changes is cut into about this many pieces per whole line length.
constexpr float kGradientPiecesPerLine = 32.f;
constexpr int kMaxPiecesPerSegment = 64;
constexpr float kColourEpsilon = 1.f / 512.f;

// Infinity becomes 0 as well, so an infinite t reads the start of the line instead of being
// clamped to its end.
float SafeNumber(float v) { return std::isfinite(v) ? v : 0.f; }

Vector2 Perpendicular(Vector2 d) { return {-d.y, d.x}; }  // to the left of d

// Positive when b lies counter-clockwise of a; the corner pass reads the sign as a left turn.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool NearlySame(Color a, Color b) {
    return std::fabs(a.r - b.r) < kColourEpsilon && std::fabs(a.g - b.g) < kColourEpsilon &&
           std::fabs(a.b - b.b) < kColourEpsilon && std::fabs(a.a - b.a) < kColourEpsilon;
}

// Each point is compared with the last one kept, not the last one read, so a run of tiny steps
// still yields a point once it has drifted far enough. Equal points that are not neighbours both
// stay.
std::vector<Vector3> Distinct(const std::vector<Vector3>& points, bool loop) {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (const Vector3& p : points) {
        // A point with a NaN or infinite coordinate is dropped and its neighbours are joined
        // directly; one let through would spoil the total length and with it every t.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (!out.empty() && Vector3::Distance(out.back(), p) < kMergeDistance) continue;
        out.push_back(p);
    }
    // A loop that already repeats its first point closes by itself.
    if (loop && out.size() > 2 && Vector3::Distance(out.back(), out.front()) < kMergeDistance) out.pop_back();
    return out;
}

Vector3 Offset(const Vector3& p, Vector2 by) { return {p.x + by.x, p.y + by.y, p.z}; }

// A fan of triangles around `centre` from offset `from` turning by `sweep` radians.
void Fan(std::vector<LineQuad>& out, const Vector3& centre, Vector2 from, float sweep, int steps, Vector2 normal,
         float u, Color color, LineQuadKind kind, int index) {
    const float halfWidth = from.magnitude();
    // A zero half-width would divide by zero in vAt.
    if (halfWidth <= 0.f || steps <= 0) return;
    // Projects an offset onto the line's normal: the left edge gives 1, the right edge 0, and the
    // centre or a point straight ahead 0.5.
    auto vAt = [&](Vector2 offset) { return 0.5f + 0.5f * Vector2::Dot(offset, normal) / halfWidth; };
    Vector2 previous = from;
    for (int k = 1; k <= steps; ++k) {
        // Turns the original offset each time instead of the previous one, so rounding does not
        // build up and the last step ends on the full sweep.
        const Vector2 next = Rotate(from, sweep * static_cast<float>(k) / static_cast<float>(steps));
        LineQuad q;
        q.corners = {centre, Offset(centre, previous), Offset(centre, next), Offset(centre, next)};
        q.uvs = {Vector2{u, 0.5f}, Vector2{u, vAt(previous)}, Vector2{u, vAt(next)}, Vector2{u, vAt(next)}};
        q.color = color;
        q.kind = kind;
        q.index = index;
        out.push_back(q);
        previous = next;
    }
}

// Keys that share a time keep their given order, because the sort is stable.
template <typename Key>
std::vector<Key> SortedKeys(std::vector<Key> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

}  // namespace

float LineStyle::WidthAt(float t) const {
    t = Mathf::Clamp01(SafeNumber(t));
    const float base = widthCurve.keys.empty() ? Mathf::LerpUnclamped(startWidth, endWidth, t) : widthCurve.Evaluate(t);
    return std::max(0.f, SafeNumber(base * widthMultiplier));
}

Color LineStyle::ColorAt(float t) const {
    t = Mathf::Clamp01(SafeNumber(t));
    if (!colorGradient.keys.empty()) return colorGradient.Evaluate(t);
    return Color::LerpUnclamped(startColor, endColor, t);
}

// Three distinct points give 2 segments, or 3 in a loop; two points in a loop give 2, there and
// back. Width plays no part, so a segment of zero width is still counted.
int LineSegmentCount(const std::vector<Vector3>& points, bool loop) {
    const std::size_t n = Distinct(points, loop).size();
    if (n < 2) return 0;
    return static_cast<int>(loop ? n : n - 1);
}

std::vector<LineQuad> BuildLineQuads(const std::vector<Vector3>& input, const LineStyle& given) {
    std::vector<LineQuad> out;
    // The keys are sorted in a copy, leaving the caller's style alone; WidthAt and ColorAt
    // evaluate keys in the order they are stored.
    LineStyle style = given;
    style.widthCurve.keys = SortedKeys(style.widthCurve.keys);
    style.colorGradient.keys = SortedKeys(style.colorGradient.keys);

    const std::vector<Vector3> points = Distinct(input, style.loop);
    const std::size_t n = points.size();
    if (n < 2) return out;
    const std::size_t segments = style.loop ? n : n - 1;
    // In a loop the index one past the last point wraps to point 0, which makes the closing
    // segment.
    auto pointAt = [&](std::size_t i) -> const Vector3& { return points[i % n]; };

    // Distance fractions at each strip vertex (segments + 1 of them; a loop's last is its first again).
    std::vector<float> t(segments + 1, 0.f);
    // Lengths include z, so a step in depth uses up part of t. Points at x = 0, 3 and 4 give t =
    // 0, 0.75 and 1.
    for (std::size_t s = 0; s < segments; ++s) t[s + 1] = t[s] + Vector3::Distance(pointAt(s), pointAt(s + 1));
    const float total = t.back();
    for (std::size_t i = 0; i <= segments; ++i) {
        t[i] = total > 0.f ? t[i] / total : static_cast<float>(i) / static_cast<float>(segments);
    }

    std::vector<Vector2> dir(segments), normal(segments);
    for (std::size_t s = 0; s < segments; ++s) {
        const Vector3 a = pointAt(s), b = pointAt(s + 1);
        Vector2 d{b.x - a.x, b.y - a.y};
        // Points that differ only in depth still get a thickness.
        d = d.magnitude() > kMergeDistance ? d.normalized() : Vector2{1.f, 0.f};
        dir[s] = d;
        normal[s] = Perpendicular(d);
    }

    // Left-edge offsets at each segment's start and end; the right edge mirrors them.
    std::vector<Vector2> offStart(segments), offEnd(segments);
    for (std::size_t s = 0; s < segments; ++s) {
        offStart[s] = normal[s] * (style.WidthAt(t[s]) * 0.5f);
        offEnd[s] = normal[s] * (style.WidthAt(t[s + 1]) * 0.5f);
    }

    struct Corner {
        std::size_t point;     // strip vertex index
        std::size_t incoming;  // segment ending there
        std::size_t outgoing;  // segment starting there
    };
    std::vector<Corner> corners;
    for (std::size_t i = 1; i < segments; ++i) corners.push_back({i, i - 1, i});
    // The closing joint is strip vertex 0, so its width and colour are those at t = 0, and a mitre
    // there gives the end of the last segment the start width too.
    if (style.loop) corners.push_back({0, segments - 1, 0});

    // A fan of one step is a plain bevel; each extra vertex adds one triangle.
    const int cornerSteps = std::max(0, style.numCornerVertices) + 1;
    std::vector<LineQuad> fills;
    for (const Corner& c : corners) {
        const Vector2 na = normal[c.incoming], nb = normal[c.outgoing];
        const float halfWidth = style.WidthAt(t[c.point]) * 0.5f;
        if (halfWidth <= 0.f) continue;
        const Vector2 sum = na + nb;
        const float sumLength = sum.magnitude();
        // Two opposite normals cancel in a full reversal, leaving no bisector to divide by, so
        // that case goes on to the fan.
        if (style.numCornerVertices <= 0 && sumLength > 1e-4f) {
            const Vector2 mitre = sum / sumLength;
            // This is the cosine of half the turn, and the mitre is 1 / cosHalf half-widths long.
            // A right angle gives 0.707 and a length of 1.414; the limit of 4 needs cosHalf above
            // 0.25, which is a turn of up to about 151 degrees.
            const float cosHalf = Vector2::Dot(mitre, nb);
            if (cosHalf > 1.f / kMitreLimit) {
                // Both segments get the same offset here, so their edges meet without a gap or an
                // overlap.
                offEnd[c.incoming] = mitre * (halfWidth / cosHalf);
                offStart[c.outgoing] = mitre * (halfWidth / cosHalf);
                continue;
            }
        }
        // Bevelled or rounded: each segment keeps its own end, the gap on the outer side is filled.
        const float turn = Cross(dir[c.incoming], dir[c.outgoing]);
        // A left turn opens the gap on the right-hand side, so the outer edge is the negated
        // normal; a right turn opens it on the left.
        const Vector2 from = turn > 0.f ? na * -halfWidth : na * halfWidth;
        const Vector2 to = turn > 0.f ? nb * -halfWidth : nb * halfWidth;
        // The signed angle takes the short way round: a left right-angle turn sweeps +90 degrees,
        // a right one -90.
        float sweep = std::atan2(Cross(from, to), Vector2::Dot(from, to));
        if (sumLength <= 1e-4f) sweep = Mathf::PI;  // a full reversal goes round the outside either way
        const std::size_t p = c.point % n;
        Fan(fills, points[p], from, sweep, cornerSteps, nb, t[c.point], style.ColorAt(t[c.point]), LineQuadKind::Corner,
            static_cast<int>(p));
    }

    for (std::size_t s = 0; s < segments; ++s) {
        const Vector3 a = pointAt(s), b = pointAt(s + 1);
        // A segment that tapers to nothing at one end is still drawn; it is skipped when both ends
        // have no width.
        if (offStart[s].magnitude() <= 0.f && offEnd[s].magnitude() <= 0.f) continue;
        const Color c0 = style.ColorAt(t[s]), c1 = style.ColorAt(t[s + 1]);
        bool varies = !NearlySame(c0, c1);
        // The end colours can match while a key between them differs, as in white, red, white, so
        // a key inside the segment also forces a cut.
        for (const auto& key : style.colorGradient.keys) varies = varies || (key.time > t[s] && key.time < t[s + 1]);
        // A segment covering a quarter of the line gives 0.25 * 32 = 8 pieces.
        const int pieces =
            varies ? std::clamp(static_cast<int>(std::ceil((t[s + 1] - t[s]) * kGradientPiecesPerLine)), 1,
                                kMaxPiecesPerSegment)
                   : 1;
        for (int k = 0; k < pieces; ++k) {
            const float f0 = static_cast<float>(k) / static_cast<float>(pieces);
            const float f1 = static_cast<float>(k + 1) / static_cast<float>(pieces);
            const Vector3 p0 = Vector3::LerpUnclamped(a, b, f0), p1 = Vector3::LerpUnclamped(a, b, f1);
            // Width is sampled at the line's points and runs straight between them, so a bump in
            // the width curve between two points does not show.
            const Vector2 o0 = Vector2::LerpUnclamped(offStart[s], offEnd[s], f0);
            const Vector2 o1 = Vector2::LerpUnclamped(offStart[s], offEnd[s], f1);
            const float u0 = Mathf::LerpUnclamped(t[s], t[s + 1], f0), u1 = Mathf::LerpUnclamped(t[s], t[s + 1], f1);
            LineQuad q;
            // StripRenderer::DrawQuads measures length from corner 0 to 1 and thickness from
            // corner 0 to 3, so this order must hold.
            q.corners = {Offset(p0, o0 * -1.f), Offset(p1, o1 * -1.f), Offset(p1, o1), Offset(p0, o0)};
            q.uvs = {Vector2{u0, 0.f}, Vector2{u1, 0.f}, Vector2{u1, 1.f}, Vector2{u0, 1.f}};
            // A quad has one flat colour, taken at the middle of its piece.
            q.color = style.ColorAt(0.5f * (u0 + u1));
            q.kind = LineQuadKind::Segment;
            q.index = static_cast<int>(s);
            out.push_back(q);
        }
    }
    out.insert(out.end(), fills.begin(), fills.end());

    if (!style.loop && style.numCapVertices > 0) {
        // Three extra vertices split the half turn into four triangles of 45 degrees each.
        const int capSteps = style.numCapVertices + 1;
        // Round ends turn from one edge to the other through the outside of the line.
        Fan(out, points.front(), offStart.front(), Mathf::PI, capSteps, normal.front(), 0.f, style.ColorAt(0.f),
            LineQuadKind::Cap, 0);
        // Starting from the right edge, a counter-clockwise half turn passes through the forward
        // direction; the start cap begins at the left edge and so passes behind the line.
        Fan(out, points.back(), offEnd.back() * -1.f, Mathf::PI, capSteps, normal.back(), 1.f, style.ColorAt(1.f),
            LineQuadKind::Cap, 1);
    }
    return out;
}

// The texture is built on the first call and held in a static, so later calls return the same one.
const Texture2D& LineWhiteTexture() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto texture = std::make_shared<Texture2D>(4, 4);
        texture->Fill(Color::white());
        texture->Apply();
        texture->name = "Line white";
        return texture;
    }();
    return *white;
}

}  // namespace engine
