#pragma once
// A plain stand-in for the level map "GameMap" until the map itself is built: a daytime field
// under the sky with one big round button, the house, that leads back to "MainMenu" (so does the
// back key). It keeps the road menu -> map -> menu walkable.
//
//   GameMap::RegisterGameMapStandIn();   // with the other scene registrations; drop it with the map
namespace GameMap {

void RegisterGameMapStandIn();

}  // namespace GameMap
