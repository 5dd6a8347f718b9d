/*
 * Stores the start flag through PrefsManager; values pass unchecked, so readers must handle
 * unexpected numbers themselves.
 */
#include "games/building/launch/minigame6_save.hpp"

#include "toolkit/saves/prefs_manager.hpp"

namespace Minigame6 {

int GetSaveFlag() { return PrefsManager::GetIntPrefs(PrefsManager::Prefs::Minigame6Save); }

void SetSaveFlag(int value) { PrefsManager::SetIntPrefs(PrefsManager::Prefs::Minigame6Save, value); }

}  // namespace Minigame6
