/*
 * Places the map camera for a target, either by setting position and size directly or by starting
 * two independent tweens. OnCreate must have found a Camera on the same object; without one, Move
 * logs an error and changes nothing.
 */
#include "map/map_camera_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tweens.hpp"

namespace GameMap {

void MapCameraController::OnCreate() {
    Instance = this;
    _camera = GetComponent<engine::Camera>();
}

void MapCameraController::Move(const MapCameraTargetParams& target, bool immediate) {
    if (!_camera) {
        engine::Log::Error("MapCameraController: no camera on " + gameObject().name);
        return;
    }
    const engine::Vector3 to = target.transform().position();
    if (immediate) {
        transform().SetPosition(to);
        _camera->SetOrthographicSize(target.OrthoSize());
        return;
    }
    // The position was read once, so the tween does not follow a target that moves later.
    engine::Tweens::Move(transform(), to, target.MoveDuration());
    engine::Tweens::OrthoSize(*_camera, target.OrthoSize(), target.OrthoSizeDuration());
}

}  // namespace GameMap
