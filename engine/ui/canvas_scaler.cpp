/*
 * Turns a screen size in pixels into the number of pixels per canvas unit, falling back to 1 when
 * the inputs give no usable ratio.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return (std::isfinite(scaleFactor) && scaleFactor > 0.f) ? scaleFactor : 1.f;
    }
    // The negated test rejects a NaN reference as well as zero and negative ones.
    if (!(referenceResolution.x > 0.f) || !(referenceResolution.y > 0.f) || screenWidth <= 0 || screenHeight <= 0) {
        return 1.f;
    }
    const float wRatio = static_cast<float>(screenWidth) / referenceResolution.x;
    const float hRatio = static_cast<float>(screenHeight) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(wRatio, hRatio);
        case ScreenMatchMode::Shrink: return std::max(wRatio, hRatio);
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float match = std::clamp(std::isnan(matchWidthOrHeight) ? 0.f : matchWidthOrHeight, 0.f, 1.f);
            const float logW = std::log2(wRatio);
            const float logH = std::log2(hRatio);
            // In log space opposite ratios cancel: 2 and 0.5 at match 0.5 give 2^0 = 1, where a
            // linear mean would give 1.25.
            return std::exp2(logW + (logH - logW) * match);
        }
    }
    return 1.f;
}

}  // namespace engine
