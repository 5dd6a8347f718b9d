/*
 * Turns the object by a stored one-frame rotation, so that Tick need not convert Euler angles
 * every frame.
 */
#include "framework/ui/endless_rotation.hpp"

#include "engine/core/transform.hpp"

namespace Zorv {

void EndlessRotation::SetSpeed(engine::Vector3 value) {
    current_speed = value;
    rotate_per_frame = engine::Quaternion::Euler(current_speed);
}

// A later direct write to `current_speed` has no effect on the spin; SetSpeed updates both.
void EndlessRotation::OnCreate() { rotate_per_frame = engine::Quaternion::Euler(current_speed); }

void EndlessRotation::Tick() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * rotate_per_frame);
}

}  // namespace Zorv
