#pragma once
// GameMap::MapTicketController: the stored ticket count and the ticket grant of the eight ticket
// levels. Every end of a level launched from the map as one of those levels earns one ticket,
// replays included; the stars do not matter.
//
//   GameMap::MapTicketController::OnTicketCountChanged += {this, &Counter::Show};   // (int count)
//   GameMap::MapTicketController::AddTicket(99);
//   GameMap::MapTicketController::TryGiveTicketForLevel(Zorv::SceneLoader::GetCurrentScene());
//   int held = GameMap::MapTicketController::GetTicketsCount();
//
// The grant looks only at "LastSelectedScene", the level the map launched last (written by the
// map's launch handler), never at its argument or the scene that ends. The count is never below 0
// and never overflows: sums saturate at the largest int. A stored count that is negative or no
// number reads as 0 and is logged once. Nothing here saves the store.
// Main thread only. State: OnTicketCountChanged (static, for the whole run).
#include <array>
#include <string_view>

#include "app_services/scenes.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
// --- the map's instance half (map_ticket_controller_sides.cpp) ---
#include "engine/core/object.hpp"
#include "map/map_side.hpp"

namespace Varnok::Map {
class MapItem;
}
namespace GameMap {
class MapRocket;
}
// --- end of the map's instance half ---

namespace GameMap {

class MapTicketController : public engine::Component {
public:
    using DelTicketChanged = engine::Event<int>;

    static constexpr const char* TICKETS_PREF_NAME = "TicketCount";
    static constexpr const char* kLastSelectedScenePref = "LastSelectedScene";
    static constexpr const char* kLastSceneWithTicketPref = "LastSceneWithTicket";

    // The scenes the map launches for the ticket levels, in the game's order.
    static constexpr std::array<Zorv::Scenes, 8> kTicketLevels = {
        Zorv::Scenes::Minigame1_part1, Zorv::Scenes::Minigame1_part2, Zorv::Scenes::Minigame2,
        Zorv::Scenes::Minigame4_Intro, Zorv::Scenes::Minigame5Intro,  Zorv::Scenes::Minigame6,
        Zorv::Scenes::Minigame11,      Zorv::Scenes::Minigame14,
    };

    // Raised with the new count after every change.
    static inline DelTicketChanged OnTicketCountChanged;

    // Adds `count` (may be negative); the result is clamped to 0 .. the largest int.
    static void AddTicket(int count);
    static void AddTicket() { AddTicket(1); }
    static int GetTicketsCount();
    // One ticket when "LastSelectedScene" names a ticket level; the argument is not used.
    static void TryGiveTicketForLevel(Zorv::Scenes scene);
    static bool IsTicketLevel(std::string_view sceneName);

    static void ResetForTests();

    // --- the map's instance half (map_ticket_controller_sides.cpp): a tap on the map rocket flies
    // it to the other side (flying spends no ticket), the counter hides while the rocket is up, and
    // each map launch stores its level's scene name under "LastSelectedScene". ChangeSide is raised
    // with the new side as each flight starts. `mapRocket` is required. ---
    using Side = GameMap::Side;
    using SideDelegate = engine::Event<Side>;

    Side currentSide = Side::ground;
    engine::Ref<MapRocket> mapRocket;
    SideDelegate ChangeSide;

    void MoveRocket(Side targetSide);

    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;

private:
    void OnReachedGround();
    void OnReachedSpace();
    void OnLevelLaunched(Varnok::Map::MapItem& level);
    // --- end of the map's instance half ---
};

}  // namespace GameMap
