/*
 * Boots the game afresh for each test and gives it a small vocabulary for playing the map. The
 * constructor resets the statics, sets the screen, registers the game and starts the harness in an
 * empty scene; the test then stores progress, calls Open, taps and reads the outcome. The lookups
 * find objects by name or through static instances and dereference them, so most work only once
 * the map is open. Taps go from world position through the main camera to a screen point, and so
 * depend on where the camera stands at that moment.
 */
#pragma once
// A headless run of the level map "GameMap" at 1280 x 720 with the game's start-up (localization
// and its clips, tween defaults), every static the map and its neighbours keep reset before and
// after, and helpers that find the map's pieces, tap them and read what they did.
//
// Stored progress is set before the map opens (Open): the map reads it once, when it is built.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/audio_stream.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "app_services/startup/startup_registration.hpp"
#include "demos/placeholder_menu.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text/text_mesh.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "map/game_map_scene.hpp"
#include "map/level_switcher.hpp"
#include "map/map_camera_controller.hpp"
#include "map/map_controller.hpp"
#include "map/map_item.hpp"
#include "map/map_levels.hpp"
#include "map/map_progress_controller.hpp"
#include "map/map_rocket.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/map_ticket_inform_panel.hpp"
#include "map/stored_values.hpp"
#include "map/ticket_obj_controller.hpp"
#include "toolkit/input/swipe.hpp"

namespace map_test {

using Varnok::Map::MapController;
using Varnok::Map::MapItem;
using Zorv::Scenes;

// These values outlive a scene and would carry over to the next test in the same process. In the
// destructor this runs while the harness still exists, because members are destroyed after the
// destructor's body.
inline void ResetMapStatics() {
    MapController::ResetForTests();
    MapProgressController::ResetForTests();
    GameMap::MapTicketController::ResetForTests();
    GameMap::ResetStoredValueLogsForTests();
    Zorv::Audio::AudioControllerBase::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
    Zorv::PauseManager::ResetForTests();
    Zorv::SceneLoader::ResetForTests();
    // Subscribers left by a finished test would otherwise be called on the next test's taps.
    Varnok::Swipe::OnMouseClickUpFast.Clear();
    engine::Startup::Clear();
    engine::Application::ResetForTests();
    engine::Screen::ResetForTests();
}

// One frame at the 60 frames per second that FramesFor assumes; tests also use it as a timing
// tolerance.
inline constexpr float kFrame = 1.f / 60.f;

class MapTest : public ::testing::Test {
protected:
    // The order matters: the reset clears both the screen size and the start-up list, so setting
    // the size and registering the game must come after it.
    MapTest() {
        ResetMapStatics();
        engine::Screen::SetSize(1280, 720);
        Zorv::RegisterGameStartup();
        Zorv::SceneManagement::RegisterPlaceholderScenes();
        GameMap::RegisterGameMap();
        h.Start("InitScene");
    }
    ~MapTest() override { ResetMapStatics(); }

    // Loads the map directly (no transition) and lets it build and begin.
    void Open() {
        // A test may open the map more than once. The earlier controller's address is kept for
        // comparison only, so the wait cannot be satisfied by the old map before the new one has
        // begun.
        const MapController* before = Map();
        engine::SceneManager::LoadScene(GameMap::kGameMapScene);
        // The frames stepped here count towards the map's own timers. On a timeout the assertion
        // leaves only Open, not the test.
        ASSERT_TRUE(h.RunUntil([before] { return Map() && Map() != before && Map()->hadBegin(); }, 1.f));
    }

    static void StoreStars(Scenes scene, int stars) { engine::Prefs::SetInt(MapProgressController::SceneKey(scene), stars); }
    // The first `count` levels of the play queue completed with `stars`.
    static void CompleteFirst(int count, int stars = 3) {
        // Only adds progress: levels beyond the count keep the stars stored earlier. The count
        // must not exceed the number of levels, as the index is not checked.
        for (int i = 0; i < count; ++i) StoreStars(GameMap::MapLevels()[static_cast<std::size_t>(i)].scene, stars);
    }
    static void CompleteAll() { CompleteFirst(static_cast<int>(GameMap::MapLevels().size())); }

    // Null until a map has been built, which Open relies on for the first opening.
    static MapController* Map() { return MapController::instance.get(); }
    static MapItem& Level(Scenes scene) {
        engine::GameObject* go = engine::GameObject::Find("Level_" + Zorv::ToString(scene));
        // A failed expectation does not stop the function, so this only names the absent scene in
        // the report; the level must exist for the next line.
        EXPECT_NE(go, nullptr) << Zorv::ToString(scene);
        return *go->GetComponent<MapItem>();
    }
    static MapItem& LevelAt(int index) { return Level(GameMap::MapLevels()[static_cast<std::size_t>(index)].scene); }
    static GameMap::LevelSwitcher& Switcher() { return *engine::GameObject::Find("Map")->GetComponent<GameMap::LevelSwitcher>(); }
    static GameMap::MapTicketController& Tickets() {
        return *engine::GameObject::Find("Map")->GetComponent<GameMap::MapTicketController>();
    }
    static GameMap::MapRocket& Rocket() { return *engine::GameObject::Find("MapRocket")->GetComponent<GameMap::MapRocket>(); }
    static engine::Camera& Camera() { return *engine::Camera::main(); }
    static GameMap::MapTicketInformPanel& Counter() { return *GameMap::MapTicketInformPanel::instance; }

    // The screen point of a world position through the main camera.
    static engine::Vector2 ScreenOf(const engine::Vector3& world) {
        // The depth is dropped and y counts from the bottom of the screen. The result holds only
        // until the camera moves, so it is worked out anew for each tap.
        const engine::Vector3 p = Camera().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void TapWorld(const engine::Vector3& world) { h.Tap(ScreenOf(world)); }
    void TapLevel(Scenes scene) { TapWorld(Level(scene).transform().position()); }
    void TapRocket() { TapWorld(Rocket().transform().position()); }

    static bool Playing(const std::string& clip, Zorv::StreamGroup group) {
        return Zorv::AudioController::IsSoundPlaying(clip, group);
    }
    static float VolumeOf(const std::string& clip, Zorv::StreamGroup group) {
        auto stream = Zorv::AudioController::GetGroup(group)->FindPlaying(clip);
        // -1 tells a clip that is not playing from one playing at volume 0.
        return stream ? stream->volume_self : -1.f;
    }
    static int ActiveStars(const MapItem& level) {
        int n = 0;
        // Looks at each star's own active flag, not at its parents', and skips empty slots.
        for (const auto& star : level.list_stars) n += star && star->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // Records every launch the map raises.
    void RecordLaunches() {
        MapController::OnLoadLevel += MapController::DelLoadLevel::Handler::Lambda(
            [this](MapItem& level) { launches.push_back(level.curScene); });
    }
    // Adding a half rounds to the nearest frame, so a product that comes out as 28.99999 gives 29
    // instead of being cut to 28.
    int FramesFor(float seconds) const { return static_cast<int>(seconds * 60.f + 0.5f); }

    engine::testing::Harness h;
    std::vector<Scenes> launches;
};

}  // namespace map_test
