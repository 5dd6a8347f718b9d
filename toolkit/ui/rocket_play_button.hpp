#pragma once
// RocketPlayButton: pulses its object while it is active. On creation it builds an endless
// back-and-forth scale tween from the object's scale at that moment to that scale x pulseMultiplier,
// pulseTime seconds each way (game time); activation plays it, deactivation rewinds it, so an
// inactive button rests at its normal scale and starts a fresh pulse when it comes back.
//
//   auto& pulse = play.AddComponent<RocketPlayButton>();   // pulseMultiplier 1.1, pulseTime 0.3 s
#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"

class RocketPlayButton : public engine::Component {
public:
    engine::Tween pulseTween;
    float pulseMultiplier = 1.1f;
    float pulseTime = 0.3f;  // seconds, one way

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
};
