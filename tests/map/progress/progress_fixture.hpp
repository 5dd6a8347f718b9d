#pragma once
// A headless run for the stored progress and the result panel: a harness started in a scene of
// the caller's choice, every static of the level-end protocol reset before and after, and helpers
// that read the preference file as saved on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/startup/startup_registration.hpp"
#include "engine/core/startup.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/localization/localization_manager.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "map/level_progress.hpp"
#include "map/map_progress_controller.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/point_on_map.hpp"

namespace progress_test {

inline void ResetProgressStatics() {
    MapProgressController::ResetForTests();
    GameMap::MapTicketController::ResetForTests();
    GameMap::PointOnMap::ResetForTests();
    LevelProgress::ResetForTests();
    Zorv::Audio::AudioControllerBase::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
    Zorv::PauseManager::ResetForTests();
    engine::Startup::Clear();
}

class ProgressTest : public ::testing::Test {
protected:
    // With the game's start-up (localization and its clips, tween defaults) run first.
    explicit ProgressTest(const char* scene = "Minigame7") {
        ResetProgressStatics();
        Zorv::RegisterGameStartup();
        h.Start(scene);
    }
    ~ProgressTest() override { ResetProgressStatics(); }

    // The preference file as it stands on disk ("" when it was never saved).
    static std::string SavedFile() {
        std::ifstream in(engine::Prefs::FilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool SavedHasKey(const std::string& key) { return SavedFile().find("\"" + key + "\"") != std::string::npos; }

    engine::testing::Harness h;
};

}  // namespace progress_test
