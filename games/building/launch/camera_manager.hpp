#pragma once
// Minigame6::CameraManager: keeps its object at `target` plus `offset` after every frame's moves
// (the far stars ride with the climbing camera). World units.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"

namespace Minigame6 {

class CameraManager : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;

    void LateTick() override {
        if (target) transform().SetPosition(target->position() + offset);
    }
};

}  // namespace Minigame6
