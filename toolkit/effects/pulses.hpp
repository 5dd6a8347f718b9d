#pragma once
// Pulses of the scale of the object they sit on, started at the begin hook and running for as long
// as the object lives:
//   Pulsation  x and y breathe between 1 and 1.1 (the first pulse goes to targetScale), 0.5 s per
//              pulse with an in-out-back ease, no pause; z is driven to 1.
//   Pulse      all three axes to 1.1 and back, 0.5 s each way, linear, without end.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

class Pulsation : public engine::Component {
public:
    engine::Ref<engine::Transform> thisTransform;
    float targetScale = 1.1f;  // x and y scale of the next pulse

    void OnCreate() override;
    void OnBegin() override;
    // One pulse; its completion starts the next.
    void StartPulsationTween();
};

class Pulse : public engine::Component {
public:
    void OnBegin() override;
};
