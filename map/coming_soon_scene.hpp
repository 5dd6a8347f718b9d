#pragma once
// "Coming soon" stand-ins: a game of the map that is not built yet opens, under its own scene name,
// a calm scene with the level's picture, a building crane, the voice line "coming-soon" and a big
// Map button (the back key leads to the map too). It stores nothing: no stars, no ticket.
//
//   GameMap::RegisterComingSoonScenes();   // after every game's own scene registrations
//
// A scene that is already in the build (its game has landed) is left alone, so each stand-in goes
// by itself when its game registers its scene first. The README lists the games still to come.
#include <span>

#include "app_services/scenes.hpp"

namespace GameMap {

// The map's games that have no scene of their own yet.
std::span<const Zorv::Scenes> ComingSoonGames();
void RegisterComingSoonScenes();

}  // namespace GameMap
