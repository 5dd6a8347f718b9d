#pragma once
// CanvasScaler: decides how big canvas units are on screen for a root screen-space canvas on the
// same object (world-space canvases ignore it).
//   ConstantPixelSize    one canvas unit is scaleFactor pixels
//   ScaleWithScreenSize  the canvas keeps referenceResolution's proportions:
//     Expand              the whole reference area fits the screen (factor = min of the two ratios)
//     Shrink              the reference area covers the screen (max of the two ratios)
//     MatchWidthOrHeight  blends the width ratio (match 0) and the height ratio (match 1)
//                         logarithmically, so a half-way match is fair to both axes
// Units: reference pixels; the factor is screen pixels per canvas unit.
#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.f, 1080.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.f;  // 0 width .. 1 height
    float scaleFactor = 1.f;         // ConstantPixelSize

    // The factor for a screen of this size in pixels; a bad reference or factor counts as 1.
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
