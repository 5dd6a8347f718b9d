#include "app/registration.hpp"

#include "engine/core/scene_manager.hpp"

namespace app {

void RegisterEverything() {
    // The zero scene is empty: the framework's initialisers start the game from it.
    engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
}

}  // namespace app
