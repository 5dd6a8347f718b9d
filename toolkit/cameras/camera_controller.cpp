/*
 * Steers a camera every late frame from settings that the chained setters store beforehand.
 * SetTarget, SetFollow and SetNewPlanet choose what to aim at, SetScale and the speeds choose how,
 * and LateTick does the moving, the zooming and the event firing once moveAllowed is set.
 * needFollow decides between the live position of trFollowFarget and the fixed point posTarget.
 * The two state flags carry over from one allowed frame to the next, and the events come from
 * comparing their old and new values.
 */
#include "toolkit/cameras/camera_controller.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/camera.hpp"

namespace {

constexpr float kCameraZ = -10.f;
constexpr float kSettled = 0.1f;

engine::Vector2 PlaneOf(const engine::Vector3& position) { return {position.x, position.y}; }

}  // namespace

void CameraController::OnCreate() {
    instance = this;
    curCamera = GetComponent<engine::Camera>();
    if (curCamera) {
        // Starting from the camera's present size means that no zoom happens until a caller asks
        // for another size.
        targetScale = curCamera->orthographicSize();
    } else {
        engine::Log::Error("CameraController: \"" + name() + "\" has no camera; it moves but cannot zoom");
    }
    engine::Log::Info("CameraController");
    // Only SetNewPlanet reads these parameters, so a controller outside that game can do without
    // them.
    camParam = GetComponent<nMiniGame4_Orbits::MiniGame4_CamScaleParams>();
}

// The subscription lasts only while the component is active; OnDeactivate must remove the same
// object and method pair, or the static event would keep calling this controller.
void CameraController::OnActivate() {
    nMiniGame4_Orbits::MiniGame4_Orbits::OnSearchNextPlanet += {this, &CameraController::SetNewPlanet};
}

void CameraController::OnDeactivate() {
    nMiniGame4_Orbits::MiniGame4_Orbits::OnSearchNextPlanet -= {this, &CameraController::SetNewPlanet};
}

void CameraController::LateTick() {
    if (!moveAllowed) return;
    // The old flags are saved before anything moves, since the events further down fire only on a
    // difference between old and new.
    const bool wasMoving = isInMoveNow;
    const bool wasScaling = isInScaleNow;
    // Follow mode without a live object skips both the move and the zoom step. isInMoveNow then
    // keeps its value, so losing the object does not report a finished move.
    const bool frozen = needFollow && !trFollowFarget;
    if (!frozen) {
        const float dt = engine::Time::deltaTime();
        engine::Transform& self = transform();
        // The followed position is read again each frame, so a moving object stays the aim, while
        // posTarget stays put until a setter changes it.
        const engine::Vector2 aim = needFollow ? PlaneOf(trFollowFarget->position()) + deltaFollow : posTarget;
        const engine::Vector3 target(aim.x, aim.y, kCameraZ);
        const bool lerp = currentCameraMovementType == CameraMovementType::lerp;
        // With speedMove 2 and a frame of 0.02 s, lerp covers 4 % of the remaining way, whereas
        // towards moves at most 0.04 units.
        engine::Vector3 next = lerp ? engine::Vector3::Lerp(self.position(), target, dt * speedMove)
                                    : engine::Vector3::MoveTowards(self.position(), target, dt * speedMove);
        // Interpolating from another depth would give a z between the two, so the depth is set
        // outright and the camera is in its plane from the first step.
        next.z = kCameraZ;
        self.SetPosition(next);
        if (curCamera) {
            const float size = curCamera->orthographicSize();
            curCamera->SetOrthographicSize(lerp ? engine::Mathf::Lerp(size, targetScale, dt * speedScale)
                                                : engine::Mathf::MoveTowards(size, targetScale, dt * speedScale));
        }
        if (needFollow) engine::Log::Info(lerp ? "Need Folow" : "DONT Need Folow");
        const engine::Vector2 reference = needFollow ? PlaneOf(trFollowFarget->position()) : posTarget;
        isInMoveNow = engine::Vector2::Distance(PlaneOf(self.position()), reference) >= kSettled;
    }
    // The position and isInMoveNow are already new when these handlers run, but isInScaleNow still
    // holds the previous frame's value.
    if (isInMoveNow && !wasMoving) OnMoveStarted.Invoke();
    if (!isInMoveNow && wasMoving) OnMoveFinished.Invoke();
    // Without a camera the size counts as already reached, so the difference is zero and no zoom
    // is ever reported as started.
    const float size = curCamera ? curCamera->orthographicSize() : targetScale;
    isInScaleNow = std::fabs(targetScale - size) > kSettled;
    if (isInScaleNow && !wasScaling) OnScaleStarted.Invoke();
    if (!isInScaleNow && wasScaling) OnScaleFinished.Invoke();
}

CameraController& CameraController::SetTarget(float _x, float _y) { return SetTarget(engine::Vector2(_x, _y)); }

