#pragma once
// Zorv::EndlessRotation: spins its object for ever, e.g. a progress indicator. Each frame the local
// rotation is multiplied on the right by the rotation of one frame, so the object turns about its
// own axes. Units: degrees per frame (not per second), as Euler angles; the default turns 1 degree
// about z every frame.
//
//   spinner.AddComponent<Zorv::EndlessRotation>().SetSpeed({0, 0, -4});   // clockwise
#include "engine/core/component.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace Zorv {

class EndlessRotation : public engine::Component {
public:
    engine::Vector3 current_speed{0.f, 0.f, 1.f};
    engine::Quaternion rotate_per_frame = engine::Quaternion::identity();

    engine::Vector3 speed() const { return current_speed; }
    void SetSpeed(engine::Vector3 value);

    void OnCreate() override;
    void Tick() override;
};

}  // namespace Zorv
