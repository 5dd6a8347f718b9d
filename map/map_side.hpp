#pragma once
// GameMap::Side: the two sides of the level map, the ground (0) and space (1). The map rocket
// carries the player between them; every level stands on one. MapTicketController::Side names the
// same type.
namespace GameMap {

enum class Side { ground = 0, space = 1 };

inline const char* ToString(Side side) { return side == Side::space ? "space" : "ground"; }

}  // namespace GameMap
