#pragma once
// Line geometry: turns a polyline and a LineStyle into the convex quads LineRenderer and
// TrailRenderer draw, as a plain function so shapes can be checked without drawing.
//
//   engine::LineStyle style;
//   style.startWidth = 0.2f;
//   style.endWidth = 0.05f;
//   std::vector<engine::LineQuad> quads = engine::BuildLineQuads({{0, 0, 0}, {2, 0, 0}}, style);
//
// Units: positions and widths in world units; the line lies in the x-y plane (widths extend along
// x-y, z follows the points). `t` is the distance along the line as a fraction of its whole length
// (0 at the first point, 1 at the last, or back at the first for a loop); widths and colours are
// evaluated at it. A width is the line's full thickness.
//
// Shape: each segment is one quad (more when its colour changes along it, so a gradient shows).
// Corners are mitred; a corner sharper than the mitre limit, or any corner when numCornerVertices > 0,
// is bevelled or rounded with fan triangles instead. numCapVertices > 0 rounds both ends of an open
// line. Texture coordinates run u = t along the line (the texture is stretched once over it) and
// v = 0 on the right-hand edge to 1 on the left-hand edge, looking from the first point onwards.
// Triangles are quads whose last corner repeats the third.
#include <array>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/particles/particle_system_def.hpp"

namespace engine {

class Texture2D;

struct LineStyle {
    float startWidth = 0.1f;          // world units at t = 0
    float endWidth = 0.1f;            // world units at t = 1
    float widthMultiplier = 1.f;      // scales every width
    ParticleCurve widthCurve;         // with keys: the width over t (times the multiplier) instead
    Color startColor = Color::white();
    Color endColor = Color::white();
    ParticleGradient colorGradient;   // with keys: the colour over t instead of start/end
    bool loop = false;                // joins the last point back to the first
    int numCornerVertices = 0;        // extra vertices rounding each corner (0: mitred corners)
    int numCapVertices = 0;           // extra vertices rounding each end (0: square-cut ends)

    // Full width at t (never negative).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
};

enum class LineQuadKind { Segment, Corner, Cap };

struct LineQuad {
    std::array<Vector3, 4> corners{};  // world units: start right, end right, end left, start left
    std::array<Vector2, 4> uvs{};      // u along the line, v across it
    Color color = Color::white();
    LineQuadKind kind = LineQuadKind::Segment;
    int index = 0;  // Segment: the segment (from point index to index + 1); Corner: the point; Cap: 0 start, 1 end
};

// Points closer than a millionth of a unit to the one before are merged first. Fewer than two
// distinct points draw nothing.
std::vector<LineQuad> BuildLineQuads(const std::vector<Vector3>& points, const LineStyle& style);

// The number of segments BuildLineQuads draws for these points (after merging repeats).
int LineSegmentCount(const std::vector<Vector3>& points, bool loop);

// An opaque white texture lines without a sprite are drawn with.
const Texture2D& LineWhiteTexture();

}  // namespace engine
