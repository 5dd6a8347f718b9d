#pragma once
// Zorv::LoadingSpinner: turns its object about the z axis at a steady rate in real time, so a
// loading indicator keeps turning while the game is paused (time scale 0) under a fade.
//
//   indicator.AddComponent<Zorv::LoadingSpinner>().degreesPerSecond = -120.f;   // clockwise
//
// Units: degrees per real second, counter-clockwise positive.
#include "engine/core/component.hpp"

namespace Zorv {

class LoadingSpinner : public engine::Component {
public:
    float degreesPerSecond = -120.f;

    void Tick() override;
};

}  // namespace Zorv
