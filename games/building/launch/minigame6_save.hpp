#pragma once
// The rocket launch game's stored start: 0 starts with the launch, 1 (written at the fade after
// lift-off) starts a reopened scene at the stage drop; the map writes 0 whenever it opens.
namespace Minigame6 {

inline constexpr int kStartWithLaunch = 0;
inline constexpr int kStartWithStageDrop = 1;

int GetSaveFlag();
void SetSaveFlag(int value);

}  // namespace Minigame6
