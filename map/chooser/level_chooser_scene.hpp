#pragma once
// The level chooser scene "LevelChooser": fourteen numbered points along a road over fields (the
// Earth picture, points 1 to 9) and an orbit path among planets (the space picture, points 10 to
// 14), a switch between the two pictures behind clouds, and the back key to "MainMenu". Nothing
// in the game switches to it; it opens with `--scene LevelChooser`.
//
//   GameMap::RegisterLevelChooser();
//
// The points open the scenes of the map's play order. A point whose game ends without
// PointOnMap::SetLevelDone (the rocket launch, the spaceship series, the space station and the
// computer faults) opens its game but never finishes, so the points after it stay locked.
namespace GameMap {

inline constexpr const char* kLevelChooserScene = "LevelChooser";

void RegisterLevelChooser();

}  // namespace GameMap
