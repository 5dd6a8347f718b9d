/*
 * Stores and reads level results in Prefs, with scenePlayingNow linking a launch to the completion
 * that follows it. SceneKey builds the key for both writing and reading, so the two cannot drift
 * apart.
 */
#include "map/map_progress_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"
#include "map/stored_values.hpp"

void MapProgressController::SetScenePlayingNow(Zorv::Scenes scene) {
    engine::Log::Info("scenePlayingNow " + Zorv::ToString(scene));
    scenePlayingNow = scene;
}

// The count is written as given; the range is applied on reading.
void MapProgressController::SetSceneCompleted(int starCount) {
    const std::string name = Zorv::ToString(scenePlayingNow);
    engine::Prefs::SetInt(name + "_completed", 1);
    engine::Prefs::SetInt(SceneKey(scenePlayingNow), starCount);
}

std::string MapProgressController::SceneKey(Zorv::Scenes scene) { return "Map_" + Zorv::ToString(scene); }

// A stored 7 reads as 3 and a stored -1 as 0. The stored value itself is not corrected.
int MapProgressController::ReadStars(std::string_view key) {
    const int stored = GameMap::ReadStoredInt(key).value_or(0);
    const int stars = std::clamp(stored, 0, kMaxStars);
    if (stars != stored) {
        GameMap::LogStoredValueOnce(key, "Stored progress: \"" + std::string(key) + "\" holds " +
                                             std::to_string(stored) + " stars; it reads as " +
                                             std::to_string(stars));
    }
    return stars;
}

void MapProgressController::ResetForTests() {
    scenePlayingNow = Zorv::Scenes::None;
    GameMap::ResetStoredValueLogsForTests();
}
