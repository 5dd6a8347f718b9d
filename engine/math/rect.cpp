/*
 * Moves rectangle edges, tests points and overlaps, and formats the result as text. The tests that
 * allow inverse rectangles first flip negative sizes on a copy through Positive, then use the
 * ordinary comparisons.
 */
#include "engine/math/rect.hpp"

#include <cstdio>

namespace engine {
namespace {

// The same area with non-negative width and height.
Rect Positive(Rect rect) {
    if (rect.width < 0.f) {
        // The corner moves while width is still negative: x = 5, width = -3 becomes x = 2, width =
        // 3.
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0.f) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

}  // namespace

void Rect::SetXMin(float value) {
    // xMax() is computed from x, so it must be read before x changes.
    const float oldMax = xMax();
    x = value;
    width = oldMax - x;
}

void Rect::SetYMin(float value) {
    const float oldMax = yMax();
    y = value;
    height = oldMax - y;
}

bool Rect::Contains(Vector2 point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(Vector3 point, bool allowInverse) const {
    // Without the flip, a negative size puts xMax below xMin and no point is inside.
    const Rect area = allowInverse ? Positive(*this) : *this;
    return area.Contains(Vector2(point));
}

bool Rect::Overlaps(Rect other, bool allowInverse) const {
    const Rect self = allowInverse ? Positive(*this) : *this;
    if (allowInverse) other = Positive(other);
    return other.xMax() > self.xMin() && other.xMin() < self.xMax() && other.yMax() > self.yMin() &&
           other.yMin() < self.yMax();
}

std::string Rect::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
    return text;
}

}  // namespace engine
