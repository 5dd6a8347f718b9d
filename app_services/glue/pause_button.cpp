/*
 * Passes button clicks to PauseManager; these buttons keep no pause state themselves.
 */
#include "app_services/glue/pause_button.hpp"

#include "framework/app_events/pause_manager.hpp"

namespace Zorv {

void PauseButton::OnButtonClick() { PauseManager::SetPause(pause); }

void PauseToggleButton::OnButtonClick() { PauseManager::TogglePause(); }

}  // namespace Zorv