// This stores the point without leaving follow mode: while needFollow is set, LateTick ignores
// posTarget. To switch from following to a point, call StopFollow first and SetTarget after it,
// because StopFollow overwrites posTarget.
CameraController& CameraController::SetTarget(engine::Vector2 _vec) {
    posTarget = _vec;
    return *this;
}

CameraController& CameraController::SetTarget(const engine::Transform* _tr) { return SetTarget(_tr, 0.f); }

// The position is read once, here; if the object moves later the target does not, unlike with
// SetFollow.
CameraController& CameraController::SetTarget(const engine::Transform* _tr, float _deltaY) {
    if (!_tr) {
        engine::Log::Error("CameraController: SetTarget was given no object; the target is unchanged");
        return *this;
    }
    return SetTarget(PlaneOf(_tr->position()) + engine::Vector2(0.f, _deltaY));
}

CameraController& CameraController::SetTarget(std::string_view _targetName) {
    const engine::GameObject* found = engine::GameObject::Find(_targetName);
    if (!found) {
        engine::Log::Error("НЕ НАЙДЕНА ЦЕЛЬ: " + std::string(_targetName));
        return *this;
    }
    return SetTarget(&found->transform());
}

CameraController& CameraController::SetScale(float _sc) {
    // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
    // and needs the isfinite check.
    if (!(_sc > 0.f) || !std::isfinite(_sc)) {
        engine::Log::Error("CameraController: the size " + std::to_string(_sc) +
                           " is no camera size; the target size stays " + std::to_string(targetScale));
        return *this;
    }
    targetScale = _sc;
    return *this;
}

CameraController& CameraController::AllowMove(bool _allowed) {
    // Turning moves off keeps the state flags as they are, so a started move reports its end only
    // after moves are allowed again and LateTick sees it settle.
    moveAllowed = _allowed;
    return *this;
}

CameraController& CameraController::SetSpeedMove(float _speed) {
    speedMove = _speed;
    return *this;
}

CameraController& CameraController::SetSpeedScale(float _speed) {
    speedScale = _speed;
    return *this;
}

CameraController& CameraController::SetFollow(engine::Transform* _tr) {
    // The name is read through the pointer, so the null check must come first here; Follow makes
    // its own check and logs the error.
    if (_tr) engine::Log::Info("started searching " + _tr->gameObject().name);
    Follow(_tr, {}, "SetFollow");
    return *this;
}

CameraController& CameraController::SetFollow(std::string_view _tr) {
    deltaFollow = {};
    engine::GameObject* found = engine::GameObject::Find(_tr);
    if (!found) {
        engine::Log::Error("Не НАЙДЕНА ТОЧКА ЗА КОТОРОЙ СЛЕДИТЬ");
        return *this;
    }
    Follow(&found->transform(), {}, "SetFollow");
    return *this;
}

CameraController& CameraController::SetFollow(engine::Transform* _tr, float _deltaY) {
    Follow(_tr, {0.f, _deltaY}, "SetFollow");
    return *this;
}

CameraController& CameraController::SetFollow(engine::Transform* _tr, engine::Vector2 _delta) {
    Follow(_tr, _delta, "SetFollow");
    return *this;
}

CameraController& CameraController::StopFollow() {
    if (!trFollowFarget) {
        engine::Log::Error("CameraController: StopFollow has no live object to stop following; nothing changes");
        return *this;
    }
    // The target becomes the object's position at this moment, without deltaFollow, so a camera
    // that was held at an offset now heads for the point itself.
    posTarget = PlaneOf(trFollowFarget->position());
    needFollow = false;
    return *this;
}

CameraController& CameraController::SetDelta(engine::Vector2 _delta) {
    // Each successful SetFollow replaces the offset, so SetDelta takes effect only when it is
    // called after SetFollow.
    deltaFollow = _delta;
    return *this;
}

CameraController& CameraController::SetCameraMovementType(CameraMovementType _CameraMovementType) {
    currentCameraMovementType = _CameraMovementType;
    return *this;
}

// Handles the game's request for the next planet by following the first entry of the list. It
// overrides the speeds and the permission to move that callers had set, but leaves the movement
// type alone.
void CameraController::SetNewPlanet(nMiniGame4_Orbits::MiniGame4_Orbits::PlanetList& planets) {
    if (planets.empty() || !planets.front()) {
        engine::Log::Error("CameraController: the next planet is missing; the camera keeps its course");
        return;
    }
    SetFollow(&planets.front()->transform());
    if (camParam) {
        targetScale = camParam->search;
    } else {
        engine::Log::Warning("CameraController: no planet-search camera parameters; the target size stays");
    }
    speedMove = 2.f;
    speedScale = 1.f;
    moveAllowed = true;
}

// All SetFollow overloads end here. The null check precedes the writes, so the offset, the object
// and the mode change together or not at all.
void CameraController::Follow(engine::Transform* target, engine::Vector2 delta, const char* caller) {
    if (!target) {
        engine::Log::Error(std::string("CameraController: ") + caller +
                           " was given no object; the camera keeps what it follows");
        return;
    }
    deltaFollow = delta;
    trFollowFarget = target;
    needFollow = true;
}
