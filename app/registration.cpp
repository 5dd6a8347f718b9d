#include "app/registration.hpp"

#include "app_services/analytics/analytics_runtime_sink.hpp"
#include "app_services/rate_me/rate_me_scene.hpp"
#include "app_services/startup/startup_registration.hpp"
#include "demos/audio_demo.hpp"
#include "app_services/scene_loader/game_fade_screen.hpp"
#include "app_services/scene_loader/game_scene_registration.hpp"
#include "demos/effects_demo.hpp"
#include "demos/tutorial_demo.hpp"
#include "demos/toolkit_demo.hpp"

#include "engine/core/scene_manager.hpp"
#include "demos/physics_demo.hpp"
#include "demos/render_demo.hpp"
#include "demos/ui_demo.hpp"
#include "framework/base/startup_registration.hpp"
#include "demos/fade_demo.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "demos/message_demo.hpp"
#include "framework/messages/message_templates.hpp"
#include "demos/placeholder_menu.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/store/check_version_module.hpp"
#include "toolkit/tutorials/finger_template.hpp"
// --- level map part 1 ---
#include "demos/result_demo.hpp"
#include "map/level_progress_panel.hpp"
#include "map/main_menu_scene.hpp"
// --- end level map part 1 ---
// --- level map part 2 ---
#include "map/game_map_scene.hpp"
// --- end level map part 2 ---
// --- rocket launch ---
#include "games/building/launch/minigame6_scene.hpp"
// --- end rocket launch ---
// --- toolkit effects templates (h-saves) ---
#include "toolkit/effects/fireworks_template.hpp"
// --- end toolkit effects templates ---
// --- level map part 3 ---
#include "map/chooser/level_chooser_scene.hpp"
#include "map/decor/map_decor_content.hpp"
// --- end level map part 3 ---

namespace app {

void RegisterEverything() {
    // Build list: the zero scene first (index 0). It is empty: the framework's start-up takes the
    // game from it to the first scene through a transition.
    engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
    // --- level map part 1 ---
    Core::RegisterMainMenuScene();
    // --- end level map part 1 ---
    Zorv::SceneManagement::RegisterPlaceholderScenes();

    // Start-up initialisers, in their fixed order.
    Zorv::RegisterStartup();
    Zorv::SceneManagement::RegisterSceneStartup();
    Zorv::RegisterGameStartup();
    Zorv::AnalyticsLog::RegisterAnalyticsSinksStartup();
    Zorv::SceneManagement::RegisterAdsStartup();
    Zorv::SceneManagement::RegisterGameSceneOffers();
    // Store version check; the rate dialog's scene, template and offer.
    Zorv::RegisterStoreStartup();
    RateMeDialogue::RegisterRateMe();

    // Templates and demo scenes.
    engine::RegisterRenderDemo();
    engine::RegisterUiDemo();
    engine::RegisterPhysicsDemo();
    RegisterAudioDemo();
    Zorv::RegisterFadeTemplates();
    Zorv::SceneManagement::RegisterGameFadeTemplate();
    Zorv::RegisterFadeDemo();
    Zorv::RegisterMessageTemplates();
    Zorv::RegisterMessageDemo();
    Zorv_Tutorials::RegisterFingerTemplate();
    RegisterTutorialDemo();
    RegisterEffectsDemo();
    // --- level map part 1 ---
    GameMap::RegisterLevelProgressPanel();
    RegisterResultDemo();
    // --- end level map part 1 ---
    // --- toolkit effects templates (h-saves) ---
    RegisterFireworksTemplate();
    // --- end toolkit effects templates ---
    RegisterToolkitDemo();
    // --- rocket launch ---
    Minigame6::RegisterMinigame6();
    // --- end rocket launch ---
    // --- level map part 2 (after every game's own scenes: a game not built yet opens "coming soon") ---
    GameMap::RegisterGameMap();
    // --- end level map part 2 ---
    // --- level map part 3 ---
    GameMap::RegisterMapDecorations();
    GameMap::RegisterLevelChooser();
    // --- end level map part 3 ---
}

}  // namespace app
