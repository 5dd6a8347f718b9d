#pragma once
// The level result panel template "Map/LevelProgressPanel" and the helper that puts a copy of it
// into a mini-game's canvas:
//
//   GameMap::RegisterLevelProgressPanel();                      // once, with the other templates
//   LevelProgress& result = GameMap::AddLevelProgressPanel(canvas.rectTransform(), {&pauseButton});
//   result.onComplete.AddListener(...);                         // optional: the game's own listener
//
// The copy fills its parent: an ink blocker at 45 % alpha (off until the panel shows), and a violet
// 1100 x 720 panel resting below the screen (1920 x 1080 reference) with three pale star places,
// the gold stars (grown from 0 by LevelProgress), a firework over each star (yellow, orange and
// white sparks that fade), the smiling rocket holding its trophy, and two 220 px picture buttons,
// hidden until the panel completes: Map (a RestartButton to "GameMap") and Play again (a
// RestartButton without a scene, which reloads the scene being played). The template binds
// `onComplete` to showing the two buttons; the scene may add listeners of its own.
//
// LevelProgress flies `objectToHide` up to world height 10, which is above the screen when the
// canvas is a camera canvas over the size-5 main camera; the fireworks simulate in the panel's own
// canvas units, so they look the same in any canvas.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "map/level_progress.hpp"

namespace GameMap {

inline constexpr const char* kLevelProgressPanelPath = "Map/LevelProgressPanel";
// The panel's resting place, in canvas units below the middle of its parent.
inline constexpr float kLevelProgressRestY = -1000.f;

void RegisterLevelProgressPanel();

// A copy of the template as the last child of `parent`, stretched over it, with `objectToHide`
// set; its LevelProgress. A missing template is logged and an empty panel is made instead.
LevelProgress& AddLevelProgressPanel(engine::RectTransform& parent,
                                     std::vector<engine::Ref<engine::RectTransform>> objectToHide = {});

// Shows the panel's two buttons with a small bounce; the template binds it to onComplete.
class LevelResultButtons : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> buttons;
    void Show();
};

}  // namespace GameMap
