#pragma once
// GameMap::MapCameraController moves the map camera to a target marked by a
// GameMap::MapCameraTargetParams object: at once, or with a move tween and a size tween that run on
// after the call returns.
//
//   GameMap::MapCameraController::Instance->Move(groundView, false);
//
// The target's position is where the camera goes (all three coordinates); its orthographic size and
// the two tween lengths come from the params. Seconds; world units. State: `Instance` (static, the
// last controller created).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Camera;
}

namespace GameMap {

class MapCameraTargetParams : public engine::Component {
public:
    float _orthoSize = 5.f;
    float _orthoSizeDuration = 1.f;  // seconds
    float _moveDuration = 1.f;       // seconds

    float OrthoSize() const { return _orthoSize; }
    float OrthoSizeDuration() const { return _orthoSizeDuration; }
    float MoveDuration() const { return _moveDuration; }
};

class MapCameraController : public engine::Component {
public:
    static inline engine::Ref<MapCameraController> Instance;
    engine::Ref<engine::Camera> _camera;

    void Move(const MapCameraTargetParams& target, bool immediate);

    void OnCreate() override;
};

}  // namespace GameMap
