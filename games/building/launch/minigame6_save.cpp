#include "games/building/launch/minigame6_save.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"

namespace Minigame6 {

int GetSaveFlag() { return engine::Prefs::GetInt("Minigame6Save", 0); }

void SetSaveFlag(int value) {
    engine::Prefs::SetInt("Minigame6Save", value);
    engine::Log::Info("Pref Minigame6Save set to " + std::to_string(value));
}

}  // namespace Minigame6
