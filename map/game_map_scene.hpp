#pragma once
// The level map scene "GameMap" and the "coming soon" stand-ins of the games not built yet.
//
//   GameMap::RegisterGameMap();          // with the scene registrations, after every game's own
//
// The map: the ground side seen at orthographic size 5 (the camera settles on the ground view in
// 1.5 s when ground levels remain), the space side above it seen at size 10 after the rocket's
// flight; nine ground levels and five space levels in play order (GameMap::MapLevels), the map
// rocket on its launch pad with its play button, the ticket counter in the top-right corner (a
// child of the camera), a house button and the back key to "MainMenu". The next level starts by
// itself after 15 s while the rocket stands on its side.
//
// Objects a test or a later layer can reach by name: "Map" (MapController, LevelSwitcher,
// MapTicketController), "Level_<scene>" (each level), "MapRocket" (with "PlayButton" and "Smoke"),
// "GroundPos" / "SpacePos", "GroundView", "Main Camera" (with "TicketCounter"), "Tickets"
// (TicketObjController with its inactive "FlyingTicket" template), "Canvas/HomeButton", and the
// empty roots "GroundDecorations" and "SpaceDecorations" for the map's decorations.
#include "engine/math/vector3.hpp"

namespace engine {
class Transform;
}

namespace GameMap {

// The ground view's centre, and the space view's centre the rocket carries the camera to.
inline constexpr engine::Vector3 kGroundView{0.f, 0.f, -10.f};
inline constexpr engine::Vector3 kSpaceView{0.f, 20.f, -10.f};
inline constexpr float kTimeToStart = 15.f;  // seconds before the next level starts by itself

void RegisterGameMap();

// --- map decorations ---
// Called at the end of every build of "GameMap" with its two empty decoration roots, when set.
using DecorationsBuilder = void (*)(engine::Transform& ground, engine::Transform& space);
void SetDecorationsBuilder(DecorationsBuilder builder);
DecorationsBuilder CurrentDecorationsBuilder();
// --- end map decorations ---

}  // namespace GameMap
