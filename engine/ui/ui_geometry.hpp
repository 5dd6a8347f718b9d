#pragma once
// UI geometry: the convex polygons Graphics draw, as plain functions so their shapes can be checked
// without drawing. Positions are in whatever 2D space the caller passes (a graphic's local units, or
// screen pixels for clipping); uvs are texture coordinates, (0, 0) at the texture's lower left.
#include <vector>

#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector4.hpp"

namespace engine {

struct UiVertex {
    Vector2 position;
    Vector2 uv;
};
// Convex, in order around its edge (either winding).
using UiPolygon = std::vector<UiVertex>;

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right,
// Top, Left (the start direction from the centre).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class RadialOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// The rectangle with uvs mapped corner to corner, lower left first, counter-clockwise.
UiPolygon RectPolygon(const Rect& rect, const Rect& uv);

// The part of `rect` a fill of `amount` (clamped to 0..1) covers; origin is a FillOrigin or a
// RadialOrigin value. A radial fill sweeps in the rect's normalised space (a quarter fill covers one
// quarter of the rect) and comes back as up to four convex pieces. Nothing for amount 0.
std::vector<UiPolygon> FilledGeometry(const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
                                      bool clockwise = true);

// Nine pieces of a stretched frame. Borders as (left, bottom, right, top): `border` in the rect's
// units, `uvBorder` in texture coordinates. Borders wider than the rect shrink to fit.
std::vector<UiPolygon> SlicedGeometry(const Rect& rect, const Rect& uv, Vector4 border, Vector4 uvBorder);

// The part of `polygon` inside `clip` (uvs interpolated); empty when nothing is left.
UiPolygon ClipPolygon(const UiPolygon& polygon, const Rect& clip);

// Area enclosed (either winding); for tests and hit checks.
float PolygonArea(const UiPolygon& polygon);
// True when `point` lies inside or on the edge of the convex `corners`.
bool ConvexContains(const std::vector<Vector2>& corners, Vector2 point);

}  // namespace engine
