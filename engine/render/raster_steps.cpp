/*
 * Rounds changing scales up to shared steps so that rasters can be reused.
 */
#include "engine/render/raster_steps.hpp"

#include <cmath>

namespace engine {

float SteppedScale(float scale) {
    if (!(scale > 0.f) || !std::isfinite(scale)) return scale;
    // Scale 3 gives 12.68, so step 13, about 3.08. The small subtraction keeps exact steps from
    // moving up one.
    const double step = std::ceil(std::log2(static_cast<double>(scale)) * 8.0 - 1e-6);
    return static_cast<float>(std::exp2(step / 8.0));
}

float ScaleChurn::Pick(float exact, int frame) {
    if (exact != last_) {
        if (changes_[0] != frame) {
            changes_[1] = changes_[0];
            changes_[0] = frame;
        }
        last_ = exact;
    }
    // Tests the older of the two changes, so a single jump stays exact.
    changing_ = frame - changes_[1] < kFrames;
    return changing_ ? SteppedScale(exact) : exact;
}

}  // namespace engine
