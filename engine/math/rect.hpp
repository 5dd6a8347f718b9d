#pragma once
// An axis-aligned 2D rectangle: (x, y) is the corner with the smallest coordinates (lower left, y
// up), width and height extend from it, in whatever units the caller uses (world units, screen
// pixels). Contains is half-open: the left and bottom edges are inside, the right and top edges
// are not, so rectangles that tile a plane never both claim a point. Equality is exact.
#include <string>

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Moving one edge keeps the opposite edge where it was.
    void SetXMin(float value);
    void SetYMin(float value);
    void SetXMax(float value) { width = value - x; }
    void SetYMax(float value) { height = value - y; }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetPosition(Vector2 value) { x = value.x, y = value.y; }
    void SetSize(Vector2 value) { width = value.x, height = value.y; }
    // Keeps the size.
    void SetCenter(Vector2 value) { x = value.x - width * 0.5f, y = value.y - height * 0.5f; }

    bool Contains(Vector2 point) const;
    // allowInverse treats a rectangle with negative width or height as the area it spans.
    bool Contains(Vector3 point, bool allowInverse) const;
    // True when the interiors share area; touching edges do not overlap.
    bool Overlaps(Rect other, bool allowInverse = false) const;

    std::string ToString() const;  // "(x:0.00, y:0.00, width:1.00, height:1.00)"
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
