#pragma once
// PrefsManager: integers in the preference store keyed by the members of PrefsManager::Prefs (a
// member's name is its key), and a list of keys reset together.
//
//   PrefsManager::SetIntPrefs(PrefsManager::Prefs::Minigame6Save, 1);   // logs "Pref Minigame6Save set to 1"
//   if (PrefsManager::GetIntPrefs(PrefsManager::Prefs::Minigame6Save) == 1) ...
//   PrefsManager::ClearPrefs();                                          // the map, when it opens
//
// Nothing here saves the store to disk: the values go with the store's next save (the framework
// saves it at quit and after some changes of its own). Main thread only; no state of its own
// beyond PrefsToClear.
#include <array>
#include <string_view>

class PrefsManager {
public:
    enum class Prefs : int { Minigame6Save = 0, LastChosenLevel = 1 };

    static inline std::array<Prefs, 1> PrefsToClear = {Prefs::Minigame6Save};

    // The member's name, the key it is stored under; empty for a number that is no member.
    static std::string_view KeyOf(Prefs pref);

    // 0 when the key was never stored.
    static int GetIntPrefs(Prefs pref);
    // Stores the value, then logs "Pref <name> set to <the value read back>".
    static void SetIntPrefs(Prefs pref, int value);
    // Stores 0 under every key of PrefsToClear.
    static void ClearPrefs();
};
