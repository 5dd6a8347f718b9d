#pragma once
// Cars driving along the map's roads. A road (MapCarWay) is the list of its descendants named
// "Point (n)", in the order of n; the controller keeps up to `maxCarsCount` cars driving, each on a
// road that no other car is on, and removes a car when it reaches its road's last point. A tap
// speeds a car up by 0.5, up to 5 units per second.
//
//   auto& cars = go.AddComponent<Varnok::Map::MapCarController>();
//   cars.maxCarsCount = 3;          // roads: every MapCarWay in the scene, templates: "Map/Cars"
//
// A car's animator has the bool "move" (wheels bounce while on) and the int "side", its facing
// (MapCar::Side). With no templates or no roads the controller sends nothing and logs it once.
// World units, units per second. State: OnCarFinish (static; ResetForTests empties it).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Varnok::Map {

class MapCarWay : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> points;
    bool isBusy = false;
    void OnCreate() override;
};

class MapCar : public engine::Component {
public:
    enum class Side { right_up = 0, left_up = 1, left_down = 2, right_down = 3 };
    static inline engine::Event<MapCar&> OnCarFinish;
    static constexpr float kMaxSpeed = 5.f;
    static constexpr float kTapBoost = 0.5f;

    float speed = 2.f;
    Side side = Side::right_down;
    bool isBusy = false;
    engine::Ref<engine::Animator> animator;

    void SetWalkQueue(MapCarWay& road);
    engine::Routine IeWalkQueue(engine::Ref<MapCarWay> road);
    void SetMove(bool move);
    void SetSide(Side newSide);
    // The facing toward `point` from where the car stands; level on an axis keeps the facing.
    void DefineDir(engine::Vector3 point);

    void OnCreate() override;
    void OnClicked() override;

    static void ResetForTests() { OnCarFinish.Clear(); }
};

class MapCarController : public engine::Component {
public:
    static constexpr const char* kTemplates = "Map/Cars";

    int maxCarsCount = 3;
    std::vector<engine::Ref<MapCarWay>> roads;
    std::vector<engine::Ref<MapCar>> driving;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnBegin() override;

private:
    void OnCarFinish(MapCar& car);
    void SendOne();
    engine::Routine Drive();
    bool loggedEmpty_ = false;
};

}  // namespace Varnok::Map
