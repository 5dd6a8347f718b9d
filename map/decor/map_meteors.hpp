#pragma once
// Meteors crossing the map's sky: the controller sends bursts of one or two meteors (never more
// than `maxCount` at once) from one edge point to another; a meteor explodes in a burst of star
// sparks when tapped or when it touches another meteor, and one that reaches its target is
// removed quietly. The saucer of MapUfoSpace wanders between the same edge points.
//
//   auto& meteors = go.AddComponent<Varnok::Map::MapMeteorController>();
//   meteors.list_PosPairs = {{.horizontal = false, .left = &a, .right = &b}, ...};
//
// Templates come from "Map/Meteors", the explosion from "Map/Effects/2D_Firework_01". With no
// templates, or fewer than two position pairs, the controller spawns nothing and logs it once.
// A meteor ends its way once: a tap and an overlap (or two overlaps) in the same step raise
// OnWayEnded once and destroy it once. World units, units per second, seconds of scaled time.
// State: OnWayEnded (static; ResetForTests empties it). Main thread only.
#include <vector>

#include "engine/core/event.hpp"
#include "engine/math/vector3.hpp"
#include "map/decor/map_rotatables.hpp"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Varnok::Map {

// Two points of an edge; a point drawn from them lies on the line between them: horizontal pairs
// share `right`'s y, the others `left`'s x.
struct PosPairs {
    bool horizontal = false;
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;

    bool valid() const { return left && right; }
    engine::Vector3 GetPoint() const;
};

class MapMeteorObj : public MapBaseRotatable {
public:
    static inline engine::Event<MapMeteorObj&> OnWayEnded;
    static constexpr const char* kExplosionPath = "Map/Effects/2D_Firework_01";
    static constexpr float kEffectLife = 5.f;  // seconds the smoke and the explosion stay

    float speedMove = 5.f;
    engine::Vector3 target;
    bool isMove = false;
    engine::Ref<engine::ParticleSystem> smoke;

    void SetInit(engine::Vector3 start, engine::Vector3 end);
    void Explode();
    bool wayEnded() const { return wayEnded_; }

    void OnCreate() override;
    void Tick() override;
    void OnClicked() override;
    void OnOverlapBegin(engine::Collider2D& other) override;

    static void ResetForTests() { OnWayEnded.Clear(); }

private:
    void ReleaseSmoke();
    void EndWay();
    bool wayEnded_ = false;
};

class MapMeteorController : public engine::Component {
public:
    static constexpr const char* kTemplates = "Map/Meteors";

    std::vector<PosPairs> list_PosPairs;
    int maxCount = 3;
    std::vector<engine::Ref<MapMeteorObj>> flying;

    // One meteor from a random template between the first two pairs of a shuffled copy; none
    // (logged once) without templates or pairs.
    MapMeteorObj* SpawnOne();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnBegin() override;

private:
    void OnWayEnded(MapMeteorObj& meteor);
    engine::Routine Bursts();
    bool loggedEmpty_ = false;
};

}  // namespace Varnok::Map
