#pragma once
// Zorv::SmartAspectRatio: sits on a camera and, once on creation, adapts its orthographic size to
// the screen's shape, then removes itself. Scenes are laid out for the default aspect (16:9); on a
// wider or narrower screen the table says how much of the default view's width to keep.
//
//   cameraObject.AddComponent<Zorv::SmartAspectRatio>();   // the default table
//
// The screen ratio (long side over short side, compared with the default aspect turned the same
// way) is rounded to two decimals (halves to even) and the table is walked in order; the first row
// whose cut ratio trunc(x / y x 100) / 100 is not above it is chosen. Its `type` is the fraction:
// 0 leaves the camera, 2 keeps the default aspect's visible width, 1 goes halfway. A screen of the
// default aspect, or one that matches no row, leaves the camera unchanged.
// Runs at execution order -50, so cameras are sized before ordinary components measure them.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"

namespace Zorv {

class SmartAspectRatio : public engine::Component {
public:
    struct Aspect {
        std::int32_t x = 16;
        std::int32_t y = 9;
        float type = 0.f;  // the fraction: 0, 1 or 2
    };

    std::int32_t defaultAspectX = 16;
    std::int32_t defaultAspectY = 9;
    std::vector<Aspect> aspects = DefaultAspects();

    static std::vector<Aspect> DefaultAspects();

    // size x defaultAspect / (aspect + (defaultAspect - aspect) x (1 - 0.5 x fraction)).
    static float SizeForAspect(float size, float aspect, float fraction, float defaultAspect);

    int ExecutionOrder() const override { return -50; }
    void OnCreate() override;

private:
    void Apply();
};

}  // namespace Zorv
