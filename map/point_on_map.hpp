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
#include <vector>

#include "app_services/scenes.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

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

    // The chooser's half: a point on the level chooser screen (a UI button). On creation it reads
    // its stored value: absent or negative = locked (grey, no clicks; point 1 opens by itself),
    // 0 = open with its highlight, 1 to 3 = its stars (a value above 3 shows 3, logged once),
    // revealed with animation when it is the point just played. A click on an open point while
    // none is chosen chooses it, records its scene as the scene being played and switches to it.
    int levelOrder = 1;
    Zorv::Scenes startScene = Zorv::Scenes::None;
    engine::Ref<engine::GameObject> starsContainer;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::ParticleSystem> lightTouchParticle;
    // Shown over a locked point, so it reads as clearly duller than the tint alone makes it.
    engine::Ref<engine::GameObject> lockedCover;

    static constexpr float kLockedTint = 0.8f;

    // The point's stored value, -1 while locked, otherwise 0 to 3.
    int ReadValue() const;
    bool isOpen() const { return open_; }
    void OnClick();
    engine::Routine ShowStarsOpen(int starsAmount);
    std::string ToString() const { return "Map " + std::to_string(levelOrder); }

    void OnCreate() override;

private:
    bool open_ = false;
};

}  // namespace GameMap
