#pragma once
// ParallaxScrollingBackground: scrolls background layers along x without end. Every frame each
// layer moves towards x = 0 (from either side) by speedRatio x scrollSpeed x the scaled frame time,
// without overshooting; a layer standing exactly at 0 jumps to x = tileSize instead. At the begin
// hook each layer gets a copy of itself, made as it was then, as its child one tile to its left
// (local x = -tileSize), which fills the gap while the layer travels. A ratio of 0 or less keeps
// a layer still; parallaxAllowed = false sets every ratio to 1 at the begin hook. scrollSpeed may
// be written at any time and counts from the next frame. Scrolled layers stand at world z = 0.
// Units: world units, world units per second.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

class ParallaxScrollingBackground : public engine::Component {
public:
    struct PSBElement {
        engine::Ref<engine::Transform> layer;
        float tileSize = 0.f;    // the repeat width, and the x a layer jumps to
        float speedRatio = 0.f;  // share of scrollSpeed; 0 or less keeps the layer still
    };

    bool parallaxAllowed = true;
    float scrollSpeed = 2.f;
    std::vector<PSBElement> layers;

    void OnBegin() override;
    void Tick() override;
};
