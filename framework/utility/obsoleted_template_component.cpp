/*
 * Builds its message from the object's name, the active scene's name and `comment`, then logs it
 * before the object is switched off.
 */
#include "framework/utility/obsoleted_template_component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"

namespace Zorv::Utility {

void ObsoletedTemplateComponent::OnBegin() {
    engine::Log::Error("Game object " + gameObject().name + " on scene " +
                       engine::SceneManager::GetActiveScene().name() + " are obsoleted: " + comment);
    gameObject().SetActive(false);
}

}  // namespace Zorv::Utility
