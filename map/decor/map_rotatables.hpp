#pragma once
// The map's small idle decorations: things that spin and speed up when tapped, a smashed saucer
// whose alien waves, waves in the bay and an observatory telescope that opens now and then.
//
//   GameObject& dish = ...;                      // with a child "Rotor" and a 2D collider
//   dish.AddComponent<Varnok::Map::MapBaseRotatable>();
//   bay.AddComponent<Varnok::Map::MapWater>();   // every descendant animator named "WaterWave ..."
//
// Speeds are degrees per second; times are seconds of scaled time. Each finds its parts among
// its descendants by name on creation, inactive ones included; a part that is missing leaves the
// decoration idle (logged once). Nothing here stores anything. Main thread only.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/routine/routine.hpp"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Varnok::Map {

enum class DecorType { ground = 0, space = 1 };
const char* ToString(DecorType type);

// Spins its child "Rotor": every frame `speed` eases toward `defaultSpeed` (linear interpolation by
// the frame time), then the rotor turns by frame time x `speed`. A tap adds `pushPower`.
// A turned picture costs the software renderer a rotated copy of the whole picture even where it
// lies outside the view, so the rotor's pictures sit out of the camera pass while they are farther
// than `kViewMargin` units from the main camera's view (the other side of the map, a meteor still
// coming in); the rotor turns all the same.
class MapBaseRotatable : public engine::Component {
public:
    float speed = 1.f;
    float defaultSpeed = 40.f;
    float pushPower = 200.f;
    engine::Ref<engine::Transform> rotor;
    static constexpr float kViewMargin = 3.f;

    void OnCreate() override;
    void Tick() override;
    void OnClicked() override;

private:
    void ShowNearView();
    std::vector<engine::Ref<engine::Renderer>> rotorPictures_;
};

class MapEarth : public MapBaseRotatable {};
class MapSputnik : public MapBaseRotatable {};

// A tap fires "Action" on its animator (the alien pops up and waves).
class MapUfoSmashed : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    void OnCreate() override;
    void OnClicked() override;
};

// Raises a crest on one wave at random at once and then every 1 or 2 s.
class MapWater : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> waves;
    void OnCreate() override;
    void OnBegin() override;

private:
    engine::Routine Waves();
};

// On creation its animator's float "offset" takes a random value in 0 to 1; then, every 8 to 14 s,
// `enable` flips and the animator's bool "enable" follows it (the dome opens, the lens glints).
class MapTelescope : public engine::Component {
public:
    bool enable = false;
    engine::Ref<engine::Animator> animator;
    void OnCreate() override;

private:
    engine::Routine Blink();
};

}  // namespace Varnok::Map
