/*
 * Maps each enum member to a text key and reads or writes the integer under that key in the
 * engine's preference store.
 */
#include "toolkit/saves/prefs_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"

// These texts are the stored keys: changing one loses sight of the value saved under the old text.
std::string_view PrefsManager::KeyOf(Prefs pref) {
    switch (pref) {
        case Prefs::Minigame6Save:
            return "Minigame6Save";
        case Prefs::LastChosenLevel:
            return "LastChosenLevel";
    }
    // A member added to Prefs needs its own case above, or it ends up here with the empty key.
    return {};
}

int PrefsManager::GetIntPrefs(Prefs pref) { return engine::Prefs::GetInt(KeyOf(pref)); }

void PrefsManager::SetIntPrefs(Prefs pref, int value) {
    const std::string_view key = KeyOf(pref);
    engine::Prefs::SetInt(key, value);
    engine::Log::Info("Pref " + std::string(key) + " set to " + std::to_string(engine::Prefs::GetInt(key)));
}

void PrefsManager::ClearPrefs() {
    for (Prefs pref : PrefsToClear) engine::Prefs::SetInt(KeyOf(pref), 0);
}
