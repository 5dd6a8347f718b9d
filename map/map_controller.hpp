#pragma once
// Varnok::Map::MapController: the level map. When the map opens it reads the levels' stored stars
// (through each MapItem), walks the play queue for the next level to play, marks it (sparkle,
// "Next" animation, the looping "sonarSound" ping) and hands it to the level switcher, reveals the
// stars of the level completed last, moves the camera to the ground view while ground levels
// remain, greets the child and resets the rocket launch game's stored flag. A short tap on an
// unlocked level launches its scene.
//
//   auto& map = go.AddComponent<Varnok::Map::MapController>();
//   map.list_MapItemsQueue = {&rocketLevel, &scannerLevel, ...};   // the play order
//   map.levelSwitcher = &switcher;
//   map.startupGroundCamParams = &groundView;
//
// A launch raises OnLoadLevel (the ticket controller records "LastSelectedScene"), waits 0.3 s,
// records the scene being played and switches to it. One launch per visit: once one has begun,
// later taps and StartLoadLevel calls (the auto-start, the rocket's play button) do nothing and the
// auto-start timer stops, so the launch records always name the level that loads. A level whose
// scene is None or missing from the build is refused with a logged error and the map keeps taking
// taps. Empty queue entries are logged and left out.
//
// Seconds of scaled time. State: `instance`, OnLoadLevel and OnMapInitCompleted (static; the
// events hold plain callbacks, ResetForTests empties them). Main thread only.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector3.hpp"
#include "engine/routine/routine_handle.hpp"

namespace GameMap {
class LevelSwitcher;
class MapCameraTargetParams;
}  // namespace GameMap

namespace Varnok::Map {

class MapItem;

class MapController : public engine::Component {
public:
    using DelLoadLevel = engine::Event<MapItem&>;
    using MapInitCompleted = engine::Event<>;

    static constexpr const char* kEmptyQueueError = "Очередь карты не задана!";
    static constexpr float kLaunchDelay = 0.3f;   // seconds from the tap to the scene switch
    static constexpr float kGreetingDelay = 2.5f;  // seconds from the opening to the greeting

    static inline engine::Ref<MapController> instance;
    static inline DelLoadLevel OnLoadLevel;
    static inline MapInitCompleted OnMapInitCompleted;

    std::vector<engine::Ref<MapItem>> list_MapItemsQueue;
    bool isSelectDone = false;
    engine::Ref<GameMap::LevelSwitcher> levelSwitcher;
    engine::Ref<GameMap::MapCameraTargetParams> startupGroundCamParams;
    engine::RoutineHandle ieWay;

    // What the opening found: the next level (none when every level is completed), the sonar's
    // volume and the greeting (empty when none played).
    engine::Ref<MapItem> nextLevel;
    float sonarVolume = 0.f;
    std::string greeting;

    void Swipe_OnMouseClickUp(engine::Vector3 position);
    static bool IsPointerOverUIObject();
    void StartLoadLevel(MapItem& level);
    bool IsGroundLevelsComplete() const;

    static void ResetForTests();

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnBegin() override;
    void Tick() override;

private:
    void DropEmptyEntries();
    void FindNextLevel();
    void MarkNext(MapItem& level, float volume);
    std::string ChooseGreeting() const;
    engine::Routine Process();
    engine::Routine IeStarLoadLevel(engine::Ref<MapItem> level);
    engine::Routine WayWalk();
};

}  // namespace Varnok::Map
