#pragma once
// CircleRotation: moves its object along a circle every frame while isMoveEnabled: the phase
// `angle` grows by the scaled frame time and the object goes to radius x (cos(angle x speed),
// sin(angle x speed)) about the centre (counter-clockwise for a positive speed; z becomes 0):
//   isLocalMovement              local position about cachedCenter
//   isStartRotateFromCurrentPos  world position, the circle shifted by -radius so phase 0 is the
//                                start point (the object circles about the point radius to its left)
//   neither                      world position about cachedCenter
// At the begin hook the start point may become the centre (isStartRotateFromCurrentPos) and the
// phase a random whole number 0..359 (isRandomizeStartPos). `speed` (radians per second) may be
// changed at any time. Units: world (or local) units, seconds.
#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

class CircleRotation : public engine::Component {
public:
    bool isMoveEnabled = false;
    float angle = 0.f;  // phase, seconds
    float speed = 1.f;
    float radius = 0.5f;
    engine::Vector2 cachedCenter{0.f, 0.f};
    bool isStartRotateFromCurrentPos = false;
    bool isLocalMovement = false;
    bool isRandomizeStartPos = false;

    void OnBegin() override;
    void Tick() override;
    void RefreshPosition(float x, float y);
};
