#include "app/registration.hpp"

#include "app/audio_demo.hpp"
#include "app/transition_messages.hpp"

#include "engine/core/scene_manager.hpp"
#include "engine/physics/physics_demo.hpp"
#include "engine/render/render_demo.hpp"
#include "engine/ui/ui_demo.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/fade/fade_demo.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "framework/messages/message_demo.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/scenes/placeholder_menu.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace app {

void RegisterEverything() {
    // Build list: the zero scene first (index 0). It is empty: the framework's start-up takes the
    // game from it to the first scene through a transition.
    engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
    Zorv::SceneManagement::RegisterPlaceholderScenes();

    // Start-up initialisers, in their fixed order.
    Zorv::RegisterStartup();
    Zorv::SceneManagement::RegisterSceneStartup();
    WireTransitionMessages();

    // Templates and demo scenes.
    engine::RegisterRenderDemo();
    engine::RegisterUiDemo();
    engine::RegisterPhysicsDemo();
    RegisterAudioDemo();
    Zorv::RegisterFadeTemplates();
    Zorv::RegisterFadeDemo();
    Zorv::RegisterMessageTemplates();
    Zorv::RegisterMessageDemo();
}

}  // namespace app
