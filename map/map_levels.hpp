#pragma once
// The levels of the map in play order, each with its side and picture, and the scene the map and
// its "coming soon" stand-ins are registered under.
//
//   for (const GameMap::MapLevelInfo& level : GameMap::MapLevels()) ...
//   engine::SpriteLibrary::Load(GameMap::LevelPicture(Zorv::Scenes::Minigame6));   // "Map/Levels/Minigame6"
#include <span>
#include <string>

#include "app_services/scenes.hpp"
#include "map/map_side.hpp"

namespace GameMap {

inline constexpr const char* kGameMapScene = "GameMap";

struct MapLevelInfo {
    Zorv::Scenes scene = Zorv::Scenes::None;
    Side side = Side::ground;
};

// Ground first (the rocket launch game leads), then space.
std::span<const MapLevelInfo> MapLevels();
// The sprite name of the level's picture: "Map/Levels/" + the scene's name.
std::string LevelPicture(Zorv::Scenes scene);

}  // namespace GameMap
