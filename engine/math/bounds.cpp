/*
 * Stores an axis-aligned box as a center and half-sizes, and works through its corners to test,
 * grow and measure it.
 */
#include "engine/math/bounds.hpp"

namespace engine {

// Corners 2 and 6 on an axis give extent 2 and center 4. A minimum above the maximum would give a
// negative extent.
void Bounds::SetMinMax(Vector3 minimum, Vector3 maximum) {
    extents = (maximum - minimum) * 0.5f;
    center = minimum + extents;
}

bool Bounds::Contains(Vector3 point) const {
    const Vector3 low = min();
    const Vector3 high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

// Touching counts: 0 to 2 and 2 to 5 intersect.
bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 low = min(), high = max();
    const Vector3 otherLow = other.min(), otherHigh = other.max();
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y && high.y >= otherLow.y &&
           low.z <= otherHigh.z && high.z >= otherLow.z;
}

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

// Two opposite corners are enough to cover an axis-aligned box.
void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

// The amount is added to the full size, so 2 moves each face out by 1.
void Bounds::Expand(float amount) {
    extents += Vector3(amount, amount, amount) * 0.5f;
}

void Bounds::Expand(Vector3 amount) {
    extents += amount * 0.5f;
}

// Clamps each axis separately; a point inside comes back unchanged, which makes its SqrDistance
// zero.
Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return Vector3::Min(Vector3::Max(point, min()), max());
}

float Bounds::SqrDistance(Vector3 point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

std::string Bounds::ToString() const {
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}

}  // namespace engine
