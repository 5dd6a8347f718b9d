#include "app/registration.hpp"

#include "app/audio_demo.hpp"

#include "engine/core/scene_manager.hpp"
#include "engine/physics/physics_demo.hpp"
#include "engine/render/render_demo.hpp"
#include "engine/ui/ui_demo.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/fade/fade_demo.hpp"
#include "framework/fade/service_fade_screen.hpp"

namespace app {

void RegisterEverything() {
    Zorv::RegisterStartup();
    // The zero scene is empty: the framework's initialisers start the game from it.
    engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
    engine::RegisterRenderDemo();
    engine::RegisterUiDemo();
    engine::RegisterPhysicsDemo();
    RegisterAudioDemo();
    Zorv::RegisterFadeTemplates();
    Zorv::RegisterFadeDemo();
}

}  // namespace app
