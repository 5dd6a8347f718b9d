#pragma once
// GameMap::MapRocket: the rocket standing on the map, flown between the ground and the space side by
// the ticket controller. Flight up (times from FlyUp): a ticket flies from the counter into the
// rocket (1.5 s), ignition with smoke, the "rocketIgnition" rumble and a camera shake; the camera
// becomes a child of the rocket and rides along; at 2.5 s the rocket moves to `trSpacePos` in 4 s
// while the camera zooms out to size 10 in 3 s; `OnRocketReachedSpace` at 5.5 s. Flight down:
// ignition at once, the move to `trGroundPos` from 1 s, the zoom back to `_defaultOrtoSize` from
// 2 s, smoke again once the rocket is within 2.5 units of the pad, `OnRocketReachedGround` at 5 s
// and the play button back. The camera stays a child of the rocket after a flight.
//
//   rocket.OnRocketReachedSpace += {this, &Tickets::Arrived};
//   rocket.FlyUp();
//
// MapRocketSmoke plays every particle effect below it for 2 s. Seconds of scaled time, world units.
// Main thread only.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine_handle.hpp"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

class MapRocketSmoke : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> list_Particles;

    static constexpr float kPlaySeconds = 2.f;

    void Play();
    engine::Routine IePlay();

    void OnCreate() override;
};

namespace GameMap {

class MapRocket : public engine::Component {
public:
    using DelFly = engine::Event<>;

    static constexpr float kSpaceOrthoSize = 10.f;
    static constexpr float kLandingSmokeDistance = 2.5f;
    static constexpr const char* kShakeId = "shake";

    DelFly OnRocketReachedSpace;
    DelFly OnRocketReachedGround;

    engine::Ref<engine::Transform> trGroundPos;
    engine::Ref<engine::Transform> trSpacePos;
    float _defaultOrtoSize = 5.f;
    engine::Ref<MapRocketSmoke> mapRocketSmoke;
    engine::RoutineHandle ieMover;
    bool isRocketInMove = false;
    engine::Ref<engine::GameObject> goButtonPlay;

    void FlyUp();
    void FlyDown();

    void OnBegin() override;

private:
    engine::Routine MoveRocketUp();
    engine::Routine MoveRocketDown();
    engine::Routine IeSmokeWaiterLanding();
    // Smoke, the ignition rumble, the camera shake, and the camera onto the rocket.
    void Ignite();
    void ShowPlayButton(bool show);
};

}  // namespace GameMap
