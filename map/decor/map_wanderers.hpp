#pragma once
// MapUfoSpace, a smiling saucer that wanders between the meteor controller's edge points, and
// RocketArea, a rocket on its pad car that drives away (7 s) each time the map opens with every
// ground level completed.
//
//   auto& ufo = go.AddComponent<Varnok::Map::MapUfoSpace>();
//   ufo.isMove = true;                                     // pairs: the scene's MapMeteorController
//   auto& pad = go.AddComponent<Varnok::Map::RocketArea>();
//   pad.targetPos = &farAway;                              // mapCar: found among its children
//
// The saucer takes a new target and a speed of 4 or 5 units per second whenever it comes within
// `kReach` of its target; without a meteor controller or its pairs it stays where it is (logged
// once). World units, seconds. Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Transform;
}

namespace Varnok::Map {

class MapController;
class MapCar;
class MapMeteorController;

class MapUfoSpace : public engine::Component {
public:
    static constexpr float kReach = 0.1f;
    engine::Vector3 target;
    float speedMove = 1.f;
    bool isMove = false;
    engine::Ref<MapMeteorController> meteors;

    void SetReplace(engine::Vector3 newTarget);
    void OnBegin() override;
    void Tick() override;

private:
    bool Pairs();
};

class RocketArea : public engine::Component {
public:
    static constexpr float kDriveTime = 7.f;
    engine::Ref<MapController> mapController;
    engine::Ref<MapCar> mapCar;
    engine::Ref<engine::Transform> targetPos;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnMapInitCompleted();
};

}  // namespace Varnok::Map
