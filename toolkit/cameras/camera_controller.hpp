#pragma once
// CameraController: moves its orthographic camera's object towards a target point in the plane, or
// keeps following a scene object, and brings the camera's size towards a target size, every late
// frame while moves are allowed. Callers configure the scene's controller through `instance`; the
// setters chain:
//
//   CameraController::instance->SetTarget(0.f, 0.f).SetScale(3.f).AllowMove(true);
//   CameraController::instance->SetFollow(&rocket.transform(), 2.f);      // 2 units above it
//   CameraController::OnMoveFinished += CameraController::DelAction(this, &Map::CameraArrived);
//
// lerp covers the fraction dt x speed of the remaining way each frame (and never lands exactly);
// towards covers at most dt x speed (world units, size units) and stops on the target. The camera
// sits at z = -10. The moving state is a distance of 0.1 or more between the camera and the target
// point, or, when following, the followed object itself (the offset is not counted); the zooming
// state a size more than 0.1 away from the target. The static events report the edges of these
// states between consecutive allowed frames; a frame with moves not allowed changes nothing.
// In the planet-search game the controller follows each planet the game asks for (speed 2, zoom
// speed 1, the camera parameters' search size), allowing moves.
//
// Bad input is logged and changes nothing: a target or follow object that is missing (by name or
// null), StopFollow while the followed object is gone, a target size that is not positive. A
// followed object destroyed during follow mode freezes the camera until a live one is followed.
// Seconds of game time; world units. Main thread only.
// State: `instance` (the controller created last; never cleared) and the four events, for the run.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "toolkit/cameras/planet_search.hpp"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class CameraController : public engine::Component {
public:
    enum class CameraMovementType { lerp = 0, towards = 1 };
    using DelAction = engine::Delegate<void()>;

    static inline engine::Event<> OnMoveStarted;
    static inline engine::Event<> OnMoveFinished;
    static inline engine::Event<> OnScaleStarted;
    static inline engine::Event<> OnScaleFinished;
    static inline engine::Ref<CameraController> instance;

    bool moveAllowed = false;
    float speedMove = 1.f;   // lerp: fraction rate per second; towards: world units per second
    float speedScale = 1.f;  // lerp: fraction rate per second; towards: size units per second
    engine::Ref<engine::Camera> curCamera;
    engine::Vector2 deltaFollow;
    bool needFollow = false;
    engine::Vector2 posTarget;
    engine::Ref<engine::Transform> trFollowFarget;
    float targetScale = 5.f;
    bool isInMoveNow = false;
    bool isInScaleNow = false;
    engine::Ref<nMiniGame4_Orbits::MiniGame4_CamScaleParams> camParam;
    CameraMovementType currentCameraMovementType = CameraMovementType::lerp;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void LateTick() override;

    CameraController& SetTarget(float _x, float _y);
    CameraController& SetTarget(engine::Vector2 _vec);
    CameraController& SetTarget(const engine::Transform* _tr);
    CameraController& SetTarget(const engine::Transform* _tr, float _deltaY);
    CameraController& SetTarget(std::string_view _targetName);
    CameraController& SetScale(float _sc);
    CameraController& AllowMove(bool _allowed);
    CameraController& SetSpeedMove(float _speed);
    CameraController& SetSpeedScale(float _speed);
    CameraController& SetFollow(engine::Transform* _tr);
    CameraController& SetFollow(std::string_view _tr);
    CameraController& SetFollow(engine::Transform* _tr, float _deltaY);
    CameraController& SetFollow(engine::Transform* _tr, engine::Vector2 _delta);
    CameraController& StopFollow();
    CameraController& SetDelta(engine::Vector2 _delta);
    CameraController& SetCameraMovementType(CameraMovementType _CameraMovementType);
    bool IsCameraInMoveNow() const { return isInMoveNow; }
    bool IsCameraInScaleNow() const { return isInScaleNow; }

private:
    void SetNewPlanet(nMiniGame4_Orbits::MiniGame4_Orbits::PlanetList& planets);
    // Follows `target` with `delta`; none is logged naming `caller` and changes nothing.
    void Follow(engine::Transform* target, engine::Vector2 delta, const char* caller);
};
