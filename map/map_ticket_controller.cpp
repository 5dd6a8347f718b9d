/*
 * Keeps the ticket count in the preference store and holds no copy of it, so a read goes back to
 * the store. A change reads the count, clamps the sum, writes it and then raises the event, so
 * listeners find the new count already stored. The level grant takes the same path with a count of
 * one.
 */
#include "map/map_ticket_controller.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"
#include "map/stored_values.hpp"

namespace GameMap {

int MapTicketController::GetTicketsCount() {
    const int stored = ReadStoredInt(TICKETS_PREF_NAME).value_or(0);
    if (stored >= 0) return stored;
    LogStoredValueOnce(TICKETS_PREF_NAME, std::string("Stored progress: \"") + TICKETS_PREF_NAME + "\" holds " +
                                              std::to_string(stored) + "; it reads as 0");
    return 0;
}

void MapTicketController::AddTicket(int count) {
    // Summed in 64 bits because 2147483647 + 1 would overflow an int; the clamp then leaves
    // 2147483647, and 3 + (-5) becomes 0.
    const std::int64_t sum = static_cast<std::int64_t>(GetTicketsCount()) + count;
    const int updated = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
    engine::Prefs::SetInt(TICKETS_PREF_NAME, updated);
    OnTicketCountChanged.Invoke(updated);
}

bool MapTicketController::IsTicketLevel(std::string_view sceneName) {
    return std::any_of(kTicketLevels.begin(), kTicketLevels.end(),
                       [sceneName](Zorv::Scenes level) { return Zorv::ToString(level) == sceneName; });
}

void MapTicketController::TryGiveTicketForLevel(Zorv::Scenes) {
    const std::string last = ReadStoredString(kLastSelectedScenePref).value_or("");
    if (IsTicketLevel(last)) {
        AddTicket(1);
        engine::Prefs::SetString(kLastSceneWithTicketPref, last);
        return;
    }
    // An absent key, an empty name and "None" earn nothing silently, as does a known scene that is
    // no ticket level.
    if (!last.empty() && last != "None" && Zorv::SceneFromName(last) == Zorv::Scenes::None) {
        LogStoredValueOnce(kLastSelectedScenePref, std::string("Stored progress: \"") + kLastSelectedScenePref +
                                                       "\" names no scene of the game (\"" + last +
                                                       "\"); no ticket");
    }
}

void MapTicketController::ResetForTests() { OnTicketCountChanged = DelTicketChanged{}; }

}  // namespace GameMap
