#pragma once
// The scene "Minigame6" (the rocket launch and stage drop) and its two templates, the explosion
// "Minigame6/Explosion" and the drop puff "Minigame6/DropPuff". Register once with the other
// scenes and templates.
//
// Layout (world units, camera size 5 at the launch): the upright rocket stands on its pad left of
// the middle with the tower beside it; the launch panel waits below the screen on the right and
// rises to y -2.6. The stage drop lies at y 150: the rocket on its side over three scrolling
// layers, the camera tilted by 25 degrees. The UI is a camera canvas in front of the main camera:
// the score bar at the top, the drop button with its fill bar at the bottom right (below the
// screen until the stage drop), the highlight ring, and the level result panel.
namespace Minigame6 {

inline constexpr const char* kSceneName = "Minigame6";
inline constexpr const char* kExplosionTemplate = "Minigame6/Explosion";
inline constexpr const char* kDropPuffTemplate = "Minigame6/DropPuff";

void RegisterMinigame6();

}  // namespace Minigame6
