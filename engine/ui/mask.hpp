#pragma once
// Mask: clips everything below its object to its RectTransform's rect, for drawing and for the
// event system's rays. Nested masks clip to their overlap. The clip is the rect's bounding box on
// screen, so a rotated mask clips to the box around it. showMaskGraphic false hides the mask's own
// graphic while it still clips (and still takes rays).
#include "engine/core/component.hpp"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
