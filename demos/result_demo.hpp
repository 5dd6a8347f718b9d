#pragma once
// The result demo scene "ResultDemo": a calm mini-game backdrop with a pause control, over which
// the level result panel shows 1, 2 and then 3 stars, round after round: the control flies away,
// the panel slides in, the stars ring in and the two buttons come up; 2 s after each round the
// panel goes and the next round begins. The rounds set the panel's stars directly, so the demo
// stores no progress and grants no ticket.
//
//   RegisterResultDemo();   // after GameMap::RegisterLevelProgressPanel()
//   // app --headless --scene ResultDemo --frames 1060 --screenshot /tmp/result.png   (3 stars)
//
// Rounds start at 0 s, 6.5 s and 13.5 s (each: 1 s, 0.5 s per star, 3 s, then 2 s). Objects:
// "Canvas" (a camera canvas over the size-5 main camera), "Canvas/PauseButton", the panel copy
// "Canvas/LevelProgressPanel(Clone)" during a round, "Director".
inline constexpr float kResultDemoPause = 2.f;  // seconds between a round's end and the next

void RegisterResultDemo();
