#pragma once
// GameMap::PointOnMap, its stored half: the point chosen on the fourteen-point level chooser and
// the best stars of each point. A point's key ("Map_" followed by 1 to 14) is absent while the
// point is locked, 0 once it is open and 1 to 3 for its best result.
//
//   GameMap::PointOnMap::selectedLevel = 5;          // the chooser, when a point is tapped
//   GameMap::PointOnMap::SetLevelDone(3);             // a game's end: point 5 keeps its best, 6 opens
//   GameMap::PointOnMap::ClearSelectedLevel();
//
// SetLevelDone does nothing when no point is chosen, throws std::out_of_range("Stars can be only
// 1-3") for stars outside 1 to 3 with a point chosen (nothing stored), and otherwise saves the
// store once. UnlockLevel throws std::out_of_range("Cant unlock level <n>") outside 1 to 14.
// Main thread only. State: `selectedLevel` (static, for the whole run).
#include <string>

#include "engine/core/component.hpp"

namespace GameMap {

class PointOnMap : public engine::Component {
public:
    static constexpr int maxLevelOrder = 14;

    // 1 to 14, or -1 when no point is chosen.
    static inline int selectedLevel = -1;

    static void SetLevelDone(int starsAmount) { SetLevelDone(selectedLevel, starsAmount); }
    static void SetLevelDone(int levelOrder, int starsAmount);
    static void UnlockLevel(int levelOrder);
    static std::string PointKey(int levelId);
    static void ClearSelectedLevel() { selectedLevel = -1; }

    static void ResetForTests() { selectedLevel = -1; }
};

}  // namespace GameMap
