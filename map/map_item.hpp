#pragma once
// Varnok::Map::MapItem: one level on the map. It launches `curScene` when tapped while unlocked;
// its stars are the children named "Star (n)" (sorted by n), its way points the children named
// "WayPoint ...", its pictures every descendant named "MainImg" (grey while locked, faded to white
// when it opens) and its next-level sparkle the particle effects named "MapTouchLight".
//
//   auto& level = badge.AddComponent<Varnok::Map::MapItem>();
//   level.curScene = Zorv::Scenes::Minigame6;
//   level.levelSpace = GameMap::MapTicketController::Side::ground;
//
// On creation it reads the stars stored under "Map_" + the scene's name; any stars open the level
// and mark it completed. The map controller then marks the next level (SetMeNext, SetMeUnlocked) and
// reveals the stars of the level before it (SetLastCompleted). The animator on the same object has
// the booleans "Unlocked" and "Next" and the trigger "select".
//
// Star counts are clamped to the stars the level has (a stored value above them is logged), so a
// damaged key never reaches past the list. "<object name>_starsShown" is 1 once the stars were
// revealed with animation; it is never cleared. Seconds; main thread only.
#include <string>
#include <vector>

#include "app_services/scenes.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "map/map_side.hpp"

namespace engine {
class Transform;
}

namespace Varnok::Map {

class MapItem : public engine::Component {
public:
    Zorv::Scenes curScene = Zorv::Scenes::None;
    bool isUnlocked = false;
    bool isCompleted = false;
    bool isNext = false;
    GameMap::Side levelSpace = GameMap::Side::ground;

    std::vector<engine::Ref<engine::Transform>> list_Way;
    std::vector<engine::Ref<engine::Transform>> list_stars;

    static constexpr const char* kStarsShownSuffix = "_starsShown";

    void SetMeUnlocked();
    void SetMeNext();
    void SetLastCompleted();
    void ClickAnimSelect();
    void SetColor(engine::Color color);
    void ShowStarsImmediate(int stars);
    engine::Routine ShowStarsOpen(int stars);

    // The stars stored for `curScene`, 0 to 3 (0 when absent or damaged).
    int StoredStars() const;
    // "<object name>_starsShown".
    std::string StarsShownKey() const;

    void OnCreate() override;

private:
    // The first `stars` entries that exist; a count past the list is logged once.
    int ClampStars(int stars) const;
};

}  // namespace Varnok::Map
