/*
 * Holds the fixed table of levels and builds picture names from scene names.
 */
#include "map/map_levels.hpp"

#include <array>

namespace GameMap {

namespace {

using Zorv::Scenes;

// The order of the rows is the play order, not the numbers in the scene names. The size must match
// the rows: a row too few would leave an entry with scene None.
constexpr std::array<MapLevelInfo, 14> kLevels = {{
    {Scenes::Minigame6, Side::ground},
    {Scenes::Minigame1_part1, Side::ground},
    {Scenes::Minigame14, Side::ground},
    {Scenes::Minigame1_part2, Side::ground},
    {Scenes::Minigame2, Side::ground},
    {Scenes::Minigame5Intro, Side::ground},
    {Scenes::Minigame4_Intro, Side::ground},
    {Scenes::Minigame11, Side::ground},
    {Scenes::Minigame10, Side::ground},
    {Scenes::Minigame7, Side::space},
    {Scenes::Minigame8, Side::space},
    {Scenes::Minigame12, Side::space},
    {Scenes::Minigame13, Side::space},
    {Scenes::Minigame9, Side::space},
}};

}  // namespace

// The span views static data, so it stays valid for the whole run.
std::span<const MapLevelInfo> MapLevels() { return kLevels; }

std::string LevelPicture(Zorv::Scenes scene) { return "Map/Levels/" + Zorv::ToString(scene); }

}  // namespace GameMap
