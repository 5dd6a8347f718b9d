#pragma once
// GameMap::LevelSwitcher: launches the next level by itself when the child lingers on the map. Once
// the map has marked a level as next, and while the rocket stands on that level's side, a timer of
// `timeToStart` seconds runs and then launches the level exactly as a tap would
// (MapController::StartLoadLevel). A new next level or a change of side restarts the count from
// zero; a change to the other side stops it. The map stops it for good when a launch begins, so a
// tap and an auto-start never both launch.
//
//   auto& switcher = go.AddComponent<GameMap::LevelSwitcher>();
//   switcher.mapController = &map;
//   switcher.ticketController = &tickets;   // its ChangeSide event moves `side`
//   switcher.timeToStart = 15.f;
//
// Seconds of scaled time; main thread only.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine_handle.hpp"
#include "map/map_side.hpp"

namespace Varnok::Map {
class MapController;
class MapItem;
}  // namespace Varnok::Map

namespace GameMap {

class MapTicketController;

class LevelSwitcher : public engine::Component {
public:
    engine::Ref<Varnok::Map::MapController> mapController;
    engine::Ref<MapTicketController> ticketController;
    Side side = Side::ground;
    float timeToStart = 15.f;
    engine::Ref<Varnok::Map::MapItem> nextLevelButton;
    engine::RoutineHandle timer;

    void SetNewNext(Varnok::Map::MapItem* item);
    void ChangeSide(Side newSide);
    void StartNewLevelWithDelay();
    bool CheckIfCanStart() const;
    // Stops the count; the map calls it when a launch begins.
    void StopTimer();
    bool isCounting() const;

    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Routine TimerCr();
};

}  // namespace GameMap
