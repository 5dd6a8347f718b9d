/*
 * Stores progress as one integer per point; finishing a level opens the next point before its own
 * stars are raised.
 */
#include "map/point_on_map.hpp"

#include <stdexcept>

#include "engine/storage/prefs.hpp"
#include "map/map_progress_controller.hpp"

namespace GameMap {

std::string PointOnMap::PointKey(int levelId) { return "Map_" + std::to_string(levelId); }

void PointOnMap::UnlockLevel(int levelOrder) {
    if (levelOrder < 1 || levelOrder > maxLevelOrder) {
        throw std::out_of_range("Cant unlock level " + std::to_string(levelOrder));
    }
    const std::string key = PointKey(levelOrder);
    // An existing key is left alone, since writing 0 would wipe stars already earned.
    if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 0);
}

void PointOnMap::SetLevelDone(int levelOrder, int starsAmount) {
    if (levelOrder < 1 || levelOrder > maxLevelOrder) return;
    if (starsAmount < 1 || starsAmount > MapProgressController::kMaxStars) {
        throw std::out_of_range("Stars can be only 1-3");
    }
    // The last point has no successor, and UnlockLevel(15) would throw.
    if (levelOrder != maxLevelOrder) UnlockLevel(levelOrder + 1);
    const std::string key = PointKey(levelOrder);
    // A replay with 1 star leaves a stored 3 untouched.
    if (MapProgressController::ReadStars(key) < starsAmount) engine::Prefs::SetInt(key, starsAmount);
    engine::Prefs::Save();
}

}  // namespace GameMap
