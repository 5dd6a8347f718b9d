/*
 * Changes a rectangle's pivot while holding it in place, and multiplies vectors per component.
 * Neither function keeps state.
 */
#include "framework/layout/rect_transform_utils.hpp"

#include "engine/ui/rect_transform.hpp"

namespace Zorv {

void RectTransformUtils::CenterPivot(engine::RectTransform& rectangle) {
    const engine::Vector2 centre{0.5f, 0.5f};
    // Read before SetPivot replaces it. For pivot (0, 1), size delta (200, 100) and scale (2, 1)
    // the shift is (0.5, -0.5) x (200, 100) x (2, 1) = (200, -50).
    const engine::Vector2 oldPivot = rectangle.pivot();
    const engine::Vector3 scale = rectangle.localScale();
    const engine::Vector2 shift = (centre - oldPivot) * rectangle.sizeDelta() * engine::Vector2{scale.x, scale.y};
    // SetPivot keeps the anchored position, so the shift is added after it.
    rectangle.SetPivot(centre);
    rectangle.SetAnchoredPosition(rectangle.anchoredPosition() + shift);
}

engine::Vector2 RectTransformUtils::MultiplyV2(std::span<const engine::Vector2> vectors) {
    engine::Vector2 product{1.f, 1.f};
    // (2, 3) and (0.5, 1) give (1, 3).
    for (const engine::Vector2& v : vectors) product = product * v;
    return product;
}

}  // namespace Zorv
