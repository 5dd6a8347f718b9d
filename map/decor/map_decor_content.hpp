#pragma once
// What the map's decorations look like and where they stand: the car, meteor and explosion
// templates, the ground and space decorations of "GameMap", and the demo scene "DecorDemo" with
// the cloud-covered view switch between "groundCamPos" and "spaceCamPos".
//
//   GameMap::RegisterMapDecorations();   // templates, the "DecorDemo" scene, and the decorations
//                                        // placed on "GameMap" whenever it is built
//
// World units at 100 pixels per unit; the ground side is seen at orthographic size 5, the space
// side at 10, so everything tappable in space is at least 2.4 units across.
#include "engine/core/transform.hpp"

namespace GameMap {

inline constexpr const char* kDecorDemoScene = "DecorDemo";

void RegisterMapDecorTemplates();
// The decorations of each side, under the given roots.
void BuildGroundDecorations(engine::Transform& root);
void BuildSpaceDecorations(engine::Transform& root);
void RegisterMapDecorations();

}  // namespace GameMap
