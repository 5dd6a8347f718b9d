#pragma once
// Zorv::RectTransformUtils: small functions over UI rectangles, used by the button bases.
//
//   Zorv::RectTransformUtils::CenterPivot(button.rectTransform());  // scale around the middle
//   engine::Vector2 total = Zorv::RectTransformUtils::MultiplyV2(scales);
//
// Units: the parent's local units (see engine/ui/rect_transform.hpp).
#include <initializer_list>
#include <span>

#include "engine/math/vector2.hpp"

namespace engine {
class RectTransform;
}

namespace Zorv {

class RectTransformUtils {
public:
    // Moves the pivot to the centre without moving the rectangle on screen: the anchored position
    // grows by ((0.5, 0.5) - old pivot) x size delta x (local scale x, y).
    static void CenterPivot(engine::RectTransform& rectangle);
    // Component-wise product of the vectors, starting from (1, 1); (1, 1) for none.
    static engine::Vector2 MultiplyV2(std::span<const engine::Vector2> vectors);
    static engine::Vector2 MultiplyV2(std::initializer_list<engine::Vector2> vectors) {
        return MultiplyV2(std::span<const engine::Vector2>(vectors.begin(), vectors.size()));
    }
};

}  // namespace Zorv
